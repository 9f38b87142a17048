#include "core/driver/cmd_buildings.h"

#include "core/driver/args.h"
#include "core/driver/cmd_world.h"
#include "core/screens/build_overlay.h"
#include "core/screens/raze_overlay.h"
#include "core/world/tile_actions.h"

namespace hx::driver {

namespace {

// The map takes input only while a settlement is in play and no overlay is open.
Reply map_target(Session& s, const Json& command, Cube& cube, TileActions*& actions,
                 const TileRecord*& tile) {
    std::string error;
    std::optional<Cube> v = cube_argument(command, error);
    if (!v) return refuse(error);
    cube = *v;
    actions = s.game_screen.tile_actions();
    if (actions == nullptr || !s.logic.is_in_game || s.data.game() == nullptr)
        return refuse("no game running");
    if (s.logic.modal_layers != 0) return refuse("an overlay is open");
    tile = s.data.game()->world.find(cube);
    if (tile == nullptr) return refuse("no tile at " + cube_key(cube));
    return {};
}

Reply notice(const std::string& key) {
    Reply r;
    r.fields["notice"] = key;
    return r;
}

// The tile an open build or raze overlay was opened for: its first parameter, a cube.
std::optional<Cube> overlay_cube(const Router::Overlay& overlay) {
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
    std::optional<Cube> cube = overlay_cube(*s.router.top());
    TileActions* actions = s.game_screen.tile_actions();
    if (!cube || actions == nullptr || s.data.game() == nullptr) return refuse("no game running");
    BuildOverlay overlay(s.logic, s.data, *cube);
    if (!overlay.select_key(building)) return refuse("building " + building + " is not offered on this tile");
    if (!overlay.build_enabled()) {
        if (overlay.hint_key().empty()) return refuse("building " + building + " cannot be built here");
        return notice(overlay.hint_key());
    }
    if (s.logic.selected_tile == *cube) s.logic.selected_tile.reset();
    overlay.press_build([actions](const Cube& c, const std::string& key) { actions->build(c, key); });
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
    TileActions* actions = s.game_screen.tile_actions();
    if (!cube || actions == nullptr || s.data.game() == nullptr) return refuse("no game running");
    RazeOverlay overlay(s.logic, s.data, *cube);
    if (overlay.builders_busy()) return notice("T_UI_BUILDERS_BUSY");
    overlay.press_raze([actions](const Cube& c) { actions->raze(c); });
    s.router.close("raze");
    return {};
}

Reply cmd_build(Driver& d, const Json& command) {
    Args args(command);
    std::string building;
    if (!args.string("building", building)) return refuse(args.error());
    Session& s = d.session();
    Cube cube;
    TileActions* actions = nullptr;
    const TileRecord* tile = nullptr;
    if (Reply r = map_target(s, command, cube, actions, tile); !r.ok) return r;
    // The build overlay opens for explored free land that is not glacier and has no action under way.
    if (tile->state != STATE_BUILDABLE || tile->terrain == TERRAIN_GLACIER || !tile->status.empty())
        return refuse("the build overlay is not offered on this tile");

    BuildOverlay overlay(s.logic, s.data, cube);
    if (!overlay.select_key(building)) return refuse("building " + building + " is not offered on this tile");
    if (!overlay.build_enabled()) {
        if (overlay.hint_key().empty()) return refuse("building " + building + " cannot be built here");
        return notice(overlay.hint_key());
    }
    if (s.logic.selected_tile == cube) s.logic.selected_tile.reset();
    const int terrain = tile->terrain;
    s.logic.open_overlay("build", Json::array({Json::array({cube.x, cube.y, cube.z})}));
    s.logic.sfx->play(terrain_sound(terrain));
    overlay.press_build([actions](const Cube& c, const std::string& key) { actions->build(c, key); });
    // Not close_top: a construction that completes at once may have opened the settlement's end above.
    s.router.close("build");
    return {};
}

Reply cmd_raze(Driver& d, const Json& command) {
    Session& s = d.session();
    Cube cube;
    TileActions* actions = nullptr;
    const TileRecord* tile = nullptr;
    if (Reply r = map_target(s, command, cube, actions, tile); !r.ok) return r;
    // The raze overlay opens for a finished building other than the homestead, with no action under way.
    if (tile->state != STATE_BUILDING || cube == Cube{} || !tile->building || !tile->status.empty())
        return refuse("the raze overlay is not offered on this tile");

    RazeOverlay overlay(s.logic, s.data, cube);
    if (overlay.builders_busy()) return notice("T_UI_BUILDERS_BUSY");
    const int terrain = tile->terrain;
    s.logic.open_overlay("raze", Json::array({Json::array({cube.x, cube.y, cube.z})}));
    s.logic.sfx->play(terrain_sound(terrain));
    overlay.press_raze([actions](const Cube& c) { actions->raze(c); });
    s.router.close("raze");
    return {};
}

}  // namespace hx::driver
