// The saga map in a real window under Xvfb, after two settled regions (one with its landmark) and a
// perished clan, the progress sequence played out: the picture must show the map, not a blank page.
// HEXSTEAD_UPDATE_REFERENCE=1 also writes it to docs/saga_map.png for the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/rng.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/screens/saga_screen_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

void add_game(SagaRecord& saga, int result, int region, int clan, int turn, bool landmark) {
    SettlementSummary g;
    g.result = result;
    g.region = region;
    g.clan = clan;
    g.turn = turn;
    g.landmark = landmark;
    saga.games.push_back(g);
}

// Runs inside xvfb-run, started by the test below.
TEST(SagaScreenshot, capture) {
    const char* out = std::getenv("HEXSTEAD_SAGA_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by the_saga_map_under_xvfb_shows_its_regions_and_score";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.path()));
    auto frames = [&](int n) { test::run_frames(game, n); };
    test::begin_saga(game, 1);
    Session& session = game.session();
    add_game(*session.data.saga, GAME_WON, 0, 0, 64, true);
    add_game(*session.data.saga, GAME_LOST, 2, 3, 30, false);
    add_game(*session.data.saga, GAME_WON, 1, 5, 71, false);
    session.logic.change_screen("saga", PAGE_NONE);
    frames(150);
    auto* saga = dynamic_cast<SagaScreenView*>(game.router().current_screen());
    ASSERT_NE(saga, nullptr);
    ASSERT_EQ(saga->beats_played(), 3);
    saga->clan_icon(0)->grab_focus();
    frames(5);
    game.app().screenshot_after(1, out, false);
    frames(2);
    EXPECT_TRUE(game.app().screenshot_saved());
}

TEST(SagaScreenshot, the_saga_map_under_xvfb_shows_its_regions_and_score) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("saga.png");
    const test::Shot taken =
        test::capture_under_xvfb("HEXSTEAD_SAGA_SHOT", "SagaScreenshot.capture", shot, dir.file("log.txt"));
    ASSERT_TRUE(taken.ran) << taken.command;
    EXPECT_EQ(taken.width, 1280);
    EXPECT_GT(taken.colours, 20u) << "the saga map looks blank";
    test::update_docs_picture(shot, "saga_map.png");
}

}  // namespace
}  // namespace hx::game
