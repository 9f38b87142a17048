/*
 * Walks the screens of a saga, from difficulty, clan and region to the map and the artifacts, and
 * checks what each offers, what it stores and where it leads. A test prepares the profile and the
 * run first and builds the screen afterwards, since a screen picks its first selection from that
 * state when it is made. Choices are written to the run in data(), so a screen built again finds
 * them there. Moves between screens show in logic().screen(), and a button that does not apply
 * returns false.
 */
#include <algorithm>

#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/screens/artifacts_screen.h"
#include "core/screens/clan_screen.h"
#include "core/screens/difficulty_screen.h"
#include "core/screens/region_screen.h"
#include "core/screens/saga_screen.h"
#include "core/text/clan_effect_lines.h"
#include "menus_fixture.h"

namespace hx::testing_menus {
namespace {

struct SagaFlowTest : MenusFixture {};

// Positions in the clan list, which runs from 0 to 10, so curious is the last clan and the one
// before bears when the carousel wraps.
constexpr int bears = 0, bulls = 1, gardeners = 3, devout = 6, curious = 10;

// --- Difficulty ---

TEST_F(SagaFlowTest, difficulty_starts_at_normal_cycles_through_five_levels_and_stores_the_chosen_one) {
    logic().modes().start_saga();
    DifficultyScreen screen(data(), logic());
    EXPECT_EQ(screen.level(), 0);
    EXPECT_EQ(screen.start_label(), "T_UI_SAGA_NEW");
    EXPECT_EQ(screen.heading(), "T_UI_CHOOSE_DIFFICULTY");
    // Level 0 has a name of its own and no number; the higher level checked here has a shared name
    // plus its number.
    EXPECT_EQ(DifficultyScreen::name(0), (DifficultyName{"T_UI_DIFFICULTY_NORMAL", std::nullopt}));
    EXPECT_EQ(DifficultyScreen::name(3), (DifficultyName{"T_UI_HAGALAZ", 3}));
    // Cycling wraps at both ends: back from 0 gives 4, and three steps on from there go 0, 1, 2.
    screen.previous();
    EXPECT_EQ(screen.level(), 4);
    screen.next();
    screen.next();
    screen.next();
    EXPECT_EQ(screen.level(), 2);
    EXPECT_EQ(screen.icon(), Config::difficulty[2].icon);
    // The five levels are 0 to 4, so 5 is refused and the selection stays at 2.
    EXPECT_FALSE(screen.select(5));
    EXPECT_TRUE(screen.start());
    EXPECT_FALSE(screen.start());  // disabled by the first press
    // Start and back share one guard: once the screen has been left by one of them, the other does
    // nothing either.
    EXPECT_FALSE(screen.back());
    EXPECT_EQ(data().saga->hagalaz, 2);
    // Starting stores the level in the saga and also adds an artifact for it, which the artifacts
    // screen lists later.
    EXPECT_NE(data().saga->artifacts.find("T_UI_HAGALAZ"), nullptr);
    EXPECT_EQ(logic().screen(), "clan");
}

TEST_F(SagaFlowTest, difficulty_of_a_single_settlement_reads_expedition_and_back_drops_the_run) {
    logic().modes().start_expedition();
    DifficultyScreen screen(data(), logic());
    EXPECT_EQ(screen.start_label(), "T_UI_EXPEDITION_NEW");
    EXPECT_EQ(screen.heading(), "T_UI_CHOOSE_DIFFICULTY_EXPEDITION") << "no saga is started here";
    EXPECT_TRUE(screen.back());
    EXPECT_EQ(logic().screen(), "menu");
    // Going back clears the loaded run and leaves no saved single settlement to continue.
    EXPECT_EQ(data().saga, nullptr);
    EXPECT_EQ(data().saved_single, nullptr);
}

// --- Clans ---

TEST_F(SagaFlowTest, clan_locks_give_the_first_reason_that_applies) {
    profile().settlement.wins = 1;
    profile().clans_unlocked = {"T_CLAN_DEVOUT"};
    // won() and lost() take the region first and then the clan, so this is region 0 settled by the
    // bears.
    saga_with(GAME_TYPE_SAGA, {won(0, bears)});
    ClanScreen screen(data(), logic());
    // With one settlement won, bulls are open, while gardeners need 2 and show that number. Bears
    // are refused because they have settled in this saga, whatever the profile has unlocked. An
    // available clan has an empty lock.
    const struct {
        int clan;
        bool available;
        ClanLock lock;
    } cases[] = {
        {bears, false, {"T_UI_CLAN_SETTLED", std::nullopt}},        {bulls, true, {}},
        {gardeners, false, {"T_UI_UNLOCKED_SETTLEMENT", 2}},        {devout, true, {}},  // bought for renown
        {curious, false, {"T_UI_CLAN_REQ_PURCHASE", std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clan);
        EXPECT_EQ(screen.available(c.clan), c.available);
        EXPECT_EQ(screen.lock(c.clan), c.lock);
    }
}

TEST_F(SagaFlowTest, clan_first_selection_skips_settled_clans_even_onto_an_unavailable_one) {
    saga_with(GAME_TYPE_SAGA, {won(0, bears)});
    ClanScreen screen(data(), logic());
    EXPECT_EQ(screen.selected(), bulls);  // needs a won settlement this profile lacks
    EXPECT_FALSE(screen.available(bulls));
    // Building the screen already writes its first selection into the game, even when that clan
    // cannot be started with. start() is what holds the player back, and the screen stays where it
    // was.
    EXPECT_EQ(data().game()->clan, bulls);
    EXPECT_FALSE(screen.start());
    EXPECT_EQ(logic().screen(), "menu");
}

TEST_F(SagaFlowTest, clan_carousel_around_the_first_clan_shows_the_last_two_on_its_left) {
    data().create_saga(GAME_TYPE_SAGA);
    ClanScreen screen(data(), logic());
    auto items = screen.carousel();
    std::vector<int> clans;
    for (const auto& i : items) clans.push_back(i.clan);
    // The selected clan is in the middle of five items, so clan 0 has 9 and 10 on its left.
    EXPECT_EQ(clans, (std::vector<int>{9, 10, 0, 1, 2}));
    EXPECT_FALSE(items[0].available);
    EXPECT_TRUE(items[2].available);
    // One step back from 0 wraps to 10, and two steps on pass 0 and reach 1.
    screen.previous();
    EXPECT_EQ(screen.selected(), curious);
    screen.next();
    screen.next();
    EXPECT_EQ(screen.selected(), bulls);
}

TEST_F(SagaFlowTest, clan_choice_is_kept_when_the_screen_is_built_again_and_back_depends_on_games) {
    data().create_saga(GAME_TYPE_SAGA);
    {
        // The block ends this screen before the next is made, so the choice can survive only in
        // the run's data.
        ClanScreen screen(data(), logic());
        screen.select(2);
    }
    ClanScreen again(data(), logic());
    EXPECT_EQ(again.selected(), 2);
    EXPECT_TRUE(again.leaderboard_shown());
    EXPECT_TRUE(again.back());
    EXPECT_EQ(logic().screen(), "menu");

    // With a finished settlement in the saga, back no longer leads to the menu as it did for the
    // empty one above.
    saga_with(GAME_TYPE_SAGA, {lost(1, bulls)});
    ClanScreen later(data(), logic());
    EXPECT_TRUE(later.back());
    EXPECT_EQ(logic().screen(), "fx");
}

TEST_F(SagaFlowTest, a_bought_clan_is_available_in_every_saga_until_settled_there) {
    profile().clans_unlocked = {"T_CLAN_CURIOUS"};
    // The purchase is kept in the profile and the settling in the saga. The clan is therefore
    // closed only in the saga where it has settled, and the next empty saga offers it again.
    saga_with(GAME_TYPE_SAGA, {});
    EXPECT_TRUE(ClanScreen(data(), logic()).available(curious));
    saga_with(GAME_TYPE_SAGA, {won(2, curious)});
    EXPECT_FALSE(ClanScreen(data(), logic()).available(curious));
    saga_with(GAME_TYPE_SAGA, {});
    ClanScreen fresh(data(), logic());
    ASSERT_TRUE(fresh.select(curious));
    EXPECT_TRUE(fresh.start());
    EXPECT_EQ(logic().screen(), "region");
}

TEST_F(SagaFlowTest, clan_effects_split_into_the_starting_bonus_and_the_ability) {
    data().create_saga(GAME_TYPE_SAGA);
    ClanScreen screen(data(), logic());
    auto lines = clan_effect_lines(screen.selected());
    EXPECT_FALSE(lines.starting_bonus.empty());
    EXPECT_FALSE(lines.ability.empty());
    // The starting bonus must fit on one line; the ability is only required to have some text.
    EXPECT_EQ(lines.starting_bonus.find('\n'), std::string::npos);
}

// --- Regions ---

TEST_F(SagaFlowTest, a_lost_region_is_offered_again_and_settled_ones_are_closed) {
    saga_with(GAME_TYPE_SAGA, {lost(2, bears), won(0, bulls)});
    RegionScreen screen(data(), logic());
    // Region 0 is settled, so the first free one is 1. The lost region 2 is free as well but comes
    // later.
    EXPECT_EQ(screen.selected(), 1);
    EXPECT_TRUE(screen.selectable(2));
    EXPECT_FALSE(screen.selectable(0));
    EXPECT_FALSE(screen.select(0));
    // Regions run from 0 to 5, so 6 is out of range.
    EXPECT_FALSE(screen.select(6));
    EXPECT_TRUE(screen.select(2));
    EXPECT_EQ(data().game()->region, 2);
}

TEST_F(SagaFlowTest, region_cycling_skips_settled_regions_and_with_one_left_always_lands_on_it) {
    // Regions 0, 1, 3, 4 and 5 are settled, which leaves only 2. Each step in either direction
    // goes all the way round and lands on it again.
    saga_with(GAME_TYPE_SAGA, {won(0, 0), won(1, 1), won(3, 2), won(4, 3), won(5, 4)});
    RegionScreen screen(data(), logic());
    EXPECT_EQ(screen.selected(), 2);
    for (int i = 0; i < 4; ++i) {
        screen.next();
        EXPECT_EQ(screen.selected(), 2);
        screen.previous();
        EXPECT_EQ(screen.selected(), 2);
    }
    // Now 1 and 2 are settled: forward from 0 jumps to 3, back from 3 returns to 0, and back once
    // more wraps to 5.
    saga_with(GAME_TYPE_SAGA, {won(1, 0), won(2, 1)});
    RegionScreen two(data(), logic());
    EXPECT_EQ(two.selected(), 0);
    two.next();
    EXPECT_EQ(two.selected(), 3);
    two.previous();
    EXPECT_EQ(two.selected(), 0);
    two.previous();
    EXPECT_EQ(two.selected(), 5);
}

TEST_F(SagaFlowTest, region_choice_is_kept_and_back_returns_to_the_clans) {
    data().create_saga(GAME_TYPE_SAGA);
    {
        RegionScreen screen(data(), logic());
        screen.select(4);
        EXPECT_TRUE(screen.back());
        EXPECT_EQ(logic().screen(), "clan");
    }
    // The new screen reads region 4 from the game, although the first one was left through back
    // and not through a start.
    EXPECT_EQ(RegionScreen(data(), logic()).selected(), 4);
}

TEST_F(SagaFlowTest, region_tutorial_points_at_the_map_then_at_the_landmark_line) {
    profile().tutorial = TUTORIAL_SAGA_REGION;
    data().create_saga(GAME_TYPE_SAGA);
    RegionScreen screen(data(), logic());
    screen.connect_tutorial();
    ASSERT_EQ(opened, (std::vector<std::string>{"tutorial"}));
    EXPECT_EQ(session->router.top()->params, Json::array({"map"}));
    // The step is set before the overlay closes, because the close is when the screen looks at the
    // tutorial again and opens the hint for the step it finds.
    profile().tutorial = TUTORIAL_SAGA_LANDMARK;  // the overlay counts its step
    session->router.close_top();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(session->router.top()->params, Json::array({"landmark"}));
    profile().tutorial = TUTORIAL_HEART;
    session->router.close_top();
    // The tutorial has moved past the region steps, so this close opens nothing more.
    EXPECT_EQ(opened.size(), 2u);
}

// --- Saga map ---

TEST_F(SagaFlowTest, saga_screen_after_one_lost_settlement_shows_a_perished_clan_and_no_highlight) {
    saga_with(GAME_TYPE_SAGA, {lost(2, gardeners)});
    // Saving first gives the test a stored run, so that it can tell whether the screen keeps or
    // removes it.
    data().save();
    SagaScreen screen(data(), logic());
    EXPECT_FALSE(screen.over());
    EXPECT_EQ(screen.perished(), (std::vector<int>{gardeners}));
    for (const auto& r : screen.regions()) EXPECT_FALSE(r.highlighted);
    ASSERT_EQ(screen.progress().size(), 1u);
    // The number counts the steps of the progress display and is not the clan: the gardeners are
    // 3, yet the first step is perished_0 and plays clan_0.
    EXPECT_EQ(screen.progress()[0].animation, "perished_0");
    EXPECT_TRUE(screen.score_line().blank);
    EXPECT_TRUE(screen.progress_step());
    EXPECT_EQ(sfx.played, (std::vector<std::string>{"clan_0"}));
    // A lost settlement adds nothing to the score line, so it stays blank after its step has
    // played.
    EXPECT_TRUE(screen.score_line().blank);
    EXPECT_NE(data().saved_saga, nullptr);
    EXPECT_TRUE(screen.on_continue());
    EXPECT_EQ(logic().screen(), "fx");
}

TEST_F(SagaFlowTest, three_failed_settlements_end_the_saga_lost_or_abandoned_alike) {
    for (int third : {GAME_LOST, GAME_ABANDONED}) {
        SCOPED_TRACE(third);
        // Clans 0 and 2 have failed, one lost and one abandoned, and clan 3 fails in either way.
        // The single win does not offset them, so three failures end the saga both times.
        saga_with(GAME_TYPE_SAGA,
                  {lost(0, 0), won(1, 1), lost(0, 2, 40, GAME_ABANDONED), lost(3, 3, 10, third)});
        data().save();
        // Both rounds share one profile, so the wins are compared with their value before the
        // screen is made.
        int wins_before = profile().saga.wins;
        SagaScreen screen(data(), logic());
        EXPECT_TRUE(screen.over());
        EXPECT_FALSE(screen.won());
        EXPECT_TRUE(screen.end_shown());
        EXPECT_FALSE(screen.continue_shown());
        EXPECT_EQ(screen.perished(), (std::vector<int>{0, 2, 3}));
        EXPECT_EQ(screen.title(), "");
        // The run is closed: its save is gone and no saga win was counted.
        EXPECT_EQ(data().saved_saga, nullptr);
        EXPECT_EQ(profile().saga.wins, wins_before);
        // Once the saga is over, only on_end leaves the screen; continue and back are refused.
        EXPECT_FALSE(screen.on_continue());
        EXPECT_FALSE(screen.on_back());
        EXPECT_TRUE(screen.on_end());
        EXPECT_EQ(logic().screen(), "monthly");
    }
}

TEST_F(SagaFlowTest, six_settled_regions_with_landmarks_complete_the_saga_and_count_up_to_six) {
    std::vector<SettlementSummary> games;
    // Each region r is settled by clan r in 50 + r moons, with its landmark, so the checks below
    // can find region, clan and time from one number.
    for (int r = 0; r < 6; ++r) games.push_back(won(r, r, 50 + r, true));
    saga_with(GAME_TYPE_SAGA, games);
    data().saga->hagalaz = 2;
    data().save();
    SagaScreen screen(data(), logic());
    EXPECT_TRUE(screen.over());
    EXPECT_TRUE(screen.won());
    EXPECT_EQ(screen.title(), "T_UI_SAGA_COMPLETED");
    for (int r = 0; r < 6; ++r) {
        const auto& v = screen.regions()[static_cast<std::size_t>(r)];
        EXPECT_TRUE(v.highlighted && v.landmark);
        EXPECT_EQ(v.clan, r);
    }
    EXPECT_TRUE(screen.perished().empty());
    // progress_step() returns false once there is nothing left to show, so this plays all six
    // settlements before the score is read.
    while (screen.progress_step()) {
    }
    // 50 + 51 + ... + 55 = 315 moons: 26 winters and 3 moons.
    EXPECT_EQ(screen.score_line(), (SagaScoreLine{false, 6, {26, 3}}));
    EXPECT_EQ(sfx.played.size(), 6u);
    EXPECT_EQ(sfx.played.back(), "clan_5");
    EXPECT_EQ(profile().saga.wins, 1);
    // The profile takes over the level the saga was won at.
    EXPECT_EQ(profile().saga.hagalaz, 2);
    EXPECT_EQ(data().saved_saga, nullptr);
}

TEST_F(SagaFlowTest, saga_screen_back_keeps_the_saved_run) {
    saga_with(GAME_TYPE_SAGA, {won(1, 1)});
    data().save();
    SagaScreen screen(data(), logic());
    EXPECT_TRUE(screen.on_back());
    EXPECT_EQ(logic().screen(), "menu");
    // Back unloads the run from memory only; the saved copy remains, so the saga can be continued
    // from the menu.
    EXPECT_EQ(data().saga, nullptr);
    EXPECT_NE(data().saved_saga, nullptr);
}

TEST_F(SagaFlowTest, artifacts_screen_lists_the_saga_artifacts_and_leads_on_to_the_clans) {
    saga_with(GAME_TYPE_SAGA, {won(1, 1)});
    // Choosing a level above normal adds the one artifact this saga has.
    logic().modes().select_difficulty(3);
    ArtifactsScreen screen(data(), logic());
    ASSERT_EQ(screen.artifacts().size(), 1u);
    EXPECT_EQ(screen.artifacts()[0].name, "T_UI_HAGALAZ");
    EXPECT_TRUE(screen.on_continue());
    EXPECT_FALSE(screen.on_back());
    EXPECT_EQ(logic().screen(), "clan");
    // The first screen has been used up by on_continue, so the way back needs a screen of its own.
    ArtifactsScreen other(data(), logic());
    EXPECT_TRUE(other.on_back());
    EXPECT_EQ(logic().screen(), "saga");
}

}  // namespace
}  // namespace hx::testing_menus
