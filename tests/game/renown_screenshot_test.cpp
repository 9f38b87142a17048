// The renown screen in a real window under Xvfb, with a clan bought and ranks of a favour: the picture
// must show the page, not a blank one. HEXSTEAD_UPDATE_REFERENCE=1 also writes it to docs/renown.png
// for the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/config/clans.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/screens/renown_screen_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

// Runs inside xvfb-run, started by the test below.
TEST(RenownScreenshot, capture) {
    const char* out = std::getenv("HEXSTEAD_RENOWN_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by the_renown_screen_under_xvfb_shows_its_favours";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.path()));
    test::run_frames(game, 60);
    Session& session = game.session();
    ProfileRecord& profile = session.data.profile;
    profile.tutorial = TUTORIAL_STEP_COUNT;
    profile.renown = 415;
    profile.clans_unlocked = {"T_CLAN_DEVOUT"};
    profile.perks.assign(Config::perks.size(), 0);
    profile.perks[0] = 3;
    profile.perks[5] = 1;
    session.logic.change_screen("renown", PAGE_NEXT);
    test::run_frames(game, 60);
    auto* renown = dynamic_cast<RenownScreenView*>(game.router().current_screen());
    ASSERT_NE(renown, nullptr);
    renown->next_page_button()->press();
    test::run_frames(game, 5);
    renown->favour_buttons()[0]->press();
    test::run_frames(game, 5);
    game.app().screenshot_after(1, out, false);
    test::run_frames(game, 2);
    EXPECT_TRUE(game.app().screenshot_saved());
}

TEST(RenownScreenshot, the_renown_screen_under_xvfb_shows_its_favours) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("renown.png");
    const test::Shot taken = test::capture_under_xvfb("HEXSTEAD_RENOWN_SHOT", "RenownScreenshot.capture",
                                                      shot, dir.file("log.txt"));
    ASSERT_TRUE(taken.ran) << taken.command;
    EXPECT_EQ(taken.width, 1280);
    // Twelve favour pictures, their dots and the details: far more than a page of text.
    EXPECT_GT(taken.colours, 20u) << "the renown screen looks blank";
    test::update_docs_picture(shot, "renown.png");
}

}  // namespace
}  // namespace hx::game
