/*
 * Lets the driver act on one map tile: activate it, explore it or cancel what is under way there.
 * The three commands share map_target, which reads the cube and finds the map's scope, and stop at
 * its reply if that fails. Each then calls its command's check and, only when nothing is refused,
 * apply_checked on the same scope. Keeping the two steps apart leaves room to act on a refusal, as
 * cmd_explore does. Refusals become replies in refusal_reply, and activation results in result_of.
 */
#include "core/driver/cmd_world.h"

#include <limits>

#include "core/driver/args.h"
#include "core/world/tile_actions.h"

namespace hx::driver {

namespace {

// Far below the limit of int (the value is 1048576), so the sum of three accepted coordinates
// cannot overflow.
constexpr std::int64_t max_coordinate = 1 << 20;

// The switch has no default, so a compiler that warns about enums can point out a value added
// later; the last return covers a value outside the enum.
const char* activation_name(TileActions::Activation a) {
    switch (a) {
        case TileActions::Activation::IGNORED:
            return "ignored";
        case TileActions::Activation::SELECTED:
            return "selected";
        case TileActions::Activation::NOTHING:
            return "nothing";
        case TileActions::Activation::CONFIRM:
            return "confirm";
        case TileActions::Activation::HOME:
            return "home";
        case TileActions::Activation::EXPLORE:
            return "explore";
        case TileActions::Activation::BUILD:
            return "build";
        case TileActions::Activation::RAZE:
            return "raze";
        case TileActions::Activation::NOTICE:
            return "notice";
    }
    return "nothing";
}

// The reply carries either "notice", with the notice's key, or "result", with the activation's
// name, and not both.
Reply result_of(const TileActions::ActivationResult& r) {
    Reply reply;
    if (r.what == TileActions::Activation::NOTICE) {
        reply.fields["notice"] = r.notice;
        return reply;
    }
    reply.fields["result"] = activation_name(r.what);
    return reply;
}

}  // namespace

// On failure the result is empty and error holds the text for the reply; on success error is left
// as it was.
std::optional<Cube> cube_argument(const Json& command, std::string& error, const char* key) {
    auto it = command.find(key);
    if (it == command.end()) {
        error = std::string("missing argument ") + key;
        return std::nullopt;
    }
    const Json& v = *it;
    if (!v.is_array() || v.size() != 3) {
        error = std::string("argument ") + key + " must be [x, y, z]";
        return std::nullopt;
    }
    int c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        // A number written with a fraction, such as 1.0, is refused too, since the JSON type
        // counts and not the value.
        if (!v[i].is_number_integer()) {
            error = std::string("argument ") + key + " must hold whole numbers";
            return std::nullopt;
        }
        // Unsigned values are capped before the cast to signed. Without the cap
        // 18446744073709551615 would turn into -1 and pass the range test; with it the value
        // becomes 1048577, one above the limit, and is refused.
        std::int64_t n = v[i].is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                         v[i].get<std::uint64_t>(), max_coordinate + 1))
                                                   : v[i].get<std::int64_t>();
        if (n < -max_coordinate || n > max_coordinate) {
            error = std::string("argument ") + key + " is out of range";
            return std::nullopt;
        }
        c[i] = static_cast<int>(n);
    }
    // Cube coordinates must cancel out: [2, -1, -1] sums to 0 and is accepted, while [1, 1, 0]
    // sums to 2 and is refused.
    Cube cube{c[0], c[1], c[2]};
    if (!cube.valid()) {
        error = std::string("argument ") + key + " must have x + y + z = 0";
        return std::nullopt;
    }
    return cube;
}

// The result is empty when the game screen has no tile actions, which map_target reports as no
// game running.
std::optional<MapScope> map_scope(Session& session) {
    TileActions* actions = session.game_screen.tile_actions();
    if (actions == nullptr) return std::nullopt;
    return MapScope{session.logic, session.data, *actions};
}

// The building name is used only by the two building refusals; the tile commands below leave it
// out.
Reply refusal_reply(const Refusal& refusal, const Cube& cube, const std::string& building) {
    using Why = Refusal::Why;
    switch (refusal.why) {
        case Why::NO_GAME:
            return refuse("no game running");
        case Why::OVERLAY_OPEN:
            return refuse("an overlay is open");
        case Why::NO_TILE:
            return refuse("no tile at " + cube_key(cube));
        case Why::NOT_OFFERED:
            return refuse("nothing to raze on this tile");
        case Why::NOT_UNEXPLORED:
            return refuse("tile is explored already");
        case Why::BEING_EXPLORED:
            return refuse("tile is being explored already");
        case Why::NOTHING_TO_CANCEL:
            return refuse("no action to cancel on this tile");
        case Why::UNKNOWN_BUILDING:
            return refuse("building " + building + " is not offered on this tile");
        case Why::CANNOT_BUILD:
            return refuse("building " + building + " cannot be built here");
        // The map's commands refuse with none of the rest; should one, the player's notice key is
        // all the reply can give, as for NOTICE.
        case Why::NOTICE:
        case Why::NOT_SHOWN:
        case Why::NOT_YET:
        case Why::DONE_ALREADY:
        case Why::UNPAID:
        case Why::NO_POINTS:
        case Why::LAST_RANK:
        case Why::UNKNOWN_ITEM:
        case Why::OWNED:
        case Why::TOO_DEAR:
        case Why::NO_RANK:
        case Why::LOCKED:
        case Why::SAVED:
        case Why::NOT_SAVED:
        case Why::RUNNING:
        case Why::NOT_TODAYS:
        case Why::WON_ALREADY:
            break;
    }
    // A default Reply counts as ok, which is also how map_target signals success. A refusal that
    // ends here is therefore answered with a notice key and not as an error.
    Reply reply;
    reply.fields["notice"] = refusal.key;
    return reply;
}

namespace {

// Parses the cube and finds the map's scope; a reply when either fails.
Reply map_target(Driver& d, const Json& command, Cube& cube, std::optional<MapScope>& scope) {
    // The argument is judged before the session, so a malformed cube is reported even when no game
    // is running.
    std::string error;
    std::optional<Cube> v = cube_argument(command, error);
    if (!v) return refuse(error);
    cube = *v;
    // emplace builds the scope inside the caller's optional, so MapScope need not be assignable.
    if (std::optional<MapScope> found = map_scope(d.session())) scope.emplace(*found);
    if (!scope) return refuse("no game running");
    return {};
}

}  // namespace

Reply cmd_activate(Driver& d, const Json& command) {
    Cube cube;
    std::optional<MapScope> scope;
    if (Reply r = map_target(d, command, cube, scope); !r.ok) return r;
    ActivateCommand activate{cube};
    if (Check refused = activate.check(*scope)) return refusal_reply(*refused, cube);
    return result_of(apply_checked(*scope, activate));
}

Reply cmd_explore(Driver& d, const Json& command) {
    Cube cube;
    std::optional<MapScope> scope;
    if (Reply r = map_target(d, command, cube, scope); !r.ok) return r;
    ExploreCommand explore{cube};
    // Only a NOTICE refusal is also shown to the player; the others go to the driver alone and
    // leave the screen untouched.
    if (Check refused = explore.check(*scope)) {
        // Refused as a press on the tile is: the player hears and reads why.
        if (refused->why == Refusal::Why::NOTICE) scope->actions.show_refusal(cube, refused->key);
        return refusal_reply(*refused, cube);
    }
    return result_of(apply_checked(*scope, explore));
}

Reply cmd_cancel(Driver& d, const Json& command) {
    Cube cube;
    std::optional<MapScope> scope;
    if (Reply r = map_target(d, command, cube, scope); !r.ok) return r;
    CancelCommand cancel{cube};
    if (Check refused = cancel.check(*scope)) return refusal_reply(*refused, cube);
    // Cancelling also takes the session's confirmation model, the same one that overlay_confirm
    // answers with confirm or back.
    apply_checked(*scope, cancel, d.session().confirm);
    return {};
}

}  // namespace hx::driver
