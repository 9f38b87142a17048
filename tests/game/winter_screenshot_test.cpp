// The winter overlay as a window shows it under Xvfb, against a reference picture kept in the
// repository. The game_tests binary runs itself under xvfb-run for the capture (the software
// renderer pinned, so the pixels are the same on every machine with these packages) and compares
// with a tolerance; the map beneath is hidden so that only the overlay's own drawing counts.
// HEXSTEAD_UPDATE_REFERENCE=1 writes the reference instead of comparing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/rng.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/overlays/winter_overlay_view.h"
#include "game/router.h"
#include "game/world/game_screen_view.h"
#include "game/world/world_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

const char* const reference_png = HEXSTEAD_SOURCE_DIR "/tests/game/reference/winter_overlay.png";

struct Difference {
    double mean = 0;       // mean absolute difference per channel, 0 to 255
    double far_share = 0;  // share of pixels with a channel off by more than 48
};

Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    long long sum = 0, far = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int diff = std::abs(pa[x * 4 + c] - pb[x * 4 + c]);
                sum += diff;
                worst = std::max(worst, diff);
            }
            if (worst > 48) ++far;
        }
    }
    const double pixels = static_cast<double>(a->w) * a->h;
    d.mean = sum / (pixels * 3);
    d.far_share = far / pixels;
    return d;
}

// Runs inside xvfb-run (started by the test below): a saga settlement at its first winter, the toll
// rolled and unpaid, a vegvisir offered; the window saved to HEXSTEAD_WINTER_SHOT.
TEST(WinterScreenshot, capture) {
    const char* out = std::getenv("HEXSTEAD_WINTER_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by winter_overlay_matches_its_reference_picture";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.path()));
    auto frames = [&](int n) { test::run_frames(game, n); };
    test::begin_saga(game, 0);
    Session& session = game.session();
    session.data.game()->clan = 0;
    session.data.game()->region = 0;
    session.logic.modes().start_game();
    frames(30);
    while (session.router.top() != nullptr) {
        session.router.close_top();
        frames(2);
    }
    auto* screen = dynamic_cast<GameScreenView*>(game.router().current_screen());
    ASSERT_NE(screen, nullptr);
    screen->world()->set_visible(false);
    screen->bars_layer()->set_visible(false);
    GameRecord& record = *session.data.game();
    record.turn = 11;
    record.currency = 7;
    record.winter.min = 9;
    record.winter.max = 9;
    record.globals.set("vegvisir", 1);
    session.logic.winter().end_turn();
    frames(40);
    auto all = screen->overlays();
    ASSERT_FALSE(all.empty());
    auto* winter = dynamic_cast<WinterOverlayView*>(all.back());
    ASSERT_NE(winter, nullptr);
    ASSERT_TRUE(winter->entered());
    winter->roll_button()->press();
    frames(30);
    game.app().screenshot_after(1, out, false);
    frames(2);
    EXPECT_TRUE(game.app().screenshot_saved());
}

TEST(WinterScreenshot, winter_overlay_matches_its_reference_picture) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("winter.png");
    const test::XvfbRun run =
        test::run_under_xvfb("HEXSTEAD_WINTER_SHOT", "WinterScreenshot.capture", shot, dir.file("log.txt"));
    ASSERT_TRUE(run.ok) << run.command;
    ASSERT_TRUE(std::filesystem::is_regular_file(shot)) << run.command;
    const char* update = std::getenv("HEXSTEAD_UPDATE_REFERENCE");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(reference_png).parent_path());
        std::filesystem::copy_file(shot, reference_png, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written to " << reference_png;
    }
    SDL_Surface* got = test::load_rgba(shot);
    SDL_Surface* want = test::load_rgba(reference_png);
    ASSERT_NE(got, nullptr);
    ASSERT_NE(want, nullptr) << "no reference picture at " << reference_png;
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    const Difference d = compare(got, want);
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
    // Room for font hinting and blending differences; a missing panel, a moved figure or a lost
    // button is far beyond it.
    EXPECT_LT(d.mean, 4.0);
    EXPECT_LT(d.far_share, 0.02);
}

}  // namespace
}  // namespace hx::game
