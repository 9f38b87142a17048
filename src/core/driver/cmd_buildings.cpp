/*
 * Carries out building and razing for the driver by two roads that end in the same commands. The
 * overlay handlers serve an overlay that is already open and take the tile from its parameters.
 * The direct commands take the cube from the command, pass the tests of map_target, then open the
 * overlay, apply the change and close the overlay themselves. On both roads a command is checked
 * against the MapScope before it is handed to apply_checked.
 */
#include "core/driver/cmd_buildings.h"

#include "core/driver/args.h"
#include "core/driver/cmd_world.h"
#include "core/screens/build_overlay.h"
#include "core/screens/raze_overlay.h"
#include "core/world/tile_actions.h"

namespace hx::driver {

namespace {

// The tile an open build or raze overlay was opened for: its first parameter, a cube.
std::optional<Cube> overlay_cube(const Router::Overlay& overlay) {
    // The parameters look like [[x, y, z]]. Each test guards the next: p[0] may be read only on a
    // non-empty array, and get<int> is used only once all three values are known to be integers.
    const Json& p = overlay.params;
    if (!p.is_array() || p.empty() || !p[0].is_array() || p[0].size() != 3) return std::nullopt;
    for (const auto& v : p[0])
        if (!v.is_number_integer()) return std::nullopt;
    return Cube{p[0][0].get<int>(), p[0][1].get<int>(), p[0][2].get<int>()};
}

}  // namespace

Reply overlay_build(Driver& d, const std::string& action, const Json& command) {
    Session& s = d.session();
    if (action == "close") {
        s.router.close("build");
        return {};
    }
    if (action != "build") return refuse("the build overlay offers build {building} or close");
    Args args(command);
    std::string building;
    if (!args.string("building", building)) return refuse(args.error());
    // The top overlay is dereferenced without a test, so this handler may be called only while an
    // overlay is open.
    std::optional<Cube> cube = overlay_cube(*s.router.top());
    std::optional<MapScope> scope = map_scope(s);
    if (!cube || !scope || s.data.game() == nullptr) return refuse("no game running");
    BuildCommand build{*cube, building};
    if (Check refused = build.check(*scope)) return refusal_reply(*refused, *cube, building);
    // The selection is dropped only after the check, so a refused build leaves it as it was.
    if (s.logic.selected_tile() == *cube) s.logic.tile_deselect();
    apply_checked(*scope, build);
    s.router.close("build");
    return {};
}

Reply overlay_raze(Driver& d, const std::string& action, const Json&) {
    Session& s = d.session();
    if (action == "close") {
        s.router.close("raze");
        return {};
    }
    if (action != "raze") return refuse("the raze overlay offers raze or close");
    std::optional<Cube> cube = overlay_cube(*s.router.top());
    std::optional<MapScope> scope = map_scope(s);
    if (!cube || !scope || s.data.game() == nullptr) return refuse("no game running");
    RazeCommand raze{*cube};
    // Only a NOTICE refusal is returned, and it leaves the overlay open. Any other refusal skips
    // the press and still ends in an ok reply.
    Check refused = raze.check(*scope);
    if (refused && refused->why == Refusal::Why::NOTICE) return refusal_reply(*refused, *cube);
    // The overlay's button does nothing on a tile with nothing to raze; the overlay closes all the same.
    if (!refused)
        RazeOverlay(s.logic, s.data, *cube).press_raze([&](const Cube&) { apply_checked(*scope, raze); });
    s.router.close("raze");
    return {};
}

namespace {

// The map takes input only while a settlement is in play and no overlay is open, and the tile's press
// must open the overlay the command stands for.
Reply map_target(Session& s, const Json& command, Cube& cube, std::optional<MapScope>& scope,
                 const TileRecord*& tile) {
    // The cube is parsed first, so a malformed one is refused as such even when no game runs.
    // After a refusal the outputs may be filled only in part, so callers must return at once.
    std::string error;
    std::optional<Cube> v = cube_argument(command, error);
    if (!v) return refuse(error);
    cube = *v;
    if (std::optional<MapScope> found = map_scope(s)) scope.emplace(*found);
    if (!scope) return refuse("no game running");
    if (Check refused = check_map_input(*scope, cube)) return refusal_reply(*refused, cube);
    tile = s.data.game()->world.find(cube);
    return {};
}

}  // namespace

Reply cmd_build(Driver& d, const Json& command) {
    Args args(command);
    std::string building;
    if (!args.string("building", building)) return refuse(args.error());
    Session& s = d.session();
    Cube cube;
    std::optional<MapScope> scope;
    const TileRecord* tile = nullptr;
    if (Reply r = map_target(s, command, cube, scope, tile); !r.ok) return r;
    // This asks whether the tile offers the overlay at all; whether this building may stand here
    // is left to build.check.
    if (!offers_construction(*tile)) return refuse("the build overlay is not offered on this tile");

    BuildCommand build{cube, building};
    if (Check refused = build.check(*scope)) return refusal_reply(*refused, cube, building);
    if (s.logic.selected_tile() == cube) s.logic.tile_deselect();
    // Copied before the overlay opens, so the sound below does not depend on the tile pointer any
    // more.
    const int terrain = tile->terrain;
    s.logic.open_overlay("build", Json::array({Json::array({cube.x, cube.y, cube.z})}));
    s.logic.sfx->play(terrain_sound(terrain));
    apply_checked(*scope, build);
    // Not close_top: a construction that completes at once may have opened the settlement's end above.
    s.router.close("build");
    return {};
}

Reply cmd_raze(Driver& d, const Json& command) {
    Session& s = d.session();
    Cube cube;
    std::optional<MapScope> scope;
    const TileRecord* tile = nullptr;
    if (Reply r = map_target(s, command, cube, scope, tile); !r.ok) return r;
    if (!offers_razing(*tile, cube)) return refuse("the raze overlay is not offered on this tile");

    RazeCommand raze{cube};
    // Unlike in overlay_raze, a refusal of any kind is returned, and it comes before the overlay
    // opens, so there is nothing to close.
    if (Check refused = raze.check(*scope)) return refusal_reply(*refused, cube);
    const int terrain = tile->terrain;
    s.logic.open_overlay("raze", Json::array({Json::array({cube.x, cube.y, cube.z})}));
    s.logic.sfx->play(terrain_sound(terrain));
    RazeOverlay(s.logic, s.data, cube).press_raze([&](const Cube&) { apply_checked(*scope, raze); });
    s.router.close("raze");
    return {};
}

}  // namespace hx::driver
