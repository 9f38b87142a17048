// The root screen: start-up, page animations, overlay balance, the unlock queue, window focus and
// the settings action.
#include <gtest/gtest.h>

#include <functional>

#include "game/overlays/changelog_overlay.h"
#include "game/overlays/credits_overlay.h"
#include "game/overlays/ingame_menu_overlay.h"
#include "game/overlays/panel_overlay.h"
#include "game/overlays/settings_overlay.h"
#include "game/overlays/ui_overlay.h"
#include "game/overlays/unlock_overlay.h"
#include "game/view_table.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

using Json = nlohmann::ordered_json;
using RouterTest = GameUiFixture;

// The title is an overlay on a menu that already exists, and it counts as a modal layer like the
// others. That one layer is what the paused clock goes with.
TEST_F(RouterTest, starts_with_the_title_over_the_main_menu_and_one_modal_layer) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(view_keys(), std::vector<std::string>{"title"});
    EXPECT_EQ(logic().modal_layers(), 1);
    EXPECT_TRUE(logic().clock().is_paused());
    // No control shows the focus during the intro.
    EXPECT_EQ(focused(), nullptr);
}

// The first picture after the start is the finished intro: nothing on it changes while the frames
// after it load the sound.
TEST_F(RouterTest, the_intro_stands_whole_from_the_first_frame) {
    auto* title = top<TitleOverlay>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->intro_opacity(), 1.0f);
    // Both waits together make one and a half times the intro's length, so a fade hidden in its
    // first or second half would show as a lower opacity.
    run(TitleOverlay::INTRO_SECONDS / 2);
    EXPECT_EQ(title->intro_opacity(), 1.0f);
    run(TitleOverlay::INTRO_SECONDS);
    EXPECT_EQ(title->intro_opacity(), 1.0f);
    EXPECT_EQ(title->step(), 0) << "the intro waits for the player";
}

// A tap is a press with its release and moves the title on by one step: 0 to 1 to 2. At step 2 the
// fade-out runs, and further taps change nothing while the layer is still held.
TEST_F(RouterTest, the_title_moves_on_one_step_per_release_and_gives_the_focus_back_to_play) {
    auto* title = top<TitleOverlay>();
    ASSERT_NE(title, nullptr);
    // Three quick presses: title, fade-out, nothing.
    tap("ui_accept");
    EXPECT_EQ(title->step(), 1);
    tap("ui_cancel");
    EXPECT_EQ(title->step(), 2);
    tap("ui_accept");
    EXPECT_EQ(title->step(), 2);
    EXPECT_EQ(logic().modal_layers(), 1) << "the title closes when its fade-out has ended";
    run(1);
    EXPECT_TRUE(view_keys().empty());
    // The router's views and the core's own list are checked apart, because a view could vanish
    // while the core still counts its overlay.
    EXPECT_TRUE(core_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_EQ(focused(), menu()->play_button());
}

// The focus is lost and regained twice, and just the second pair may be reported: true for the
// loss, false for the return. Without the first pair's silence the game would be suspended before
// it was ever playable.
TEST_F(RouterTest, focus_loss_suspends_the_game_only_once_the_main_menu_was_reached) {
    router->set_window_focused(false);
    router->set_window_focused(true);
    EXPECT_TRUE(suspends.empty()) << "the title was still up";
    dismiss_title();
    EXPECT_TRUE(router->reached_main_menu());
    router->set_window_focused(false);
    router->set_window_focused(true);
    EXPECT_EQ(suspends, (std::vector<bool>{true, false}));
    // Later overlays opening and closing do not make it forget.
    logic().open_overlay("credits");
    logic().close_overlay();
    EXPECT_TRUE(router->reached_main_menu());
}

// Going forward, the old page turns away and uncovers the new one. Both are in the tree until the
// turn ends, and a lower index among the siblings means drawn beneath.
TEST_F(RouterTest, page_next_uncovers_the_new_screen_beneath_the_leaving_one) {
    dismiss_title();
    Screen* old = router->current_screen();
    logic().change_screen("hagalaz", PAGE_NEXT);
    Screen* fresh = router->current_screen();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(fresh->key(), "hagalaz");
    EXPECT_EQ(router->screen_count(), 2);
    EXPECT_LT(fresh->index_in_parent(), old->index_in_parent()) << "the new screen lies beneath";
    EXPECT_TRUE(old->turning());
    EXPECT_EQ(sfx.played.back(), "page_turn");
    run(Screen::PAGE_SECONDS + 0.1);
    EXPECT_EQ(router->screen_count(), 1);
    // The count kept by the router and the children really in the layer are compared separately,
    // so a finished page left behind in the tree is noticed.
    EXPECT_EQ(router->screen_layer()->child_count(), 1u);
}

// Going back is the reverse of going forward: the new page moves, above an old one that lies still
// and has to remain until it is covered.
TEST_F(RouterTest, page_back_turns_the_menu_in_and_removes_the_old_screen_only_afterwards) {
    dismiss_title();
    // Changes without an animation, so the test begins with one settled screen.
    logic().change_screen("hagalaz", PAGE_NONE);
    frame();
    ASSERT_EQ(router->screen_count(), 1);
    // A Ref tests false once the screen it points to is gone, where a plain pointer would be left
    // dangling. That makes it possible to ask later whether the old screen still exists.
    engine::Ref<Screen> old(router->current_screen());
    logic().change_screen("menu", PAGE_BACK);
    MainMenuScreen* m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->index_in_parent(), old->index_in_parent()) << "the new screen turns in above";
    EXPECT_EQ(sfx.played.back(), "page_turn_back");
    // While it arrives, the menu ignores input.
    const int selected = m->model().selected();
    // The focus is put on a button whose press would change the selection, so an unchanged
    // selection shows that the key was held back.
    m->next_button()->grab_focus();
    tap("ui_accept");
    EXPECT_EQ(m->model().selected(), selected);
    run(Screen::PAGE_SECONDS / 2);
    EXPECT_TRUE(old) << "still there mid-animation";
    EXPECT_EQ(router->screen_count(), 2);
    // One and a half turns have now passed in all, and the further frame gives the tree the chance
    // to drop the old screen.
    run(Screen::PAGE_SECONDS);
    frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(router->screen_count(), 1);
    m->next_button()->grab_focus();
    tap("ui_accept");
    // The same focus and key as before now work. The modulo covers a selection on the last mode,
    // which steps round to 0.
    EXPECT_EQ(m->model().selected(), (selected + 1) % MENU_MODE_COUNT);
}

// The saga screen is entered first, with the run loaded, so it is the change to the menu that has
// to let the run go.
TEST_F(RouterTest, changing_to_the_menu_always_leaves_no_loaded_run) {
    dismiss_title();
    saved_run(GAME_TYPE_SAGA);
    ASSERT_NE(data().saga, nullptr);
    logic().change_screen("saga", PAGE_NONE);
    logic().change_screen("menu", PAGE_BACK);
    EXPECT_EQ(data().saga, nullptr);
}

// Two overlays are stacked to make the count 2. The change sets the count and the list of views to
// nothing at once, while the nodes themselves are out of the layer after the next frame.
TEST_F(RouterTest, a_screen_change_removes_every_overlay_and_resets_the_layer_count) {
    dismiss_title();
    logic().open_overlay("menu");
    logic().open_overlay("settings");
    frame();
    ASSERT_EQ(view_keys(), (std::vector<std::string>{"menu", "settings"}));
    ASSERT_EQ(logic().modal_layers(), 2);
    logic().change_screen("renown", PAGE_NEXT);
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_TRUE(view_keys().empty());
    frame();
    EXPECT_EQ(router->overlay_layer()->child_count(), 0u);
    EXPECT_EQ(router->current_screen()->key(), "renown");
}

// A closing overlay stays for its animation, and a second request to close it arrives in that
// time. The layer must be given back once: a second time would drive the count below zero or free
// a layer of another overlay.
TEST_F(RouterTest, overlays_close_once_and_bring_the_layer_count_back_to_zero) {
    dismiss_title();
    logic().open_overlay("menu");
    frame();
    ASSERT_NE(top<IngameMenuOverlay>(), nullptr);
    // Cancel twice quickly: one close.
    tap("ui_cancel");
    tap("ui_cancel");
    run(0.5);
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_FALSE(logic().clock().is_paused());

    // Every overlay of the table, opened and closed by the player, balances its layer.
    for (const char* key : {"settings", "credits", "changelog", "review", "monthly", "tutorial"}) {
        SCOPED_TRACE(key);
        logic().open_overlay(key);
        frame();
        ASSERT_NE(router->top_overlay(), nullptr);
        EXPECT_EQ(router->top_overlay()->key(), key);
        EXPECT_EQ(logic().modal_layers(), 1);
        // Closes twice in a row with no frame between, the tightest form of the double cancel
        // above.
        router->top_overlay()->close();
        router->top_overlay()->close();
        run(0.5);
        EXPECT_TRUE(view_keys().empty());
        EXPECT_EQ(logic().modal_layers(), 0);
    }
}

// The core accepts these keys without the router making a view: two are shown by the settlement
// itself, and the last is in no table. The router must pass over them and leave its layer empty.
TEST_F(RouterTest, the_settlements_own_overlays_and_unknown_keys_get_no_view) {
    dismiss_title();
    for (const char* key : {"build", "winter", "no_such_overlay"}) logic().open_overlay(key);
    frame();
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(router->overlay_layer()->child_count(), 0u);
}

// Each fault is a line of text, so they are joined into one message and a failure names them all
// at once.
TEST(PageViews, every_page_of_the_game_has_one_view_and_every_view_a_page) {
    const std::vector<std::string> faults = page_view_faults();
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << all;
}

// Building a view that opens further overlays moves the core's list under the router's pass: the
// pass must not read through the old list, and the newcomers get their views in the same pass.
TEST_F(RouterTest, overlays_opened_while_a_view_is_built_are_shown_at_once_and_in_order) {
    dismiss_title();
    int built = 0;
    // Puts a builder of the test's own in place of the credits view. It opens ten more overlays
    // before it returns its view, so the core's list grows while the router is still busy with its
    // first entry.
    OverlayViewOverride credits("credits",
                                [&built](ScreenRouter& r, const Json&) -> std::unique_ptr<OverlayView> {
                                    ++built;
                                    // Enough to make the list grow past what it held.
                                    for (int i = 0; i < 9; ++i) r.session().logic.open_overlay("changelog");
                                    r.session().logic.open_overlay("settings");
                                    return std::make_unique<CreditsOverlay>(r);
                                });
    // This one call leaves 1 credits, 9 changelogs and 1 settings, 11 overlays with a layer each.
    // The order must be that of opening, although the credits view is finished after the others
    // were asked for.
    logic().open_overlay("credits");
    std::vector<std::string> expected{"credits"};
    for (int i = 0; i < 9; ++i) expected.push_back("changelog");
    expected.push_back("settings");
    EXPECT_EQ(core_keys(), expected);
    EXPECT_EQ(view_keys(), expected) << "every overlay has its view before the next frame";
    // The nested openings must not lead the router to build the first overlay again.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(logic().modal_layers(), 11);
    frame();
    EXPECT_EQ(view_keys(), expected);
    EXPECT_NE(top<SettingsOverlay>(), nullptr);
}

// Asks from a screen other than the menu, so the way back is a real change of screen. The core has
// to report the menu too, not the name it was given.
TEST_F(RouterTest, a_screen_the_game_has_no_page_for_leads_back_to_the_main_menu) {
    dismiss_title();
    logic().change_screen("renown", PAGE_NEXT);
    run(1);
    logic().change_screen("no_such_screen", PAGE_NEXT);
    run(1);
    EXPECT_EQ(logic().screen(), "menu");
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(router->screen_count(), 1);
    EXPECT_EQ(focused(), menu()->play_button()) << "the menu gives its focus as ever";
}

// Uses keys alone: accept opens the settings and the focus moves to the back button there, accept
// again closes them, and the focus returns to the very button that opened them, not to the menu's
// default.
TEST_F(RouterTest, focus_comes_back_to_the_control_below_when_an_overlay_closes) {
    dismiss_title();
    UiButton* settings = menu()->button("settings");
    settings->grab_focus();
    tap("ui_accept");
    frame();
    auto* overlay = top<SettingsOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(focused(), overlay->back_button());
    tap("ui_accept");
    run(0.5);
    EXPECT_EQ(focused(), settings);
}

class UnlockQueueTest : public GameUiFixture {
  protected:
    // A notice ignores presses while it appears, so the first wait gets past that. The second
    // covers its closing, after which the next notice in the queue, if there is one, is on
    // display.
    void close_notice() {
        run(0.5);
        tap("ui_accept");
        run(0.5);
    }
};

// The core holds both notices and counts two layers, while the router shows the first and keeps
// the second waiting. The layer count therefore tells how many are left, not how many are visible.
TEST_F(UnlockQueueTest, two_notices_in_one_frame_are_shown_one_after_the_other) {
    dismiss_title();
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_1"}));
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_2"}));
    frame();
    ASSERT_EQ(view_keys(), std::vector<std::string>{"unlock_achievement"});
    EXPECT_EQ(top<UnlockOverlay>()->name_text(), "T_ACHIEVEMENT_1");
    EXPECT_EQ(logic().modal_layers(), 2);
    EXPECT_EQ(sfx.played.back(), "unlock_various");
    // A press while it still appears is taken and ignored.
    tap("ui_accept");
    EXPECT_FALSE(top<UnlockOverlay>()->closing());
    close_notice();
    ASSERT_NE(top<UnlockOverlay>(), nullptr);
    EXPECT_EQ(top<UnlockOverlay>()->name_text(), "T_ACHIEVEMENT_2");
    EXPECT_EQ(logic().modal_layers(), 1);
    close_notice();
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
}

// The mouse follows the same rule as the keys: a click before the notice has appeared is used up
// without closing it, and does not reach the menu beneath.
TEST_F(UnlockQueueTest, a_click_on_continue_closes_a_notice_once_it_has_shown_itself) {
    dismiss_title();
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_1"}));
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_2"}));
    frame();
    // While it still appears a click is taken and ignored.
    click(top<UnlockOverlay>()->back_button());
    EXPECT_FALSE(top<UnlockOverlay>()->closing());
    run(0.5);
    click(top<UnlockOverlay>()->back_button());
    run(0.5);
    ASSERT_NE(top<UnlockOverlay>(), nullptr);
    EXPECT_EQ(top<UnlockOverlay>()->name_text(), "T_ACHIEVEMENT_2");
    EXPECT_EQ(logic().modal_layers(), 1);
    // A click beside the button closes nothing.
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, {5, 5}));
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, {5, 5}));
    run(0.5);
    EXPECT_EQ(logic().modal_layers(), 1);
    click(top<UnlockOverlay>()->back_button());
    run(0.5);
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
}

// Other overlays are removed by a screen change; these are announcements the player would
// otherwise miss, so they have to outlive it. Two kinds are mixed to show that they share one
// queue.
TEST_F(UnlockQueueTest, every_notice_survives_a_screen_change_and_shows_once_in_order) {
    dismiss_title();
    // A clan's notice carries an object, an achievement's a bare key; name_text() gives the name
    // from either.
    Json clan =
        Json::object({{"name", "T_CLAN_WISE"}, {"nick", "T_CLAN_WISE_NICK"}, {"desc", "T_CLAN_WISE_DESC"}});
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_1"}));
    logic().open_overlay("unlock_clan", Json::array({clan}));
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_3"}));
    frame();
    logic().change_screen("saga", PAGE_NONE);
    run(0.1);
    EXPECT_EQ(router->current_screen()->key(), "saga");
    // The notice on display stays over the new screen, holding the focus, and the waiting ones follow.
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(view_keys().size(), 1u) << i;
        ASSERT_NE(top<UnlockOverlay>(), nullptr);
        EXPECT_EQ(focused(), top<UnlockOverlay>()->back_button()) << i;
        // The notice on display counts along with those still waiting: 3, then 2, then 1.
        EXPECT_EQ(logic().modal_layers(), 3 - i);
        shown.push_back(top<UnlockOverlay>()->name_text());
        // The name stands centred in the panel, a clan's as an achievement's.
        const auto* name = dynamic_cast<const engine::Label*>(top<UnlockOverlay>()->body()->child(0));
        ASSERT_NE(name, nullptr);
        ASSERT_FALSE(name->text_layout().lines.empty());
        const auto& line = name->text_layout().lines[0];
        const float middle = name->text_origin().x + static_cast<float>(line.x) + line.width / 2.0f;
        EXPECT_NEAR(middle, name->size().x / 2, 2) << i;
        close_notice();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"T_ACHIEVEMENT_1", "T_CLAN_WISE", "T_ACHIEVEMENT_3"}));
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
}

// A finished saga asks for its awards while its page is being built: the first notice holds the
// focus, not the end button beneath it, and one accept closes each notice.
TEST_F(UnlockQueueTest, a_finished_sagas_awards_close_with_one_accept_each_and_the_focus_on_them) {
    dismiss_title();
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    // Builds a saga won in all six regions, each with its own region and clan and 40 turns,
    // without playing a settlement.
    for (int region = 0; region < 6; ++region) {
        SettlementSummary won;
        won.result = GAME_WON;
        won.region = won.clan = region;
        won.turn = 40;
        data().saga->games.push_back(won);
    }
    // With no settlement in progress and six won, the saga counts as finished when its page opens.
    data().saga->game.reset();
    std::vector<std::string> awards;
    // Notes the awards in the order the core asks for them, so the test needs no list of its own.
    // It has to be connected before the screen changes, because they are asked for while the page
    // is built.
    auto watch = logic().overlay_opened.connect([&](const std::string& key, const Json& params) {
        if (key == "unlock_achievement") awards.push_back(params[0].get<std::string>());
    });
    logic().change_screen("saga", PAGE_NONE);
    frame();
    ASSERT_GE(awards.size(), 2u) << "a saga won in 40 years brings two awards at least";
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < awards.size(); ++i) {
        auto* notice = top<UnlockOverlay>();
        ASSERT_NE(notice, nullptr) << i;
        EXPECT_EQ(focused(), notice->back_button()) << i;
        EXPECT_EQ(notice->back_input()->action(), "ui_accept") << "the key shown is the one that closes it";
        shown.push_back(notice->name_text());
        run(0.5);
        tap("ui_accept");
        run(0.5);
        // After the notice at i is closed, those behind it remain: of two awards, 1 is left after
        // the first and 0 after the second.
        EXPECT_EQ(logic().modal_layers(), static_cast<int>(awards.size() - i - 1)) << i;
    }
    EXPECT_EQ(shown, awards);
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(focused_name(), "end") << "the page's own button once the awards are seen";
}

// The question to send a score again can open over a notice: its keys and clicks are its own, and
// the notice waits beneath it untouched.
TEST_F(UnlockQueueTest, a_panel_over_a_notice_takes_the_keys_and_clicks_meant_for_it) {
    dismiss_title();
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_1"}));
    // The notice is past its appearing time before the panel comes, so it would react to a key or
    // click that got through to it.
    run(0.5);
    struct Case {
        const char* how;
        std::function<void(UiButton* back)> answer;
    };
    const Case cases[] = {
        {"accept on its focused back", [&](UiButton*) { tap("ui_accept"); }},
        {"cancel", [&](UiButton*) { tap("ui_cancel"); }},
        {"a click on its back", [&](UiButton* back) { click(back); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        logic().open_overlay("confirm", Json::array({"T_UI_SCORE_RETRY", nullptr, "send_data"}));
        run(0.5);
        ASSERT_EQ(view_keys(), (std::vector<std::string>{"unlock_achievement", "confirm"}));
        auto* confirm = dynamic_cast<PanelOverlay*>(router->top_overlay());
        ASSERT_NE(confirm, nullptr);
        ASSERT_EQ(focused(), confirm->back_button());
        c.answer(confirm->back_button());
        run(0.5);
        EXPECT_EQ(view_keys(), std::vector<std::string>{"unlock_achievement"});
        EXPECT_EQ(logic().modal_layers(), 1);
    }
    // The notice still closes in the usual way, so the panel has not left it without focus or deaf
    // to input.
    close_notice();
    EXPECT_TRUE(view_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(RouterTest, releasing_the_settings_action_opens_the_in_game_menu_where_it_may) {
    // Over the title: nothing.
    tap("ui_settings");
    EXPECT_EQ(view_keys(), std::vector<std::string>{"title"});
    dismiss_title();
    tap("ui_settings");
    EXPECT_EQ(view_keys(), std::vector<std::string>{"menu"});
    // The press that closes the menu does not open it again on its release.
    press("ui_settings");
    run(0.5);
    release("ui_settings");
    EXPECT_TRUE(view_keys().empty());

    // Above a closable panel of the overlay base.
    logic().open_overlay("review");
    frame();
    tap("ui_settings");
    EXPECT_EQ(view_keys(), (std::vector<std::string>{"review", "menu"}));
    run(0.5);
    // Over an unlock notice: nothing.
    logic().change_screen("menu");
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_1"}));
    frame();
    tap("ui_settings");
    EXPECT_EQ(view_keys(), std::vector<std::string>{"unlock_achievement"});
}

// Checks the setting in memory and then the text of the settings file, so a flip that was not
// written down would fail.
TEST_F(RouterTest, the_fullscreen_key_flips_and_keeps_the_window_mode) {
    const bool before = session->settings.user.video.fullscreen;
    tap("toggle_fullscreen");
    EXPECT_EQ(session->settings.user.video.fullscreen, !before);
    EXPECT_NE(session->settings.file_text().find("fullscreen"), std::string::npos);
}

// A panel of the overlay base that shows the map, as the settlement's overlays do.
class PeekingOverlay : public UiOverlay {
  public:
    explicit PeekingOverlay(ScreenRouter& r)
        : UiOverlay(r, "peek", nullptr, "T_UI_MENU", {800, 400}, false, true) {}
};

TEST(UiOverlayPeek, the_panel_slides_from_centred_to_its_top_edge_just_above_the_bottom) {
    struct Case {
        float half, panel, progress, top;
    } cases[] = {
        {540, 400, 0, 340},           // centred
        {540, 400, 1, 1080 - 120},    // only PEEK_OVERLAP shows
        {540, 400, 0.5f, 340 + 310},  // half way
        {360, 600, 1, 720 - 120},
    };
    // Half the window's height less half the panel gives the centred top, 540 - 200 = 340. Fully
    // slid it is the window's height less 120, 1080 - 120 = 960, and halfway between them lies 340
    // + 310 = 650. The last row has a taller panel in a lower window, where the end depends on the
    // window alone: 720 - 120 = 600.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(UiOverlay::peek_top(c.half, c.panel, c.progress), c.top);
}

TEST_F(RouterTest, a_minimisable_overlay_shows_the_map_keeps_only_the_pause_key_and_comes_back) {
    dismiss_title();
    // The core opens the overlay under a key of the test's own, and the view is then added to the
    // layer by hand, since the router makes none for a key it does not know.
    logic().open_overlay("peek");
    auto* peek = router->overlay_layer()->add_child(std::make_unique<PeekingOverlay>(*router));
    std::vector<bool> minimized;
    auto tap_min = logic().overlay_minimized.connect([&](bool on) { minimized.push_back(on); });
    run(0.5);
    EXPECT_TRUE(peek->back_button()->is_visible_in_tree());
    EXPECT_EQ(peek->back_button()->label()->key(), "T_UI_SHOW_MAP");
    // On this kind of overlay back does not close: it slides the panel down and tells the core
    // that the map is showing. The next back, once the slide has ended, brings it up again.
    peek->back();
    EXPECT_EQ(minimized, std::vector<bool>{true});
    // While it slides, another back action is ignored.
    peek->back();
    EXPECT_EQ(minimized.size(), 1u);
    run(UiOverlay::SHOW_MAP_SECONDS + 0.1);
    EXPECT_FLOAT_EQ(peek->peek_progress(), 1.0f);
    // While the map shows, the mouse must pass through the overlay; once the panel is back it
    // stops the mouse again, as checked at the end.
    EXPECT_EQ(peek->mouse_filter(), engine::MouseFilter::IGNORE);
    // Pause is swallowed, the rest goes through to the map.
    engine::InputEvent pause = engine::InputEvent::action("ui_pause", true);
    // What send() returns tells whether the event was used up: true for pause, false for a pan the
    // map is to receive.
    EXPECT_TRUE(send(pause));
    EXPECT_FALSE(send(engine::InputEvent::action("pan_left", true)));
    // Any input gives the focus to the way back.
    peek->back_button()->release_focus();
    // The focus was let go just before, so it is this event, though meant for the map, that brings
    // it back to the button.
    send(engine::InputEvent::action("pan_left", false));
    EXPECT_EQ(focused(), peek->back_button());
    peek->back();
    run(UiOverlay::SHOW_MAP_SECONDS + 0.1);
    EXPECT_EQ(minimized, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(peek->peek_progress(), 0.0f);
    EXPECT_EQ(peek->mouse_filter(), engine::MouseFilter::STOP);
}

// Page and backdrop belong to the same overlay, so it has to tell by position which of them was
// hit. The corner at 10, 10 lies outside the page.
TEST_F(RouterTest, a_closable_overlay_closes_on_a_click_on_its_backdrop_but_not_on_its_page) {
    dismiss_title();
    logic().open_overlay("review");
    run(0.5);
    auto* review = top<UiOverlay>();
    ASSERT_NE(review, nullptr);
    click(review->page());
    EXPECT_FALSE(review->closing());
    engine::Vec2 corner{10, 10};
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, corner));
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, corner));
    EXPECT_TRUE(review->closing());
    // The closing flag is set with the click; the layer is given back when the animation is over.
    run(0.5);
    EXPECT_EQ(logic().modal_layers(), 0);
}

}  // namespace
}  // namespace hx::game::test
