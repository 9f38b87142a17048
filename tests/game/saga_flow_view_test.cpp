// The saga's choice screens as a player drives them with the keyboard alone: from the main menu
// through difficulty, clan and region to the settlement, the clan carousel and its lock line, the
// region cycling past settled regions, and the saga map with its progress sequence.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/logic/mode_system.h"
#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "game/screens/artifacts_screen_view.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/difficulty_screen_view.h"
#include "game/screens/region_screen_view.h"
#include "game/screens/saga_screen_view.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

using SagaFlowView = GameUiFixture;

// The cast gives null when another kind of screen is current, so the null check after each call is
// also the test of which screen the router shows. Tests fetch the pointer again after each change
// of screen, as the old one belongs to a screen that was left.
template <class T>
T* screen_as(ScreenRouter* router) {
    return dynamic_cast<T*>(router->current_screen());
}

// A saga with finished settlements, as the saga screen finds it after a few games.
void add_game(Data& data, int result, int region, int clan, int turn, bool landmark) {
    // Only these five fields are set, whatever else the summary holds stays as it was constructed.
    SettlementSummary g;
    g.result = result;
    g.region = region;
    g.clan = clan;
    g.turn = turn;
    g.landmark = landmark;
    // The saga must already exist here, so callers start one first. The summary goes straight into
    // the list without playing a settlement, and the order of calls is the order of the finished
    // games.
    data.saga->games.push_back(g);
}

TEST_F(SagaFlowView, a_new_player_goes_from_the_menu_through_difficulty_clan_and_region_to_the_map_by_keys) {
    dismiss_title();
    ASSERT_EQ(focused(), menu()->play_button());
    tap("ui_accept");
    // The page change takes PAGE_SECONDS, and the extra 0.1 carries the run past its end before
    // the new screen is looked up.
    run(Screen::PAGE_SECONDS + 0.1);
    auto* difficulty = screen_as<DifficultyScreenView>(router);
    ASSERT_NE(difficulty, nullptr);
    EXPECT_EQ(focused(), difficulty->main_button());
    EXPECT_EQ(difficulty->main_button()->label()->key(), "T_UI_SAGA_NEW");
    EXPECT_EQ(difficulty->level_name()->key(), "T_UI_DIFFICULTY_NORMAL");
    // The shoulder keys cycle the levels, wrapping both ways.
    tap("ui_cycle_left");
    // The screen opens on level 0, so one step left wraps to 4. The two steps right that follow go
    // 4, 0, 1, which crosses the wrap in the other direction too.
    EXPECT_EQ(difficulty->model().level(), 4);
    tap("ui_cycle_right");
    tap("ui_cycle_right");
    EXPECT_EQ(difficulty->model().level(), 1);
    // Dot 1 is filled and dot 0 is not, so the dots mark the current level alone and do not fill
    // up to it.
    EXPECT_TRUE(difficulty->dot_filled(1));
    EXPECT_FALSE(difficulty->dot_filled(0));
    // Above normal the name is put together from a translated word and the level number, so the
    // finished text is compared here and not a single key.
    EXPECT_EQ(difficulty->level_name()->text(), tr("T_UI_HAGALAZ") + " 1");
    EXPECT_FALSE(difficulty->effects()->text().empty());
    tap("ui_accept");
    // The button is checked before the next frame runs: accept has to close it at once, or a
    // second press could start again while the screen is still up.
    EXPECT_TRUE(difficulty->main_button()->is_disabled()) << "no second start";
    frame();

    auto* clan = screen_as<ClanScreenView>(router);
    ASSERT_NE(clan, nullptr);
    // The level reached with the shoulder keys, 1, has been carried over into the saga.
    EXPECT_EQ(data().saga->hagalaz, 1);
    EXPECT_EQ(focused(), clan->main_button());
    EXPECT_FALSE(clan->lock_line()->is_visible());
    EXPECT_TRUE(clan->leaderboard_button()->is_visible()) << "a saga shows the monthly board";
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);

    auto* region = screen_as<RegionScreenView>(router);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(focused(), region->main_button());
    EXPECT_EQ(region->route_shown(), 0);
    tap("ui_cycle_right");
    EXPECT_EQ(region->route_shown(), 1);
    EXPECT_EQ(region->details()->region(), 1);
    // Cycling alone already writes the region into the run, before accept is pressed, so the map,
    // the details and the record agree at every step.
    EXPECT_EQ(data().game()->region, 1);
    tap("ui_accept");
    run(0.2);
    ASSERT_NE(router->current_screen(), nullptr);
    EXPECT_EQ(router->current_screen()->key(), "game");
    EXPECT_TRUE(logic().clock().is_in_game());
    // The clan screen was accepted without turning its carousel, so the run keeps clan 0, while
    // the region keeps the one step made to 1.
    EXPECT_EQ(data().game()->clan, 0);
    EXPECT_EQ(data().game()->region, 1);
}

// The difficulty screen names what it starts: a single settlement is no saga.
TEST_F(SagaFlowView, the_difficulty_heading_names_the_saga_or_the_expedition_it_starts) {
    dismiss_title();
    // Each row pairs the mode's start method, held as a member pointer, with the heading key its
    // difficulty screen must show.
    const struct {
        void (ModeSystem::*start)();
        const char* heading;
    } cases[] = {
        {&ModeSystem::start_saga, "T_UI_CHOOSE_DIFFICULTY"},
        {&ModeSystem::start_expedition, "T_UI_CHOOSE_DIFFICULTY_EXPEDITION"},
    };
    for (const auto& c : cases) {
        (logic().modes().*c.start)();
        run(Screen::PAGE_SECONDS + 0.1);
        auto* difficulty = screen_as<DifficultyScreenView>(router);
        ASSERT_NE(difficulty, nullptr) << c.heading;
        EXPECT_EQ(difficulty->heading()->key(), c.heading);
        EXPECT_EQ(difficulty->heading()->text(), tr(c.heading));
        // Cancel leaves the difficulty screen, so the next row has to open its own and cannot pass
        // on the one left from before.
        tap("ui_cancel");
        run(Screen::PAGE_SECONDS + 0.1);
    }
}

TEST_F(SagaFlowView, names_made_of_several_texts_follow_a_language_switch) {
    dismiss_title();
    logic().modes().start_saga();
    run(Screen::PAGE_SECONDS + 0.1);
    auto* difficulty = screen_as<DifficultyScreenView>(router);
    ASSERT_NE(difficulty, nullptr);
    tap("ui_cycle_right");
    ASSERT_EQ(difficulty->level_name()->text(), tr("T_UI_HAGALAZ") + " 1");
    // Under the "keys" locale the texts contain the translation keys themselves, which makes the
    // switch visible without relying on the wording of a real language.
    translation().set_locale("keys");
    language_switched().emit();
    // The right side is translated anew under the new locale, so this holds only if the label was
    // rebuilt; the next check proves that the locale really changed the word.
    EXPECT_EQ(difficulty->level_name()->text(), tr("T_UI_HAGALAZ") + " 1");
    EXPECT_NE(difficulty->level_name()->text().find("T_UI_HAGALAZ"), std::string::npos);
    // English comes back before the clan screen is opened, so that the name copied below is the
    // English one.
    translation().set_locale("en");
    language_switched().emit();
    tap("ui_accept");
    frame();
    auto* clan = screen_as<ClanScreenView>(router);
    ASSERT_NE(clan, nullptr);
    const std::string english = clan->clan_name()->text();
    translation().set_locale("keys");
    language_switched().emit();
    EXPECT_NE(clan->clan_name()->text(), english);
    // The nick is taken from the clan table as it stands and has to survive the switch, while the
    // rest of the name changes.
    EXPECT_NE(clan->clan_name()->text().find(std::string(Config::clans[0].nick)), std::string::npos);
}

TEST_F(SagaFlowView, back_from_each_choice_screen_returns_one_step_and_keeps_the_choices) {
    dismiss_title();
    // Enough won settlements that the second clan is open.
    data().profile.settlement.wins = 20;
    logic().modes().start_saga();
    run(Screen::PAGE_SECONDS + 0.1);
    logic().modes().select_difficulty(0);
    frame();
    auto* clan = screen_as<ClanScreenView>(router);
    ASSERT_NE(clan, nullptr);
    tap("ui_cycle_right");
    // The choice is copied out because the clan screen is left and looked up again further down.
    const int chosen = clan->model().selected();
    ASSERT_TRUE(clan->model().available(chosen));
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen_as<RegionScreenView>(router), nullptr);
    // Region 3 is only selected, never accepted, and must still be remembered after cancelling to
    // the clan screen and coming forward again.
    screen_as<RegionScreenView>(router)->select(3);
    tap("ui_cancel");
    run(Screen::PAGE_SECONDS + 0.1);
    clan = screen_as<ClanScreenView>(router);
    ASSERT_NE(clan, nullptr);
    EXPECT_EQ(clan->model().selected(), chosen);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen_as<RegionScreenView>(router), nullptr);
    EXPECT_EQ(screen_as<RegionScreenView>(router)->route_shown(), 3);
}

TEST_F(SagaFlowView, a_locked_clan_shows_its_lock_line_and_cannot_start) {
    dismiss_title();
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    frame();
    auto* clan = screen_as<ClanScreenView>(router);
    ASSERT_NE(clan, nullptr);
    // The first locked clan is searched for instead of written down, so the test does not depend
    // on which clans the table locks. A value of -1 after the loop means that none was locked.
    int locked = -1;
    for (int c = 0; c < static_cast<int>(Config::clans.size()) && locked < 0; ++c)
        if (!clan->model().available(c)) locked = c;
    ASSERT_GE(locked, 0) << "a new profile has locked clans";
    // A locked clan may be selected and looked at; only starting with it is closed.
    clan->select(locked);
    // Built again on that clan, the screen gives the focus to the carousel, not to a closed start.
    logic().change_screen("clan", PAGE_NONE);
    frame();
    clan = screen_as<ClanScreenView>(router);
    ASSERT_NE(clan, nullptr);
    ASSERT_EQ(clan->model().selected(), locked);
    EXPECT_EQ(focused(), clan->next_button());
    EXPECT_TRUE(clan->lock_line()->is_visible());
    EXPECT_EQ(clan->lock_line()->key(), std::string(clan->model().lock(locked).key));
    EXPECT_TRUE(clan->main_button()->is_disabled());
    EXPECT_FLOAT_EQ(clan->display()->opacity(), 0.5f);
    // The press is made directly on the button, without focus or keys, so the disabled state
    // itself has to stop it.
    clan->main_button()->press();
    frame();
    EXPECT_EQ(router->current_screen(), clan) << "an unavailable clan cannot be started";
    // The carousel is centred on the selection, wrapping over the table.
    EXPECT_EQ(clan->carousel()[2].clan, locked);
    EXPECT_FALSE(clan->carousel()[2].available);
    clan->select(0);
    // Place 2 is the centre, so place 0 lies two clans before the selection. From clan 0 that
    // wraps to the table's size minus 2: a table of ten would show clan 8 there.
    EXPECT_EQ(clan->carousel()[0].clan, static_cast<int>(Config::clans.size()) - 2);
    // A click on the carousel's left side turns it back.
    click(clan->carousel_place(1));
    // Place 1 is one step before the centre, so clan 0 turns back to the last clan of the table.
    EXPECT_EQ(clan->model().selected(), static_cast<int>(Config::clans.size()) - 1);
    EXPECT_EQ(sfx.played.back(), "click");
}

TEST_F(SagaFlowView, settled_regions_hide_their_input_and_cycling_skips_them) {
    dismiss_title();
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    add_game(data(), GAME_WON, 0, 0, 40, true);
    add_game(data(), GAME_LOST, 2, 1, 20, false);
    add_game(data(), GAME_WON, 1, 2, 50, false);
    // The clan screen is skipped here, so its choice is written straight into the run.
    data().game()->clan = 3;
    logic().change_screen("region", PAGE_NONE);
    frame();
    auto* region = screen_as<RegionScreenView>(router);
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->region_button(0)->is_visible());
    EXPECT_FALSE(region->region_button(1)->is_visible());
    EXPECT_TRUE(region->region_button(2)->is_visible()) << "a lost region stays open";
    // Regions 0 and 1 are won, which makes 2 the first open region and the one the screen starts
    // on.
    EXPECT_EQ(region->route_shown(), 2);
    tap("ui_cycle_right");
    tap("ui_cycle_right");
    tap("ui_cycle_right");
    tap("ui_cycle_right");
    // Four steps go 2, 3, 4, 5 and then past 0 and 1 back to 2. One step left from there skips 1
    // and 0 and lands on 5.
    EXPECT_EQ(region->route_shown(), 2) << "round the map past both settled regions";
    tap("ui_cycle_left");
    EXPECT_EQ(region->route_shown(), 5);
    // Accept on a region's input area selects it; the arrows reach it from continue.
    region->region_button(4)->grab_focus();
    tap("ui_accept");
    EXPECT_EQ(region->route_shown(), 4);
    EXPECT_EQ(region->details()->full_skulls(), Config::regions[4].difficulty);
}

TEST_F(SagaFlowView, the_saga_map_counts_its_score_up_beat_by_beat_and_continues_to_the_artifacts) {
    dismiss_title();
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    add_game(data(), GAME_WON, 0, 0, 40, true);
    add_game(data(), GAME_LOST, 2, 1, 20, false);
    add_game(data(), GAME_WON, 1, 2, 50, false);
    logic().change_screen("saga", PAGE_NONE);
    frame();
    auto* saga = screen_as<SagaScreenView>(router);
    ASSERT_NE(saga, nullptr);
    // Before the first beat the line holds a single space, not an empty key.
    EXPECT_EQ(saga->score_line()->key(), " ");
    EXPECT_EQ(focused(), saga->main_button());
    EXPECT_FALSE(saga->end_button()->is_visible());
    ASSERT_NE(saga->clan_icon(0), nullptr);
    ASSERT_NE(saga->landmark_icon(0), nullptr);
    EXPECT_EQ(saga->landmark_icon(1), nullptr) << "no landmark found there";
    EXPECT_EQ(saga->clan_icon(2), nullptr) << "a lost region shows no clan";
    EXPECT_FLOAT_EQ(saga->perished_slot(0)->opacity(), 0.0f) << "the perished clan waits for its beat";
    EXPECT_FLOAT_EQ(saga->perished_slot(1)->opacity(), 1.0f) << "an empty slot shows at once";
    // The first beat comes after FIRST_BEAT and each later one a BEAT apart, so this time covers
    // three beats, one for each finished game, with 0.1 to spare.
    run(SagaScreenView::FIRST_BEAT + 2 * SagaScreenView::BEAT + 0.1);
    EXPECT_EQ(saga->beats_played(), 3);
    // Two of six regions are won. The turns of all three games count, the lost one included: 40 +
    // 20 + 50 = 110 moons, which is 9 winters of 12 and 2 left over.
    EXPECT_EQ(saga->score_line()->key(), "2/6: 9 winters and 2 moons");
    // The third game was played with clan 2, so its sound is the last one heard.
    EXPECT_EQ(sfx.played.back(), "clan_2");
    EXPECT_GT(saga->highlight(0), 0.0f);
    EXPECT_FLOAT_EQ(saga->perished_slot(0)->opacity(), 1.0f);
    EXPECT_EQ(saga->highlight(2), 0.0f);
    // The clan icon takes the focus by keys and shows its tooltip.
    saga->clan_icon(0)->grab_focus();
    EXPECT_NE(saga->tooltip()->text().find(tr(Config::clans[0].name)), std::string::npos);
    // Accept acts on whatever has the focus, so it has to leave the clan icon before the key is
    // pressed.
    saga->main_button()->grab_focus();
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    auto* artifacts = screen_as<ArtifactsScreenView>(router);
    ASSERT_NE(artifacts, nullptr);
    EXPECT_EQ(artifacts->rows().size(), data().saga->artifacts.size());
    EXPECT_EQ(focused(), artifacts->main_button());
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    EXPECT_NE(screen_as<ClanScreenView>(router), nullptr);
}

TEST_F(SagaFlowView, a_saga_with_three_failures_is_over_and_offers_only_the_end) {
    dismiss_title();
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    // Three losses in three different regions with three different clans; no settlement is won,
    // yet the saga ends on the failures alone.
    for (int i = 0; i < 3; ++i) add_game(data(), GAME_LOST, i, i, 10, false);
    logic().change_screen("saga", PAGE_NONE);
    frame();
    auto* saga = screen_as<SagaScreenView>(router);
    ASSERT_NE(saga, nullptr);
    EXPECT_TRUE(saga->end_button()->is_visible());
    EXPECT_FALSE(saga->main_button()->is_visible());
    EXPECT_FALSE(saga->back_button()->is_visible());
    EXPECT_EQ(focused(), saga->end_button());
    tap("ui_cancel");
    frame();
    EXPECT_EQ(router->current_screen(), saga) << "no way back from an ended saga";
}

// Screens asked for with no run loaded (a damaged save, a stray request) still build, draw and
// lead somewhere.
TEST_F(SagaFlowView, every_saga_screen_builds_and_draws_without_a_loaded_run) {
    dismiss_title();
    for (const char* key : {"hagalaz", "clan", "region", "saga", "fx"}) {
        SCOPED_TRACE(key);
        // Checked on every round, so it also shows that the screen built before did not quietly
        // create a saga.
        ASSERT_FALSE(data().saga);
        logic().change_screen(key, PAGE_NONE);
        run(1);
        ASSERT_NE(router->current_screen(), nullptr);
        EXPECT_EQ(router->current_screen()->key(), key);
        // Without a focused control a player with only keys would be stuck on the screen.
        EXPECT_NE(focused(), nullptr);
        logic().change_screen("menu", PAGE_NONE);
        run(0.2);
    }
}

// Every button a screen shows, and the buttons the arrows reach from its first focus, walking every
// direction from every control reached.
std::set<engine::Control*> shown_buttons(engine::Node* node) {
    std::set<engine::Control*> out;
    // Visibility is asked for the whole tree, so a button under a hidden parent does not count.
    // Disabled buttons are left out, so the arrows are not required to reach them.
    if (auto* b = dynamic_cast<UiButton*>(node); b != nullptr && b->is_visible_in_tree() && !b->is_disabled())
        out.insert(b);
    // The search goes on below buttons and hidden nodes alike, since each button found is judged
    // on its own. The node passed in must not be null.
    for (std::size_t i = 0; i < node->child_count(); ++i) {
        auto more = shown_buttons(node->child(i));
        out.insert(more.begin(), more.end());
    }
    return out;
}

TEST_F(SagaFlowView, the_arrows_reach_every_button_of_every_saga_screen) {
    dismiss_title();
    data().profile.settlement.wins = 20;
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    add_game(data(), GAME_WON, 0, 0, 40, true);
    add_game(data(), GAME_LOST, 2, 1, 20, false);
    for (const char* key : {"hagalaz", "clan", "region", "saga", "fx"}) {
        SCOPED_TRACE(key);
        logic().change_screen(key, PAGE_NONE);
        run(1.5);
        Screen* screen = router->current_screen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(focused(), nullptr);
        std::set<engine::Control*> reached{focused()};
        std::vector<engine::Control*> todo{focused()};
        while (!todo.empty()) {
            engine::Control* from = todo.back();
            todo.pop_back();
            for (const char* arrow : {"ui_left", "ui_right", "ui_up", "ui_down"}) {
                // The arrow before may have moved the focus away, so it is put back and each
                // direction starts from the same control.
                from->grab_focus();
                tap(arrow);
                // The insert reports true only for a control not seen before, so each is queued
                // once and the walk ends even though the arrows lead in circles.
                if (focused() != nullptr && reached.insert(focused()).second) todo.push_back(focused());
            }
        }
        const auto buttons = shown_buttons(screen);
        // An empty set would let the loop below pass without checking anything.
        EXPECT_GE(buttons.size(), 2u);
        for (engine::Control* b : buttons)
            EXPECT_TRUE(reached.count(b) == 1) << "not reached by the arrows: " << b->name();
    }
}

// The same road with the real bindings: keys on a keyboard, then buttons on a controller.
TEST_F(SagaFlowView, keys_and_controller_buttons_lead_through_the_choices_as_the_bindings_say) {
    dismiss_title();
    // Unlike tap, which names an action, this sends a physical key, so the binding between the two
    // is tested as well.
    key(SDL_SCANCODE_RETURN);
    run(Screen::PAGE_SECONDS + 0.1);
    auto* difficulty = screen_as<DifficultyScreenView>(router);
    ASSERT_NE(difficulty, nullptr);
    key(SDL_SCANCODE_E);
    EXPECT_EQ(difficulty->model().level(), 1);
    // The controller goes on from the level the keyboard left: E went from 0 to 1, the right
    // shoulder goes to 2, and 2 is what the saga stores below.
    pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(difficulty->model().level(), 2);
    pad(SDL_CONTROLLER_BUTTON_A);
    frame();
    auto* clan = screen_as<ClanScreenView>(router);
    ASSERT_NE(clan, nullptr);
    EXPECT_EQ(data().saga->hagalaz, 2);
    pad(SDL_CONTROLLER_BUTTON_B);
    run(Screen::PAGE_SECONDS + 0.1);
    EXPECT_NE(menu(), nullptr) << "back from the first clan choice of a saga leads to the menu";
}

}  // namespace
}  // namespace hx::game::test
