// The map drawn for real under Xvfb moves while the game runs and stands still while it is paused:
// the inner run lays out a settlement with houses, a pasture and a fisherman and saves the window
// at four moments (running, a moment later, paused, a while later still paused).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/hex.h"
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

// The wait is for the file itself and lasts five frames at most. The path must not exist
// beforehand, or the loop would end before the new picture is written. A picture that never comes
// is noticed when the outer test loads it. The frames spent here also move the game on.
void shoot(GameApp& game, const std::string& path) {
    game.app().screenshot_after(1, path, false);
    for (int i = 0; i < 5 && !std::filesystem::exists(path); ++i) game.frame(1.0 / 60);
}

TEST(MapLifeShotChild, render_four_moments) {
    const char* out = std::getenv("HEXSTEAD_LIFE_SHOTS");
    // The variable carries the base path of the pictures, so an ordinary run of the whole suite
    // skips this half.
    if (out == nullptr) GTEST_SKIP() << "run by MapLifeShot under xvfb-run";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.file("data")));
    GameScreenView* screen = test::start_settlement_for_shot(game);
    ASSERT_NE(screen, nullptr);
    Session& s = game.session();
    GameRecord& record = *s.data.game();
    const char* buildings[] = {"house", "pasture", "fisherman", "house", "kiln", "woodcutter"};
    int n = 0;
    // Ring 1 has six tiles, one for each of the six names; a wider ring would read past the end of
    // the array.
    for (const Cube& c : Hex::get_ring(1)) {
        TileRecord& t = *record.world.find(c);
        t.state = STATE_BUILDING;
        t.building = buildings[n++];
        if (*t.building == std::string("fisherman")) t.terrain = TERRAIN_SEA;
    }
    // The tile records were written directly, so the set-up and the recount come after the last of
    // them.
    s.game_screen.tile_actions()->set_up_tiles();
    s.logic.production()._recount_vacant_bonus();
    s.logic.clock().set_paused_hard(false);
    game.frame(1.0 / 60);
    screen->world()->appear_now();
    screen->world()->camera().set_zoom(0.5f);
    screen->world()->camera().camera().set_position({128, 104});
    screen->bars_layer()->hide();
    test::run_frames(game, 90);
    const std::string base(out);
    shoot(game, base + "_a.png");
    test::run_frames(game, 20);
    shoot(game, base + "_b.png");
    s.logic.clock().set_paused_hard(true);
    // Two frames pass after the pause before the first still picture, so that it shows the paused
    // map and not the last running moment.
    test::run_frames(game, 2);
    shoot(game, base + "_c.png");
    test::run_frames(game, 60);
    shoot(game, base + "_d.png");
}

long differing_pixels(SDL_Surface* a, SDL_Surface* b) {
    // Pictures of unequal size count as differing in the whole area of the first.
    if (a->w != b->w || a->h != b->h) return static_cast<long>(a->w) * a->h;
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4)
            if (std::abs(pa[x] - pb[x]) + std::abs(pa[x + 1] - pb[x + 1]) + std::abs(pa[x + 2] - pb[x + 2]) >
                6)
                ++differing;
    }
    return differing;
}

// How many distinct colours, in coarse steps: a blank or flat window has a handful.
int colours(SDL_Surface* s) {
    // Four bits of each channel make a key of twelve, hence 4096 places: the colour 255, 128, 16
    // gives 15, 8 and 1, which is key 3969. Looking at every second pixel of every second row is
    // enough for a rough count.
    std::vector<bool> seen(4096);
    int count = 0;
    for (int y = 0; y < s->h; y += 2) {
        auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * 4; x += 8) {
            const int key = (p[x] >> 4) << 8 | (p[x + 1] >> 4) << 4 | (p[x + 2] >> 4);
            if (!seen[static_cast<std::size_t>(key)]) ++count;
            seen[static_cast<std::size_t>(key)] = true;
        }
    }
    return count;
}

TEST(MapLifeShot, the_map_moves_while_the_game_runs_and_stands_still_while_it_is_paused) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string base = dir.file("life");
    const test::XvfbRun run =
        test::run_under_xvfb("HEXSTEAD_LIFE_SHOTS", "MapLifeShotChild.*", base, dir.file("log.txt"));
    ASSERT_TRUE(run.ok) << run.command;
    SDL_Surface* shots[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The letters a to d match the endings the inner run gives its pictures, in the order they
        // were taken.
        shots[i] = test::load_rgba(base + "_" + static_cast<char>('a' + i) + ".png");
        ASSERT_NE(shots[i], nullptr) << "moment " << i;
    }
    EXPECT_GT(colours(shots[0]), 200) << "the map is drawn";
    const long area = static_cast<long>(shots[0]->w) * shots[0]->h;
    // The bar is a fifth of a percent of the window: at 1280 by 720, more than 1843 pixels must
    // change.
    EXPECT_GT(differing_pixels(shots[0], shots[1]), area / 500)
        << "a third of a second of play moves the map";
    EXPECT_EQ(differing_pixels(shots[2], shots[3]), 0) << "a second of pause moves nothing";
    for (SDL_Surface* s : shots) SDL_FreeSurface(s);
}

}  // namespace
}  // namespace hx::game
