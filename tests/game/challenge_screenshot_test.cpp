// The daily screen and the gauntlet's mission choice in a real window under Xvfb. The daily's board is
// filled by the local leaderboard service with three other players' results and the player's own;
// the mission choice shows its first mission's illustration. Each picture must show its page, not a
// blank one. HEXSTEAD_UPDATE_REFERENCE=1 also writes them to docs/daily.png and docs/gauntlet.png for
// the README.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/backend/backend.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/screens/daily_screen_view.h"
#include "game/screens/gauntlet_screen_view.h"
#include "shot_support.h"
#include "support/service_process.h"

namespace hx::game {
namespace {

void unlock_challenges(Session& session) {
    session.data.profile.tutorial = TUTORIAL_STEP_COUNT;
    session.data.profile.saga.wins = 1;
}

// Runs inside xvfb-run, started by the test below.
TEST(ChallengeScreenshot, capture_daily) {
    const char* out = std::getenv("HEXSTEAD_DAILY_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by the_daily_screen_under_xvfb_shows_its_draw_and_board";
    hx::test::TempDir dir;
    // The picture is of the screen: the board's rows are made up, not played.
    hx::testing::ServiceProcess service(std::filesystem::path(dir.path()) / "boards.db",
                                        std::vector<std::string>{"--trust-scores"});
    ASSERT_TRUE(service.running());
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, std::filesystem::path(dir.path()) / "data"));
    test::run_frames(game, 30);
    Session& session = game.session();
    unlock_challenges(session);
    ASSERT_NE(session.logic.backend, nullptr);
    session.logic.backend->set_base_url(service.url());
    ProfileRecord& profile = session.data.profile;
    const std::string own_uuid = profile.uuid;
    struct Result {
        const char* name;
        const char* uuid;
        int moons;
        bool won;
    };
    const Result others[] = {{"Gudrun Hallsdottir", "c6f1a2de-0001-4f6e-9d2a-5b3c1e7a9f01", 41, true},
                             {"Bjorn Eiriksson", "c6f1a2de-0002-4f6e-9d2a-5b3c1e7a9f02", 58, true},
                             {"Sigrid", "c6f1a2de-0003-4f6e-9d2a-5b3c1e7a9f03", 66, false}};
    for (const Result& r : others) {
        profile.name = r.name;
        profile.uuid = r.uuid;
        session.logic.backend->submit_daily(r.moons, r.won);
        test::run_frames(game, 30);
    }
    profile.name = "Astrid Sigurdsdottir";
    profile.uuid = own_uuid;
    session.logic.backend->submit_daily(49, true);
    test::run_frames(game, 30);

    session.logic.change_screen("daily", PAGE_NEXT);
    test::run_frames(game, 90);
    auto* daily = dynamic_cast<DailyScreenView*>(game.router().current_screen());
    ASSERT_NE(daily, nullptr);
    for (int i = 0; i < 120 && daily->board()->state() == LeaderboardView::State::WAITING; ++i)
        test::run_frames(game, 1);
    ASSERT_EQ(daily->board()->state(), LeaderboardView::State::SHOWN);
    EXPECT_GE(daily->board()->own_row(), 0);
    // The clan explains itself, as it does under the focus.
    daily->clan_button()->grab_focus();
    test::run_frames(game, 20);
    game.app().screenshot_after(1, out, false);
    test::run_frames(game, 2);
    EXPECT_TRUE(game.app().screenshot_saved());
}

TEST(ChallengeScreenshot, capture_gauntlet_select) {
    const char* out = std::getenv("HEXSTEAD_GAUNTLET_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by the_mission_choice_under_xvfb_shows_its_illustration";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.path()));
    test::run_frames(game, 30);
    Session& session = game.session();
    unlock_challenges(session);
    session.logic.change_screen("gauntlet_select", PAGE_NEXT);
    test::run_frames(game, 90);
    auto* select = dynamic_cast<GauntletSelectView*>(game.router().current_screen());
    ASSERT_NE(select, nullptr);
    ASSERT_NE(select->illustration()->texture(), nullptr) << select->illustration_path() << " did not load";
    game.app().screenshot_after(1, out, false);
    test::run_frames(game, 2);
    EXPECT_TRUE(game.app().screenshot_saved());
}

struct Case {
    const char* env;
    const char* filter;
    const char* docs_name;
};

class ChallengeScreenshotUnderXvfb : public ::testing::TestWithParam<Case> {};

TEST_P(ChallengeScreenshotUnderXvfb, shows_its_page) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    const Case& c = GetParam();
    hx::test::TempDir dir;
    const std::string shot = dir.file("shot.png");
    const test::Shot taken = test::capture_under_xvfb(c.env, c.filter, shot, dir.file("log.txt"));
    ASSERT_TRUE(taken.ran) << taken.command;
    EXPECT_EQ(taken.width, 1280);
    // Shields, icons, an illustration or a board of rows: far more than a page of text.
    EXPECT_GT(taken.colours, 20u) << c.docs_name << " looks blank";
    test::update_docs_picture(shot, c.docs_name);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ChallengeScreenshotUnderXvfb,
    ::testing::Values(Case{"HEXSTEAD_DAILY_SHOT", "ChallengeScreenshot.capture_daily", "daily.png"},
                      Case{"HEXSTEAD_GAUNTLET_SHOT", "ChallengeScreenshot.capture_gauntlet_select",
                           "gauntlet.png"}),
    [](const auto& info) {
        return std::string(info.param.docs_name).substr(0, std::string(info.param.docs_name).find('.'));
    });

}  // namespace
}  // namespace hx::game
