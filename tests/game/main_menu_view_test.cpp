// The main menu as the player drives it: focus by keyboard, the carousel, locks, play rules, the
// first tutorial step, and every page and overlay that a button can lead to.
#include <gtest/gtest.h>

#include <functional>

#include "game/screens/difficulty_screen_view.h"
#include "game/screens/saga_flow_page.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

using Json = nlohmann::ordered_json;
using MainMenuView = GameUiFixture;

// The walk is one unbroken path: each press starts from the button the press before it reached, so
// the first failure usually brings the later ones with it.
TEST_F(MainMenuView, the_keyboard_moves_the_focus_through_every_button_and_back) {
    dismiss_title();
    MainMenuScreen* m = menu();
    ASSERT_EQ(focused(), m->play_button());
    press("ui_down");
    EXPECT_EQ(focused_name(), "monthly") << "straight below play";
    press("ui_down");
    EXPECT_EQ(focused_name(), "credits");
    press("ui_left");
    EXPECT_EQ(focused_name(), "settings");
    press("ui_down");
    EXPECT_EQ(focused_name(), "community") << "the ways out, centred under the grid";
    press("ui_right");
    EXPECT_EQ(focused_name(), "quit");
    press("ui_up");
    // Three ups undo the three downs taken so far; the stops between are left unchecked and just
    // the landing on play counts.
    press("ui_up");
    press("ui_up");
    EXPECT_EQ(focused(), m->play_button());
    press("ui_up");
    // Play lies between the two arrows, so up may land on either. The press to the right after it
    // must end on the next arrow from both.
    EXPECT_TRUE(focused() == m->previous_button() || focused() == m->next_button()) << focused_name();
    press("ui_right");
    EXPECT_EQ(focused(), m->next_button());
    tap("ui_accept");
    EXPECT_EQ(m->model().selected(), GAME_TYPE_SINGLE);
    EXPECT_EQ(sfx.played.back(), "click");
}

// The shoulder keys and buttons turn the carousel wherever the focus stands, wrapping as the arrows
// do; a panel open over the menu keeps them for itself.
TEST_F(MainMenuView, the_shoulder_keys_and_buttons_turn_the_mode_carousel) {
    // One saga win opens the other modes. Without it play would be disabled on three of the four
    // stops, and the focus could not be expected to stay there.
    data().profile.saga.wins = 1;
    dismiss_title();
    MainMenuScreen* m = menu();
    struct Step {
        std::function<void()> turn;
        int mode;
    };
    // The steps form a chain from the saga, so their order matters: forward to single and daily,
    // back to single and the saga, back once more around the end to the gauntlet, then forward
    // around it to the saga. Keyboard and pad both get a turn in each direction.
    const Step steps[] = {
        {[&] { key(SDL_SCANCODE_E); }, GAME_TYPE_SINGLE},
        {[&] { pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); }, GAME_TYPE_DAILY},
        {[&] { key(SDL_SCANCODE_Q); }, GAME_TYPE_SINGLE},
        {[&] { pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }, GAME_TYPE_SAGA},
        {[&] { key(SDL_SCANCODE_Q); }, GAME_TYPE_GAUNTLET},
        {[&] { key(SDL_SCANCODE_E); }, GAME_TYPE_SAGA},
    };
    for (const auto& step : steps) {
        step.turn();
        EXPECT_EQ(m->model().selected(), step.mode);
        EXPECT_TRUE(m->dot_filled(step.mode));
        EXPECT_EQ(m->play_button()->label()->key(), MainMenu::play_label(step.mode, false));
        EXPECT_EQ(focused(), m->play_button()) << "turning the carousel leaves the focus where it was";
    }
    // The chain ended on the saga, so one turn from here must give the single mode.
    m->button("settings")->grab_focus();
    key(SDL_SCANCODE_E);
    EXPECT_EQ(m->model().selected(), GAME_TYPE_SINGLE) << "from any button of the menu";
    m->button("settings")->press();
    run(0.5);
    ASSERT_NE(router->top_overlay(), nullptr);
    // Both inputs turn the same way, so they cannot cancel out: had the menu heard them, the
    // carousel would have gone from single through daily to the gauntlet.
    key(SDL_SCANCODE_E);
    pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(m->model().selected(), GAME_TYPE_SINGLE) << "the settings panel keeps the keys";
}

TEST_F(MainMenuView, down_from_either_arrow_of_the_carousel_reaches_play) {
    dismiss_title();
    MainMenuScreen* m = menu();
    for (UiButton* arrow : {m->previous_button(), m->next_button()}) {
        SCOPED_TRACE(arrow->name());
        // The focus is set afresh for each arrow, because the pass before left it on the monthly
        // button.
        arrow->grab_focus();
        press("ui_down");
        EXPECT_EQ(focused(), m->play_button());
        press("ui_down");
        EXPECT_EQ(focused_name(), "monthly") << "and on down the column";
    }
}

// The menu is made anew on every return and begins at the saga again, whatever was chosen before.
TEST_F(MainMenuView, a_return_to_the_menu_begins_the_carousel_at_the_saga) {
    data().profile.saga.wins = 1;
    dismiss_title();
    // Two steps lead from the saga through single to daily. The presses act on the arrow without
    // taking the focus from play, which is why the accept key below opens the daily page. The menu
    // is looked up on each use, since a pointer kept from here would belong to the screen that is
    // left.
    menu()->next_button()->press();
    menu()->next_button()->press();
    ASSERT_EQ(menu()->model().selected(), GAME_TYPE_DAILY);
    tap("ui_accept");
    // The page change has to run its full length before the current screen is asked for; the extra
    // tenth covers rounding of frames.
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_EQ(router->current_screen()->key(), "daily");
    tap("ui_cancel");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->model().selected(), GAME_TYPE_SAGA);
    EXPECT_TRUE(menu()->dot_filled(GAME_TYPE_SAGA));
    EXPECT_EQ(focused(), menu()->play_button());
}

TEST_F(MainMenuView, a_new_profile_can_only_play_the_saga_and_the_carousel_wraps) {
    dismiss_title();
    MainMenuScreen* m = menu();
    struct Case {
        int mode;
        const char* description;
        const char* play;
        bool enabled;
    } cases[] = {
        {GAME_TYPE_SAGA, "T_SAGA_DESC", "T_UI_SAGA_NEW", true},
        {GAME_TYPE_SINGLE, "T_UI_SAGA_LOCKED", "T_UI_EXPEDITION_NEW", false},
        {GAME_TYPE_DAILY, "T_UI_SAGA_LOCKED", "T_UI_DAILY_TRIAL", false},
        {GAME_TYPE_GAUNTLET, "T_UI_SAGA_LOCKED", "T_WEEKLY_GAUNTLET", false},
    };
    // No win is set, so three modes are locked. A locked mode can still be selected and keeps its
    // own play label, but it shows the shared locked text at half opacity and its play button is
    // disabled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m->select(c.mode);
        EXPECT_EQ(m->description()->key(), c.description);
        EXPECT_EQ(m->play_button()->label()->key(), c.play);
        EXPECT_EQ(m->play_button()->is_disabled(), !c.enabled);
        EXPECT_FLOAT_EQ(m->description()->opacity(), c.enabled ? 1.0f : 0.5f);
        // The mode constants double as dot indexes; going through all the dots also catches one
        // left filled by the mode selected before.
        for (int d = 0; d < MENU_MODE_COUNT; ++d) EXPECT_EQ(m->dot_filled(d), d == c.mode);
    }
    // The loop ended on the gauntlet, so the saga is chosen again to stand at the edge where
    // stepping back must wrap. The arrows pass onto locked modes too.
    m->select(GAME_TYPE_SAGA);
    m->previous_button()->press();
    EXPECT_EQ(m->model().selected(), GAME_TYPE_GAUNTLET);
    m->next_button()->press();
    EXPECT_EQ(m->model().selected(), GAME_TYPE_SAGA);
}

TEST_F(MainMenuView, play_starts_one_saga_however_often_it_is_pressed) {
    dismiss_title();
    std::vector<std::string> screens;
    // Listening to the signal counts the starts themselves: a second start would add a second
    // entry, which the final screen alone would not show.
    auto watch = logic().screen_changed.connect([&](const std::string& k, int) { screens.push_back(k); });
    UiButton* play = menu()->play_button();
    play->press();
    // No frame runs between the presses, so the first one must disable the button at once. The
    // button is also checked before time runs on, while the menu is still the current screen.
    play->press();
    EXPECT_EQ(screens, std::vector<std::string>{"hagalaz"});
    EXPECT_TRUE(play->is_disabled());
    run(1);
    EXPECT_EQ(router->current_screen()->key(), "hagalaz");
    EXPECT_NE(dynamic_cast<DifficultyScreenView*>(router->current_screen()), nullptr);
}

TEST_F(MainMenuView, hovering_a_disabled_button_does_not_move_the_focus) {
    dismiss_title();
    MainMenuScreen* m = menu();
    // With no saga win the daily mode is locked, and that is what disables play here.
    m->select(GAME_TYPE_DAILY);
    ASSERT_TRUE(m->play_button()->is_disabled());
    m->button("credits")->grab_focus();
    send(engine::InputEvent::mouse_motion(m->play_button()->global_rect().center(), {}));
    EXPECT_EQ(focused_name(), "credits");
    // The same kind of motion over an enabled button does move the focus, which shows that the
    // check above did not pass merely because mouse events went unheard.
    send(engine::InputEvent::mouse_motion(m->button("renown")->global_rect().center(), {}));
    EXPECT_EQ(focused_name(), "renown");
}

TEST_F(MainMenuView, the_small_buttons_open_their_overlays_and_leave_through_the_hooks) {
    dismiss_title();
    MainMenuScreen* m = menu();
    // Each name serves both as the button's name and as the key of the overlay it opens.
    for (const char* name : {"settings", "credits", "changelog"}) {
        SCOPED_TRACE(name);
        m->button(name)->press();
        frame();
        ASSERT_NE(router->top_overlay(), nullptr);
        EXPECT_EQ(router->top_overlay()->key(), name);
        router->top_overlay()->close();
        // The overlay gets time to go away, so that the next pass finds its own overlay on top and
        // not this one.
        run(0.5);
    }
    m->button("community")->press();
    EXPECT_EQ(urls, std::vector<std::string>{COMMUNITY_URL});
    m->button("quit")->press();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(m->button("version")->label()->text(), HEXSTEAD_VERSION);
}

class FirstStart : public GameUiFixture {
  protected:
    // The flag is set after the base constructor has run but before SetUp and the test body, so it
    // can affect only what the fixture does from then on.
    FirstStart() { fresh_profile = true; }
};

TEST_F(FirstStart, the_first_tutorial_step_follows_the_title_and_counts_as_shown) {
    dismiss_title();
    run(0.2);
    ASSERT_EQ(view_keys(), std::vector<std::string>{"tutorial"});
    // The count is already 1 while the step is still open: showing it is what counts, not closing
    // it.
    EXPECT_EQ(data().profile.tutorial, 1);
    tap("ui_accept");
    run(0.5);
    EXPECT_TRUE(view_keys().empty());
    // This is the same wait that brought the step up after the title, so a repeat would have had
    // time to appear.
    run(0.2);
    EXPECT_TRUE(view_keys().empty()) << "shown once";
}

// Every page a button can lead to comes and goes with every page animation, and leads back to the
// menu by the cancel key (the choice of missions through the gauntlet's page).
TEST_F(MainMenuView, meta_and_challenge_pages_come_and_go_with_every_page_animation) {
    dismiss_title();
    // Where each page's back button is; the focus is on it when the page stands.
    auto back_of = [](Screen* s) -> engine::Control* {
        // A page of another type gives null, which stops the test at the assertion below.
        if (auto* p = dynamic_cast<SagaFlowPage*>(s)) return p->back_button();
        return nullptr;
    };
    const char* keys[] = {"renown", "achievements", "daily", "gauntlet", "gauntlet_select", "monthly"};
    for (const char* key : keys) {
        for (int animation : {PAGE_NONE, PAGE_NEXT, PAGE_BACK}) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(animation));
            // The page is changed directly instead of through a button, so each page can be tried
            // with all three animations.
            logic().change_screen(key, animation);
            run(1);
            Screen* page = router->current_screen();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->key(), key);
            ASSERT_NE(back_of(page), nullptr);
            // A count of one shows that the page left behind is gone once the animation has ended.
            EXPECT_EQ(router->screen_count(), 1);
            // The meta pages focus back; the challenge pages their main action.
            if (std::string(key) == "renown" || std::string(key) == "achievements") {
                EXPECT_EQ(focused(), back_of(page));
            } else {
                EXPECT_NE(dynamic_cast<UiButton*>(focused()), nullptr) << "a button has the focus";
            }
            // One cancel is enough for a page that leads straight to the menu, while
            // gauntlet_select takes two. The limit of three ends the loop if a page never lets go.
            // Reaching the menu also gives the next pass its starting point.
            for (int i = 0; i < 3 && menu() == nullptr; ++i) {
                tap("ui_cancel");
                run(1);
            }
            ASSERT_NE(menu(), nullptr);
            EXPECT_EQ(router->screen_count(), 1);
        }
    }
}

TEST_F(MainMenuView, overlays_with_odd_parameters_still_open_and_close) {
    dismiss_title();
    // The shapes are null, an empty list, a list of wrong types, an object in place of a list, and
    // a name that is a number. With five overlays that makes 25 openings.
    const Json odd[] = {nullptr, Json::array(), Json::array({42, nullptr}), Json::object({{"x", 1}}),
                        Json::array({Json::object({{"name", 3}})})};
    for (const char* key : {"confirm", "unlock_achievement", "unlock_clan", "tutorial", "review"}) {
        for (const auto& params : odd) {
            SCOPED_TRACE(std::string(key) + " " + params.dump());
            logic().open_overlay(key, params);
            run(0.5);
            ASSERT_NE(router->top_overlay(), nullptr);
            router->top_overlay()->close();
            run(0.5);
            // Each closed overlay must give its modal layer back; a layer left behind would show
            // up here in the very pass that lost it.
            EXPECT_EQ(logic().modal_layers(), 0);
        }
    }
}

}  // namespace
}  // namespace hx::game::test
