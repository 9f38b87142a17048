// The map drawn for real under Xvfb with SDL's software renderer, compared with the reference picture
// kept in tests/game/reference/ within a tolerance. The test runs itself again under xvfb-run: the
// inner run starts the windowed game, lays out a fixed settlement and saves what the window shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/config/terrain.h"
#include "core/hex.h"
#include "core/rng.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/world/game_screen_view.h"
#include "game/world/map_camera.h"
#include "game/world/world_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

// A settlement whose every tile is fixed by its coordinate: the same picture on every run.
void lay_out_fixed_map(Session& s) {
    GameRecord& game = *s.data.game();
    const int kinds[] = {TERRAIN_GRASSLAND, TERRAIN_WOODLAND,  TERRAIN_HIGHLAND, TERRAIN_SEA,
                         TERRAIN_BOG,       TERRAIN_GRASSLAND, TERRAIN_WOODLAND, TERRAIN_GLACIER};
    const char* buildings[] = {"house", "woodcutter", "hunter", "pasture", "kiln"};
    World* world = s.game_screen.world();
    for (const Cube& c : Hex::get_spiral(5))
        if (game.world.find(c) == nullptr) world->_tile_create_data(c, TERRAIN_GRASSLAND);
    for (auto& [c, t] : game.world) {
        if (c == Cube{0, 0, 0}) continue;
        unsigned h = static_cast<unsigned>((c.x * 73856093) ^ (c.y * 19349663)) % 1000;
        t.terrain = kinds[h % 8];
        const Config::TerrainRecord* record = Config::terrain_of(t.terrain);
        t.variation = static_cast<int>(h / 8) % static_cast<int>(record->variations.size());
        t.unique = UNIQUE_NONE;
        t.status.clear();
        int d = Hex::distance(c);
        t.state = d <= 2 ? STATE_BUILDABLE : STATE_UNEXPLORED;
        t.building.reset();
        if (d <= 2 && t.terrain != TERRAIN_SEA && t.terrain != TERRAIN_GLACIER && h % 3 == 0)
            t.building = buildings[h % 5], t.state = STATE_BUILDING;
        if (c == Cube{3, -1, -2}) t.unique = UNIQUE_EVENT;
    }
    s.game_screen.tile_actions()->set_up_tiles();
}

// Renders the map into the file named by HEXSTEAD_MAP_SHOT; skipped unless the outer test asks.
TEST(MapScreenshotChild, render_the_fixed_map) {
    const char* out = std::getenv("HEXSTEAD_MAP_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by MapScreenshot under xvfb-run";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.file("data")));
    GameScreenView* screen = test::start_settlement_for_shot(game);
    ASSERT_NE(screen, nullptr);
    Session& s = game.session();
    lay_out_fixed_map(s);
    game.frame(1.0 / 60);
    screen->world()->appear_now();
    // A moment late in the year, for pictures of the winter: the map hears the year's progress.
    if (const char* progress = std::getenv("HEXSTEAD_MAP_SHOT_YEAR")) {
        s.data.game()->turn = 12 + static_cast<int>(std::strtod(progress, nullptr) * 12);
        s.logic.tick.emit(0.0, std::strtod(progress, nullptr), 0.0);
        for (int i = 0; i < 40; ++i) game.frame(1.0 / 60);  // the winter pictures are made a few a frame
    }
    // The README's pictures of the map up close and from afar ask for another zoom.
    const char* zoom = std::getenv("HEXSTEAD_MAP_SHOT_ZOOM");
    screen->world()->camera().set_zoom(zoom ? std::strtof(zoom, nullptr) : 1.0f);
    screen->world()->camera().camera().set_position({128, 104});  // the homestead's centre
    screen->world()->tile(Cube{0, 0, 0})->grab_focus();
    // The bars have pictures of their own; the reference is of the map. The README's picture keeps them.
    if (std::getenv("HEXSTEAD_MAP_SHOT_BARS") == nullptr) screen->bars_layer()->hide();
    game.app().screenshot_after(3, out, false);
    for (int i = 0; i < 10 && !game.app().screenshot_saved(); ++i) game.frame(1.0 / 60);
    ASSERT_TRUE(game.app().screenshot_saved());
}

// Share of pixels whose colour differs by more than a small amount on any channel.
double differing_share(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return 1;
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pa[x + c] - pb[x + c]));
            if (worst > 24) ++differing;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a->w) * a->h);
}

TEST(MapScreenshot, the_map_under_xvfb_matches_its_reference_picture) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("map.png");
    const test::XvfbRun run =
        test::run_under_xvfb("HEXSTEAD_MAP_SHOT", "MapScreenshotChild.*", shot, dir.file("log.txt"));
    ASSERT_TRUE(run.ok) << run.command;
    SDL_Surface* got = test::load_rgba(shot);
    ASSERT_NE(got, nullptr);
    const std::string reference = std::string(HEXSTEAD_SOURCE_DIR) + "/tests/game/reference/map.png";
    if (const char* update = std::getenv("HEXSTEAD_UPDATE_REFERENCE"); update && *update) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    }
    SDL_Surface* want = test::load_rgba(reference);
    ASSERT_NE(want, nullptr) << "no reference picture; run once with HEXSTEAD_UPDATE_REFERENCE=1";
    // Fonts and rasteriser builds may move a few edges; the map itself must be where it was.
    EXPECT_LT(differing_share(got, want), 0.02);
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
}

}  // namespace
}  // namespace hx::game
