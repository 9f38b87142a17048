#include "core/driver/cmd_world.h"

#include <limits>

#include "core/driver/args.h"
#include "core/world/tile_actions.h"

namespace hx::driver {

namespace {

constexpr std::int64_t max_coordinate = 1 << 20;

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

// The map takes input only while a settlement is in play and no overlay is open, as in the game.
Reply check_map(Session& s, const Cube& v, TileActions*& actions) {
    actions = s.game_screen.tile_actions();
    if (actions == nullptr || !s.logic.is_in_game || s.data.game() == nullptr)
        return refuse("no game running");
    if (s.logic.modal_layers != 0) return refuse("an overlay is open");
    if (!s.data.game()->world.contains(v)) return refuse("no tile at " + cube_key(v));
    return {};
}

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
        if (!v[i].is_number_integer()) {
            error = std::string("argument ") + key + " must hold whole numbers";
            return std::nullopt;
        }
        std::int64_t n = v[i].is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                         v[i].get<std::uint64_t>(), max_coordinate + 1))
                                                   : v[i].get<std::int64_t>();
        if (n < -max_coordinate || n > max_coordinate) {
            error = std::string("argument ") + key + " is out of range";
            return std::nullopt;
        }
        c[i] = static_cast<int>(n);
    }
    Cube cube{c[0], c[1], c[2]};
    if (!cube.valid()) {
        error = std::string("argument ") + key + " must have x + y + z = 0";
        return std::nullopt;
    }
    return cube;
}

Reply cmd_activate(Driver& d, const Json& command) {
    std::string error;
    std::optional<Cube> v = cube_argument(command, error);
    if (!v) return refuse(error);
    TileActions* actions = nullptr;
    if (Reply r = check_map(d.session(), *v, actions); !r.ok) return r;
    return result_of(actions->activate(*v));
}

Reply cmd_explore(Driver& d, const Json& command) {
    std::string error;
    std::optional<Cube> v = cube_argument(command, error);
    if (!v) return refuse(error);
    TileActions* actions = nullptr;
    if (Reply r = check_map(d.session(), *v, actions); !r.ok) return r;
    if (d.session().data.game()->world.find(*v)->state != STATE_UNEXPLORED)
        return refuse("tile is explored already");
    if (actions->match_status(*v, {STATUS_EXPLORING})) return refuse("tile is being explored already");
    return result_of(actions->request_exploration(*v));
}

Reply cmd_cancel(Driver& d, const Json& command) {
    std::string error;
    std::optional<Cube> v = cube_argument(command, error);
    if (!v) return refuse(error);
    TileActions* actions = nullptr;
    Session& s = d.session();
    if (Reply r = check_map(s, *v, actions); !r.ok) return r;
    // The tile view's cancel button asks the confirmation; the command answers it with yes.
    if (!actions->request_cancel(*v)) return refuse("no action to cancel on this tile");
    s.confirm.confirm();
    return {};
}

}  // namespace hx::driver
