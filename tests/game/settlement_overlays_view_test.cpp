// The settlement's own overlays over a running settlement, driven by input events: the arrival and
// a found event (after its flourish), a curiosity and the landmark, the winter's roll, save and
// continue, the homestead's mastery, and the settlement-over accept that leads to the saga map.
#include <gtest/gtest.h>

#include <set>

#include "core/config/events.h"
#include "core/hex.h"
#include "game/artifacts/tooltip_button.h"
#include "game/overlays/curiosity_overlay_view.h"
#include "game/overlays/event_flourish.h"
#include "game/overlays/event_overlay_view.h"
#include "game/overlays/home_overlay_view.h"
#include "game/overlays/landmark_overlay_view.h"
#include "game/overlays/settlement_over_view.h"
#include "game/overlays/unlock_overlay.h"
#include "game/overlays/winter_overlay_view.h"
#include "game/screens/saga_screen_view.h"
#include "game/world/game_screen_view.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

using Json = nlohmann::ordered_json;

// Plays a settlement from its arrival to the saga map and checks that the overlays on screen, the
// focus and the core's count of modal layers stay in step. The fixture starts a saga through the
// core's own calls and leaves the arrival open, which the tests after the first close before
// anything else. Overlays are then opened by the rules, looked up by type at the top of the game
// screen's list and answered with input actions. The waits are part of the tests, because a press
// during an entry, the flourish or the renown count must do nothing. Once a settlement has ended,
// the router's current screen is asked for afresh, as the game screen has been left.
struct SettlementOverlaysView : GameUiFixture {
    GameScreenView* screen = nullptr;

    void SetUp() override {
        GameUiFixture::SetUp();
        dismiss_title();
        logic().modes().start_saga();
        run(0.6);
        logic().modes().select_difficulty(0);
        run(0.6);
        // Clan and region are fixed before the start, so every test begins with the same
        // settlement. The record written to here has to exist already, which is why the saga and
        // the difficulty come first.
        data().game()->clan = 0;
        data().game()->region = 0;
        logic().modes().start_game();
        run(0.5);
        screen = dynamic_cast<GameScreenView*>(router->current_screen());
        ASSERT_NE(screen, nullptr);
    }
    // The last overlay in the list is the topmost. Null means that none is open, which the tests
    // take as the sign that a close has finished.
    OverlayView* top_view() const {
        auto all = screen->overlays();
        return all.empty() ? nullptr : all.back();
    }
    template <class T>
    T* shown() const {
        // Null also when the top overlay is of another type, so a check on the result covers which
        // overlay lies on top as well as whether one is open.
        return dynamic_cast<T*>(top_view());
    }
    // Continue on what the arrival opened, and the hiding after it.
    void close_arrival() {
        auto* arrival = shown<EventOverlayView>();
        ASSERT_NE(arrival, nullptr);
        tap("ui_accept");
        run(0.4);
    }
    // Opens an overlay as the rules would and waits out its entry.
    void open(const std::string& key, Json params = nullptr) {
        logic().open_overlay(key, std::move(params));
        run(0.4);
    }
};

TEST_F(SettlementOverlaysView, the_arrival_opens_at_once_and_continue_closes_it_and_its_layer) {
    auto* arrival = shown<EventOverlayView>();
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->event_key(), "arrival_0");
    EXPECT_EQ(arrival->flourish(), nullptr) << "arrivals come without the flourish";
    EXPECT_EQ(focused(), arrival->continue_button()) << focused_name();
    EXPECT_FALSE(arrival->effects_text()->is_visible()) << "an arrival has no effects";
    EXPECT_EQ(logic().modal_layers(), 1);
    tap("ui_accept");
    run(0.4);
    EXPECT_EQ(top_view(), nullptr);
    // The view, the core's own list and the layer count are checked one by one: a layer left
    // behind would not show on the screen.
    EXPECT_TRUE(core_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(SettlementOverlaysView, every_exploration_overlay_opens_focused_and_closes_by_its_button) {
    close_arrival();
    std::string blessing;
    // Takes the first exploration event that has effects, so the test depends on no particular key
    // in the configuration. The effects are needed because the loop below expects their text to be
    // visible.
    for (const auto& [key, event] : Config::events)
        if (event.trigger && *event.trigger == EVENT_EXPLORATION && event.effects) {
            blessing = key;
            break;
        }
    ASSERT_FALSE(blessing.empty());
    struct Case {
        const char* key;
        Json params;
        bool flourish;
        const char* sound;
    } cases[] = {
        {"event", Json::array({blessing}), true, "blessing"},
        {"curiosity", Json::array({0}), false, "landmark"},
        {"landmark", nullptr, false, "landmark"},
    };
    // Each round must leave no overlay and no layer behind, since the next one starts from an
    // empty stack.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        logic().open_overlay(c.key, c.params);
        // A single frame, so that the flourish is still running when it is looked at.
        frame();
        if (c.flourish) {
            auto* event = shown<EventOverlayView>();
            ASSERT_NE(event, nullptr);
            ASSERT_NE(event->flourish(), nullptr);
            EXPECT_FALSE(event->page()->is_visible()) << "the panel waits for the flourish";
            tap("ui_accept");
            EXPECT_EQ(logic().modal_layers(), 1) << "the flourish swallows input";
            // Waits just past the flourish; the panel's own entry comes after it and gets the 0.4
            // seconds below.
            run(EventFlourish::SECONDS + 0.1);
            EXPECT_EQ(event->flourish(), nullptr);
            EXPECT_TRUE(event->page()->is_visible());
        }
        run(0.4);
        // The three overlays share this base type, so one set of checks serves them all.
        auto* view = dynamic_cast<ExplorationOverlay*>(top_view());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->key(), c.key);
        EXPECT_EQ(focused(), view->continue_button());
        EXPECT_TRUE(view->effects_text()->is_visible());
        EXPECT_FALSE(view->effects_text()->text().empty());
        EXPECT_EQ(sfx.played.back(), c.sound);
        // Cancel does not close them; only continue does.
        tap("ui_cancel");
        run(0.3);
        // The same object has to be on top, not merely some overlay, so a close followed by a new
        // opening would fail.
        EXPECT_EQ(top_view(), view);
        tap("ui_accept");
        run(0.4);
        EXPECT_EQ(top_view(), nullptr);
        EXPECT_EQ(logic().modal_layers(), 0);
    }
}

TEST_F(SettlementOverlaysView, the_winter_rolls_an_unpaid_toll_saves_it_with_a_vegvisir_and_continues) {
    close_arrival();
    GameRecord& game = *data().game();
    game.turn = 11;
    // With 9 as both ends of the range the toll is certain, and 7 in hand leaves it two short.
    // Saving lowers the toll to the 7 in hand, so the result is 7 - 7 = 0, and the one vegvisir is
    // used up.
    game.currency = 7;
    game.winter.min = 9;
    game.winter.max = 9;
    game.globals.set("vegvisir", 1);
    logic().winter().end_turn();
    // Only one frame, so the winter is still in its entry for the early press below.
    frame();
    auto* winter = shown<WinterOverlayView>();
    ASSERT_NE(winter, nullptr);
    // The twelfth moon ends the first year: the heading names that year, number in place.
    EXPECT_EQ(winter->heading()->key(), "T_UI_YEAR_N");
    EXPECT_EQ(winter->heading()->text(), "Year 1");
    EXPECT_TRUE(winter->roll_button()->is_disabled()) << "until the entry has ended";
    tap("ui_accept");
    EXPECT_EQ(winter->model().step(), WinterOverlay::Step::OPENING)
        << "a press during the entry rolls nothing";
    EXPECT_EQ(sfx.looping, "") << "the drum roll waits for the entry too";
    run(0.4);
    ASSERT_TRUE(winter->entered());
    // The end of the entry alone moves the step on to rolling, starts the drum roll and gives the
    // roll button the focus.
    EXPECT_EQ(winter->model().step(), WinterOverlay::Step::ROLLING);
    EXPECT_EQ(sfx.looping, WinterOverlay::roll_sound);
    EXPECT_EQ(focused(), winter->roll_button());
    EXPECT_FALSE(winter->save_section()->is_visible());
    EXPECT_FALSE(winter->continue_button()->is_visible());
    // From here the same action rolls, saves and continues in turn, because the focus moves to the
    // next button that can be used.
    tap("ui_accept");
    EXPECT_EQ(winter->toll_figure()->text(), "9");
    EXPECT_TRUE(winter->death_icon()->is_visible());
    EXPECT_TRUE(winter->save_section()->is_visible());
    EXPECT_FALSE(winter->continue_button()->is_visible()) << "no going on past an unpaid toll";
    EXPECT_EQ(focused(), winter->save_button());
    tap("ui_accept");
    EXPECT_EQ(winter->toll_figure()->text(), "7");
    EXPECT_FALSE(winter->death_icon()->is_visible());
    EXPECT_EQ(winter->result_figure()->text(), "0");
    EXPECT_EQ(focused(), winter->continue_button());
    tap("ui_accept");
    run(0.4);
    EXPECT_EQ(top_view(), nullptr);
    EXPECT_EQ(data().game()->currency, 0);
    // The fallback of -1 tells a missing value from one that was spent down to 0.
    EXPECT_EQ(data().get_global(RULE_VEGVISIR).value_or(-1), 0);
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_TRUE(logic().clock().is_in_game()) << "the winter was paid";
}

TEST_F(SettlementOverlaysView, the_winter_figure_counts_through_the_range_until_the_roll) {
    close_arrival();
    GameRecord& game = *data().game();
    game.turn = 11;
    // Ten in hand covers any toll from 3 to 5, so the roll can always be paid and no save comes
    // between.
    game.currency = 10;
    game.winter.min = 3;
    game.winter.max = 5;
    logic().winter().end_turn();
    run(0.3);
    auto* winter = shown<WinterOverlayView>();
    ASSERT_NE(winter, nullptr);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        frame();
        seen.insert(winter->toll_figure()->text());
    }
    // Comparing whole sets checks both sides: each number of the range turned up in the 40 frames,
    // and none outside it did.
    EXPECT_EQ(seen, (std::set<std::string>{"3", "4", "5"}));
    // The toll is settled before the press, while the figure still counts. The press only has to
    // stop the figure on it: a toll of 4 would show 4 and leave 10 - 4 = 6.
    const int toll = static_cast<int>(data().game()->winter.lost);
    tap("ui_accept");
    EXPECT_EQ(winter->toll_figure()->text(), std::to_string(toll));
    EXPECT_EQ(focused(), winter->continue_button()) << "a paid toll goes straight on";
    tap("ui_accept");
    run(0.4);
    EXPECT_EQ(data().game()->currency, 10 - toll);
}

TEST_F(SettlementOverlaysView, the_homestead_takes_the_upgrade_in_and_a_mastery_by_keys) {
    close_arrival();
    // Completing an upgrade opens the homestead by itself, with that upgrade still to be shown.
    logic().homestead().upgrade_complete();
    run(0.4);
    auto* home = shown<HomeOverlayView>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->model().took_in());
    EXPECT_EQ(home->pulses_left(), home->model().rows()[0].buildings.size())
        << "the first level's buildings pulse";
    // Pulses run one after another, so the wait grows with their number. This one has room for
    // eight after the delay; a first level with more buildings would need a longer wait.
    run(HomeOverlayView::PULSE_DELAY + HomeOverlayView::PULSE_SECONDS * 8);
    EXPECT_EQ(home->pulses_left(), 0u) << "once each, one after the other";
    EXPECT_EQ(focused(), home->page_button());
    EXPECT_TRUE(home->badge()->is_visible());
    EXPECT_EQ(home->badge()->text(), "1");
    // After the first upgrade the page does not claim the settlement is complete.
    auto* completion = engine::as<TrLabel>(home->home_page()->find_child("completion_label", true));
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->text(), tr("T_UI_COMPLETE_SETTLEMENT_LATER"));
    EXPECT_NE(completion->text(), tr("T_UI_COMPLETE_SETTLEMENT"));
    tap("ui_accept");
    EXPECT_TRUE(home->mastery_page()->is_visible());
    EXPECT_FALSE(home->home_page()->is_visible());
    EXPECT_EQ(focused(), home->choose_button());
    // Cycling moves the choice from the first mastery to the second, so the accept below has to
    // fill place 1 of the record.
    tap("ui_cycle_right");
    EXPECT_EQ(home->model().selected(), 1);
    tap("ui_accept");
    // The stored tier counts from 0 and the rank on display from 1: the first point leaves 0 here,
    // plays the sound ending in 0 and reads as rank 1.
    EXPECT_EQ(data().game()->masteries[1], 0);
    EXPECT_EQ(data().game()->mastery_points, 0);
    EXPECT_TRUE(home->choose_button()->is_disabled()) << "no points left";
    EXPECT_EQ(sfx.played.back(), "mastery_0");
    EXPECT_EQ(home->tier_pulse(), 0) << "the first tier's dot pulses";
    // The wait spans two pulse lengths and a little more; -1 then means that no dot is pulsing.
    run(2 * HomeOverlayView::TIER_PULSE_SECONDS + 0.05);
    EXPECT_EQ(home->tier_pulse(), -1);
    TextArgs rank;
    rank["number"] = "1";
    EXPECT_EQ(home->rank_line()->text(), tr("T_MASTERY_RANK", rank));
    // Cancel closes the homestead, unlike the exploration overlays, which stay open.
    tap("ui_cancel");
    run(0.4);
    EXPECT_EQ(top_view(), nullptr);
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(SettlementOverlaysView, the_homestead_page_explains_each_building_an_upgrade_opens_by_keys) {
    close_arrival();
    logic().open_overlay("home");
    run(0.4);
    auto* home = shown<HomeOverlayView>();
    ASSERT_NE(home, nullptr);
    // The buildings of all the rows are added up, because the overlay keeps its buttons in one
    // list across the rows.
    std::size_t expected = 0;
    for (const auto& row : home->model().rows()) expected += row.buildings.size();
    ASSERT_GT(expected, 0u);
    ASSERT_EQ(home->building_buttons().size(), expected);
    // From the page button the arrows reach a building (the rows lie below it); its details open
    // while it has the focus.
    ASSERT_EQ(focused(), home->page_button());
    UiButtonTooltipBuilding* reached = nullptr;
    // Up to six presses down and then up to six to the left, stopping at the first building that
    // takes the focus. The limit ends the search when the arrows never reach one.
    for (int i = 0; i < 12 && reached == nullptr; ++i) {
        tap(i < 6 ? "ui_down" : "ui_left");
        reached = dynamic_cast<UiButtonTooltipBuilding*>(focused());
    }
    ASSERT_NE(reached, nullptr) << focused_name();
    EXPECT_TRUE(reached->tooltip_shown());
    tap("ui_right");
    // A building with no neighbour to its right keeps the focus, and its details then rightly stay
    // open, so there is nothing to check.
    if (focused() != reached) {
        EXPECT_FALSE(reached->tooltip_shown());
    }
}

TEST_F(SettlementOverlaysView, the_settlement_over_accept_ends_the_settlement_and_shows_the_saga_map) {
    close_arrival();
    // The score shown for this win is the turn, so the 30 set here is the 30 expected below.
    data().game()->turn = 30;
    logic().modes().complete_settlement();
    frame();
    auto* over = shown<SettlementOverView>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->heading()->key(), "T_QUEST_COMPLETED");
    EXPECT_EQ(over->score_figure()->text(), "30");
    // Early presses do nothing while the renown still counts.
    tap("ui_accept");
    tap("ui_cancel");
    EXPECT_FALSE(over->accepted());
    run(SettlementOverView::RENOWN_SECONDS + 0.5);
    EXPECT_EQ(over->renown_figure()->text(), std::to_string(over->model().renown().amount));
    // Read after the figure has finished counting but before the accept, so the later comparison
    // shows that the count on screen is not what credits the profile.
    const int renown = data().profile.renown;
    tap("ui_accept");
    EXPECT_TRUE(over->accepted());
    run(Screen::PAGE_SECONDS + 0.2);
    ASSERT_NE(router->current_screen(), nullptr);
    EXPECT_EQ(router->current_screen()->key(), "saga");
    EXPECT_NE(dynamic_cast<SagaScreenView*>(router->current_screen()), nullptr);
    // The finished settlement has to be in the saga's list exactly once, as a win.
    ASSERT_EQ(data().saga->games.size(), 1u);
    EXPECT_EQ(data().saga->games[0].result, GAME_WON);
    EXPECT_GT(data().profile.renown, renown);
    // The win's notices may show over the map; the settlement's own overlays went with its screen.
    for (const auto& key : core_keys()) EXPECT_FALSE(GameScreenView::is_settlement_overlay(key)) << key;
}

TEST_F(SettlementOverlaysView, a_win_shows_every_notice_it_earned_over_the_saga_map_one_press_each) {
    close_arrival();
    // An exploration under way when the quest completes.
    ASSERT_NE(session->game_screen.tile_actions(), nullptr);
    // Keeps one explorer busy on a tile next to the origin, so that the win has to end work still
    // in progress. The count must be back at 0 once the map shows.
    session->game_screen.tile_actions()->explore(Hex::neighbor(Cube{}, 0));
    ASSERT_EQ(logic().busy_explorers(), 1);
    std::vector<std::string> asked;
    // Notes the notices in the order the core asks for them. A clan's notice carries a record with
    // a name, an achievement's carries its key directly.
    auto watch = logic().overlay_opened.connect([&](const std::string& key, const Json& params) {
        if (key == "unlock_clan") asked.push_back(params[0]["name"].get<std::string>());
        if (key == "unlock_achievement") asked.push_back(params[0].get<std::string>());
    });
    logic().modes().complete_settlement();
    run(SettlementOverView::RENOWN_SECONDS + 0.5);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);
    ASSERT_EQ(router->current_screen()->key(), "saga");
    ASSERT_GE(asked.size(), 3u) << "two clans and the first win's achievement";
    EXPECT_FALSE(logic().clock().is_paused_time_only());
    EXPECT_EQ(logic().busy_explorers(), 0);

    std::vector<int> layers;
    // Connected only after all the notices have been asked for, so the list holds nothing but what
    // their closing reports.
    auto count = logic().layers_changed.connect([&](int n) { layers.push_back(n); });
    std::vector<std::string> shown_names;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        auto views = router->overlays();
        // One notice is on screen at a time while the others wait, yet each waiting one already
        // counts as a layer: with three, the rounds see 3, 2 and 1.
        ASSERT_EQ(views.size(), 1u) << i;
        auto* notice = dynamic_cast<UnlockOverlay*>(views.back());
        ASSERT_NE(notice, nullptr) << i;
        EXPECT_EQ(logic().modal_layers(), static_cast<int>(asked.size() - i));
        shown_names.push_back(notice->name_text());
        // Lets the notice finish its entry before the press; the wait after the press gives the
        // next one time to appear.
        run(0.5);
        tap("ui_accept");
        run(0.5);
    }
    EXPECT_EQ(shown_names, asked);
    EXPECT_TRUE(router->overlays().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
    // The signal has to come once, when the last layer goes. The steps in between, such as 3 to 2,
    // must not be reported.
    EXPECT_EQ(layers, std::vector<int>{0});
    // The saga map has the focus back for its continue.
    EXPECT_NE(focused(), nullptr);
}

TEST_F(SettlementOverlaysView, a_lost_winter_opens_the_failed_settlement_over) {
    close_arrival();
    GameRecord& game = *data().game();
    game.turn = 11;
    game.currency = 2;
    game.winter.min = 9;
    game.winter.max = 9;
    // Without a vegvisir, 2 in hand cannot meet a toll of 9, so the winter is lost whatever is
    // pressed.
    game.globals.set("vegvisir", 0);
    logic().winter().end_turn();
    run(0.4);
    auto* winter = shown<WinterOverlayView>();
    ASSERT_NE(winter, nullptr);
    tap("ui_accept");
    EXPECT_FALSE(winter->save_section()->is_visible());
    // An unpaid toll may be continued from only here, where nothing can save it; with a vegvisir
    // the button stays hidden until the save.
    EXPECT_EQ(focused(), winter->continue_button());
    tap("ui_accept");
    run(0.5);
    auto* over = shown<SettlementOverView>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->heading()->key(), "T_QUEST_FAILED");
    // A lost settlement has no renown figure, so there is no count to wait for and the accept
    // below works at once.
    EXPECT_EQ(over->renown_figure(), nullptr);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);
    EXPECT_EQ(router->current_screen()->key(), "saga");
    EXPECT_EQ(data().saga->games[0].result, GAME_LOST);
}

TEST_F(SettlementOverlaysView, the_arrows_reach_every_control_of_the_mastery_page) {
    close_arrival();
    logic().homestead().upgrade_complete();
    run(0.4);
    auto* home = shown<HomeOverlayView>();
    ASSERT_NE(home, nullptr);
    home->switch_page();
    frame();  // laid out before the arrows measure it
    // A search over the focus: each control found is tried with all four arrows, and whatever new
    // control they lead to is queued in turn.
    std::set<engine::Control*> reached{focused()};
    std::vector<engine::Control*> todo{focused()};
    while (!todo.empty()) {
        engine::Control* from = todo.back();
        todo.pop_back();
        for (const char* arrow : {"ui_left", "ui_right", "ui_up", "ui_down"}) {
            // The previous arrow may have moved the focus away, so it is put back before each
            // press.
            from->grab_focus();
            tap(arrow);
            // The insertion reports true only for a control not seen before. Each one is queued
            // once, which lets the search end although the arrows can lead in circles.
            if (focused() != nullptr && reached.insert(focused()).second) todo.push_back(focused());
        }
    }
    std::vector<engine::Control*> wanted{home->page_button(), home->choose_button(), home->back_button()};
    // The page button, the choose button, the back button and the five masteries must all have
    // been reached.
    for (int i = 0; i < 5; ++i) wanted.push_back(home->mastery_button(i));
    for (engine::Control* c : wanted) EXPECT_EQ(reached.count(c), 1u) << c->name();
    // Accept on a mastery of the tree selects it.
    home->mastery_button(3)->grab_focus();
    tap("ui_accept");
    EXPECT_EQ(home->model().selected(), 3);
}

TEST_F(SettlementOverlaysView, the_last_upgrade_of_an_upgrade_quest_offers_only_the_end_which_wins) {
    close_arrival();
    // The ending below belongs to the upgrade quest, so the test stops here if the settlement was
    // given another one.
    ASSERT_EQ(data().game()->quest, QUEST_UPGRADE);
    // With three upgrades recorded, the next completion is the last one, and the homestead offers
    // the end of the settlement in place of its usual page button.
    data().game()->globals.set("homestead_upgrade", 3);
    logic().homestead().upgrade_complete();
    run(0.4);
    auto* home = shown<HomeOverlayView>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->completion_panel()->is_visible());
    EXPECT_EQ(focused(), home->end_button());
    tap("ui_accept");
    run(0.5);
    auto* over = shown<SettlementOverView>();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->model().won());
    // Had the homestead stayed open beneath, the count would be 2.
    EXPECT_EQ(logic().modal_layers(), 1) << "the homestead went before the win";
}

}  // namespace
}  // namespace hx::game::test
