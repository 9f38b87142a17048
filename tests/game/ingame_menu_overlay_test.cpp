// The in-game menu overlay: its buttons as the core menu model decides them, the confirmation in
// front of every destructive action, and the settings above it.
#include "game/overlays/ingame_menu_overlay.h"

#include <gtest/gtest.h>

#include "core/backend/backend.h"
#include "game/overlays/confirm_overlay.h"
#include "game/overlays/settings_overlay.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

// Opens the menu through the core logic and reads its buttons back from the view. The fixture
// boots with the title on top, so each test dismisses that before it opens an overlay.
class IngameMenuOverlayTest : public GameUiFixture {
  protected:
    // Half a second of frames lets the overlay open. The result is null if something else is on
    // top.
    IngameMenuOverlay* open_menu() {
        logic().open_overlay("menu");
        run(0.5);
        return top<IngameMenuOverlay>();
    }
    std::vector<std::string> button_names(IngameMenuOverlay* m) const {
        std::vector<std::string> out;
        for (MenuAction a : m->model().buttons()) {
            // A button the model lists but the view lacks becomes "(missing)", so the comparison
            // fails with a readable list instead of a crash.
            UiButton* b = m->button(a);
            out.push_back(b ? b->name() : "(missing)");
        }
        return out;
    }
};

TEST_F(IngameMenuOverlayTest, on_the_main_menu_it_offers_the_saved_runs_but_not_quitting_the_settlement) {
    saved_run(GAME_TYPE_SAGA);
    saved_run(GAME_TYPE_DAILY);
    // saved_run leaves its run loaded as well as saved. Unloading leaves just the saves for the
    // menu to offer.
    data().unload();
    dismiss_title();
    IngameMenuOverlay* m = open_menu();
    ASSERT_NE(m, nullptr);
    // The whole list is compared, so a wrong order or an extra button fails too.
    EXPECT_EQ(button_names(m),
              (std::vector<std::string>{"reset_tutorial", "abandon_saga", "abandon_daily", "settings"}));
    EXPECT_EQ(m->button(MenuAction::ABANDON_DAILY)->label()->key(), "T_UI_DAILY_ABANDON");
    EXPECT_EQ(m->button(MenuAction::SAVE_AND_QUIT), nullptr);
}

TEST_F(IngameMenuOverlayTest, abandoning_asks_first_and_backing_out_changes_nothing) {
    saved_run(GAME_TYPE_SAGA);
    data().unload();
    dismiss_title();
    IngameMenuOverlay* m = open_menu();
    m->button(MenuAction::ABANDON_SAGA)->grab_focus();
    tap("ui_accept");
    run(0.5);
    auto* confirm = top<ConfirmOverlay>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->confirm_button()->label()->text(), tr("T_UI_ABANDON_SAGA"));
    // The focus starts on the way back, not on the button that destroys the run.
    EXPECT_EQ(focused(), confirm->back_button());
    // One layer for the menu and one for the question above it.
    EXPECT_EQ(logic().modal_layers(), 2);
    // Cancel's release backs out; the menu gets the focus back.
    tap("ui_cancel");
    run(0.5);
    EXPECT_EQ(view_keys(), std::vector<std::string>{"menu"});
    EXPECT_EQ(logic().modal_layers(), 1);
    EXPECT_NE(data().saved_saga, nullptr);
    // The focus returns to the button that asked, not to the first one in the menu.
    EXPECT_EQ(focused(), m->button(MenuAction::ABANDON_SAGA));
}

using Json = nlohmann::ordered_json;

// The question a score's retry asks reads as a retry, not as a warning of an act that cannot be undone.
TEST_F(IngameMenuOverlayTest, the_scores_retry_question_has_its_own_heading_and_text) {
    dismiss_title();
    // Both rows hold a label, a caller and a method. The first pair belongs to the score's retry,
    // the second to an ordinary destructive act, which must keep the general warning.
    const struct {
        Json params;
        const char* heading;
        const char* description;
    } cases[] = {
        {Json::array({tr("T_UI_SCORE_RETRY"), SCORE_RETRY_CALLER, SCORE_RETRY_METHOD}), "T_UI_SCORE_RETRY_HEADING",
         "T_UI_SCORE_RETRY_DESC"},
        {Json::array({"T_UI_ABANDON_SAGA", "ui_menu", "abandon_saga"}), "T_UI_CONFIRM_HEADING", "T_UI_CONFIRM_DESC"},
    };
    for (const auto& c : cases) {
        logic().open_overlay("confirm", c.params);
        run(0.5);
        auto* confirm = top<ConfirmOverlay>();
        ASSERT_NE(confirm, nullptr) << c.heading;
        EXPECT_EQ(confirm->heading()->text(), tr(c.heading));
        EXPECT_EQ(confirm->description()->text(), tr(c.description));
        // Guards against both labels showing the same text.
        EXPECT_NE(confirm->heading()->text(), confirm->description()->text());
        // Closes this question so that the next row starts with no overlay open.
        tap("ui_cancel");
        run(0.5);
        EXPECT_TRUE(view_keys().empty());
    }
}

TEST_F(IngameMenuOverlayTest, a_confirmed_abandon_runs_after_the_question_is_gone) {
    saved_run(GAME_TYPE_SAGA);
    data().unload();
    dismiss_title();
    IngameMenuOverlay* m = open_menu();
    m->button(MenuAction::ABANDON_SAGA)->press();
    run(0.5);
    auto* confirm = top<ConfirmOverlay>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirm_button()->press();
    // Once confirmed, the question can no longer be backed out of while it closes.
    EXPECT_TRUE(confirm->back_button()->is_disabled());
    // No frame has run since the press, so the abandon must still be pending. The half second
    // below lets the closing end and the act run.
    EXPECT_NE(data().saved_saga, nullptr) << "not before the closing has ended";
    run(0.5);
    EXPECT_EQ(data().saved_saga, nullptr);
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
    ASSERT_NE(menu(), nullptr);
    // The main menu is the one screen, not a second one stacked on the first.
    EXPECT_EQ(router->screen_count(), 1);
}

TEST_F(IngameMenuOverlayTest, save_and_quit_from_a_saga_screen_returns_to_the_main_menu) {
    // Comes before the change of screen, because dismiss_title needs the title to be the top
    // overlay.
    dismiss_title();
    // Not unloaded here, unlike in the tests on the main menu: there has to be a run in play to
    // save and quit.
    saved_run(GAME_TYPE_SAGA);
    logic().change_screen("saga", PAGE_NONE);
    frame();
    IngameMenuOverlay* m = open_menu();
    ASSERT_NE(m->button(MenuAction::SAVE_AND_QUIT), nullptr);
    m->button(MenuAction::SAVE_AND_QUIT)->press();
    run(0.5);
    ASSERT_NE(menu(), nullptr);
    // Quitting keeps the save, where abandoning removes it.
    EXPECT_NE(data().saved_saga, nullptr);
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(IngameMenuOverlayTest, settings_open_above_the_menu_and_close_back_to_it) {
    dismiss_title();
    IngameMenuOverlay* m = open_menu();
    UiButton* settings = m->button(MenuAction::SETTINGS);
    // Focused and accepted rather than pressed directly, so the test can check below that the
    // focus comes back here.
    settings->grab_focus();
    tap("ui_accept");
    run(0.5);
    // The keys run from the bottom overlay to the top one.
    EXPECT_EQ(view_keys(), (std::vector<std::string>{"menu", "settings"}));
    tap("ui_cancel");
    run(0.5);
    EXPECT_EQ(view_keys(), std::vector<std::string>{"menu"});
    EXPECT_EQ(focused(), settings);
    // The settings action closes the menu on its press.
    press("ui_settings");
    run(0.5);
    // The menu has closed by now, and letting the action go must not open it again.
    release("ui_settings");
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(IngameMenuOverlayTest, resetting_the_tutorial_rebuilds_the_menu_and_shows_its_first_step) {
    saved_run(GAME_TYPE_SAGA);
    data().unload();
    // Replaces the 23 the fixture sets, so the profile stands in the middle of the tutorial.
    data().profile.tutorial = 5;
    dismiss_title();
    IngameMenuOverlay* m = open_menu();
    ASSERT_NE(m->button(MenuAction::RESET_TUTORIAL), nullptr);
    // Kept for its address alone, to tell below that the menu is a new object. It must not be used
    // after the reset.
    MainMenuScreen* before = menu();
    m->button(MenuAction::RESET_TUTORIAL)->press();
    run(0.5);
    ASSERT_NE(top<ConfirmOverlay>(), nullptr);
    top<ConfirmOverlay>()->confirm();
    run(0.6);
    // The reset takes the saved saga with it.
    EXPECT_EQ(data().saved_saga, nullptr);
    EXPECT_NE(menu(), before);
    // The menu and the question are both gone, and the tutorial is the one overlay left.
    EXPECT_EQ(view_keys(), std::vector<std::string>{"tutorial"});
}

}  // namespace
}  // namespace hx::game::test
