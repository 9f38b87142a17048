// Starting and resuming settlements in the four modes, their end with renown, achievements and
// summaries, the end of a saga, and the settlement-over overlay.
#include <gtest/gtest.h>

#include <functional>

#include "core/commands/mode_commands.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/hex.h"
#include "core/model/notation.h"
#include "core/rng.h"
#include "core/run/run_tap.h"
#include "core/screens/daily_screen.h"
#include "core/screens/saga_tally.h"
#include "modes_fixture.h"

namespace hx::testing_modes {
namespace {

// Two shortcuts for the tests. win() ends a running settlement through its overlay, while
// run_with_started_game() writes a run by hand and skips start_game, so no play is counted and no
// arrival event has to be closed.
struct Modes : ModesFixture {
    SettlementOverOverlay& over() { return session->settlement_over; }

    // Ends the running settlement with a win through its overlay, as the player does.
    void win() {
        // Completing opens the overlay, and accepting it pays the renown and files the summary, so
        // both calls are needed. A failed ASSERT here leaves this helper and not the calling test,
        // which then runs on.
        logic().modes().complete_settlement();
        ASSERT_TRUE(over().is_open());
        ASSERT_TRUE(over().accept());
    }
    // A run of the mode whose current settlement was started earlier and is still on the menu's stack.
    void run_with_started_game(int type, int hagalaz, int wins_before) {
        // The record is replaced, so this has to come before the level, the earlier wins and the
        // time text are written into it.
        data().create_saga(type);
        // Earlier wins get their loop index as both region and clan, so no two share either. They
        // go straight into the run's list and leave the profile's win count alone.
        saga().hagalaz = hagalaz;
        for (int i = 0; i < wins_before; ++i) saga().games.push_back(summary(GAME_WON, 20, false, i, i));
        if (type == GAME_TYPE_DAILY) saga().time_string = Util::get_day_string(clock);
        if (type == GAME_TYPE_GAUNTLET) saga().time_string = Util::get_week_string(clock);
        // Marks the record as running without a map behind it. The 30 turns are what the overlay
        // later reports as its score.
        game().started = true;
        game().turn = 30;
    }
};

// --- Renown ---

struct RenownCase {
    // One row of the award table: the run to build, then what the overlay must show for its next
    // win.
    const char* what;
    int type;
    int hagalaz;
    // Wins already in the run. The multipliers in the table fit 1 plus a half for each of them: 0
    // gives 1.0, 1 gives 1.5, 2 gives 2.0 and 5 gives 3.5.
    int wins_before;
    int renown;
    // Compared as the text the overlay shows, so the single decimal counts: "2.0" and not "2".
    const char* multiplier;
};

// The third win at level 2 pays 50, twice the 25 that a first win at that level pays in
// a_settlement_ends_once. The daily and the single run have no wins before, so their multiplier
// stays at 1.0.
TEST_F(Modes, renown_awards_follow_level_mode_and_wins_before) {
    const RenownCase cases[] = {
        {"saga, third win at level 2", GAME_TYPE_SAGA, 2, 2, 50, "2.0"},
        {"saga, sixth win at level 4", GAME_TYPE_SAGA, 4, 5, 192, "3.5"},
        {"daily", GAME_TYPE_DAILY, 0, 0, 25, "1.0"},
        {"single at level 1", GAME_TYPE_SINGLE, 1, 0, 15, "1.0"},
        {"gauntlet, second win", GAME_TYPE_GAUNTLET, 0, 1, 15, "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh session for the row, or the renown and win count of the row before would still
        // be in the profile.
        SetUp();
        hold_all_achievements();
        run_with_started_game(c.type, c.hagalaz, c.wins_before);
        logic().modes().complete_settlement();
        EXPECT_EQ(over().renown().amount, c.renown);
        EXPECT_EQ(over().multiplier_text(), c.multiplier);
        // The row with five wins before is the one whose settlement makes the sixth, which
        // completes the saga.
        EXPECT_EQ(over().saga_completed(), c.wins_before == 5);
        // Read after the overlay has opened and before it is accepted, so the difference also
        // shows that the renown is paid on accepting.
        int before = data().profile.renown;
        ASSERT_TRUE(over().accept());
        EXPECT_EQ(data().profile.renown - before, c.renown);
        // One win although some rows start with several in the run: the profile counts the
        // settlement that was just accepted.
        EXPECT_EQ(data().profile.settlement.wins, 1);
    }
}

// Tries to end the same settlement again at both stages: while its overlay stands open, and after
// it has been accepted.
TEST_F(Modes, a_settlement_ends_once) {
    hold_all_achievements();
    start_saga(2);
    close("event");
    // Lifts the hard pause, so that the pause checks further down see just what the overlay itself
    // sets.
    logic().clock().set_paused_hard(false);
    logic().modes().complete_settlement();
    // A second completion and a winter loss arrive while the overlay is open. Both must fall away,
    // or there would be a second overlay, a second game_won and a modal layer that no close takes
    // off again.
    logic().modes().complete_settlement();
    logic().winter()._handle_winter_loss();
    EXPECT_EQ(opened_with("settlement_over").size(), 1u);
    EXPECT_EQ(count("game_won"), 1);
    EXPECT_EQ(logic().modal_layers(), 1);
    EXPECT_TRUE(logic().clock().is_paused_time_only());
    // The overlay stops time alone. is_paused() does not count that kind of pause, so the two
    // answers differ here on purpose.
    EXPECT_FALSE(logic().clock().is_paused());

    int renown = data().profile.renown;
    ASSERT_TRUE(over().accept());
    // The second accept reports false and must pay nothing. The completion after it meets the
    // fresh record of the next settlement, which has not been started.
    EXPECT_FALSE(over().accept());
    logic().modes().complete_settlement();
    // A first win at level 2 pays 25 with a multiplier of 1.0; a second payment would make the
    // difference 50.
    EXPECT_EQ(data().profile.renown - renown, 25);
    EXPECT_EQ(saga().games.size(), 1u);
    EXPECT_EQ(opened_with("settlement_over").size(), 1u);
    EXPECT_EQ(logic().screen(), "saga");
}

TEST_F(Modes, settlement_over_mutes_the_music_and_sounds_the_result) {
    // Five wins before make this the saga's sixth, which is the case the saga_successful sound is
    // checked for.
    run_with_started_game(GAME_TYPE_SAGA, 0, 5);
    logic().modes().complete_settlement();
    // The whole list is compared, so a fade asked for between SetUp and this point would fail the
    // test as well.
    EXPECT_EQ(music.calls, (std::vector<std::string>{"mute"}));
    EXPECT_EQ(over().title_key(), "T_QUEST_COMPLETED");
    EXPECT_EQ(over().score(), 30);
    // Time moves on by 0.6 before the sounds are counted, so the test does not ask for the sound
    // in the same instant the overlay opens.
    logic().frame(0.6);
    EXPECT_EQ(std::count(sfx.played.begin(), sfx.played.end(), "saga_successful"), 1);
    over().accept();
    EXPECT_EQ(music.calls.back(), "unmute");
}

// --- Starting ---

TEST_F(Modes, start_game_counts_plays_seeds_and_waits_for_the_map_for_the_arrival) {
    // With no rank in any favour, the artifacts counted below are just those of the level and the
    // clan. The list needs an entry for each configured favour.
    data().profile.perks.assign(static_cast<std::size_t>(Config::perk_count), 0);
    logic().modes().start_saga();
    logic().modes().select_difficulty(1);
    game().clan = 2;
    game().region = 3;
    logic().modes().start_game();

    EXPECT_EQ(data().profile.saga.plays, 1);
    EXPECT_EQ(data().profile.settlement.plays, 1);
    // A saga settlement is seeded from the local time of day as text: local_seconds is 3600, which
    // reads 01:00:00. Challenges use the day or the week instead.
    EXPECT_EQ(game().rng.seed, static_cast<std::int64_t>(stable_hash(std::string("01:00:00"))));
    EXPECT_TRUE(game().started);
    EXPECT_EQ(game().artifacts.size(), 2u);
    EXPECT_EQ(game().artifacts.at_index(0).first, "T_UI_HAGALAZ");
    EXPECT_EQ(game().artifacts.at_index(1).first, Config::clans[2].name);
    EXPECT_EQ(game().currency, static_cast<int>(global("currency_at_start")));
    EXPECT_EQ(game().winter.max, 1);
    EXPECT_NE(data().saved_saga, nullptr);
    // start_game leaves the clock in a hard pause with the game screen up and the world made. The
    // arrival event must wait, as the map has not yet been declared ready.
    EXPECT_TRUE(logic().clock().is_paused_hard());
    EXPECT_EQ(logic().screen(), "game");
    EXPECT_FALSE(game().world.empty());
    EXPECT_TRUE(opened_with("event").empty());

    // The first frame declares the map ready: the game counts as running and the event for region
    // 3 opens, under the name arrival_3. The second frame must not open it again.
    logic().frame(0);
    EXPECT_EQ(opened_with("event"), (std::vector<Json>{Json::array({"event", "arrival_3"})}));
    EXPECT_TRUE(logic().clock().is_in_game());
    logic().frame(0);
    EXPECT_EQ(opened_with("event").size(), 1u);

    // A second settlement of the saga is no new saga play.
    close("event");
    win();
    // The win put a fresh record in place of the old one, so clan and region have to be chosen
    // again before the next start.
    game().clan = 3;
    game().region = 1;
    logic().modes().start_game();
    EXPECT_EQ(data().profile.saga.plays, 1);
    EXPECT_EQ(data().profile.settlement.plays, 2);
}

// The level's artifact keeps one key at all levels and changes its name. Code that looks it up
// must go by the key, as level 0 bears the name for normal.
TEST_F(Modes, level_zero_artifact_is_normal_under_the_hagalaz_key) {
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    const Artifact* a = saga().artifacts.find("T_UI_HAGALAZ");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "T_UI_DIFFICULTY_NORMAL");
    EXPECT_EQ(a->type, FX_TYPE_SAGA);
    EXPECT_EQ(saga().hagalaz, 0);
    // Choosing a level again replaces the artifact under its key, so the count stays at 1 and no
    // effect of the former level is left beside the new one.
    logic().modes().select_difficulty(3);
    EXPECT_EQ(saga().artifacts.size(), 1u);
    EXPECT_EQ(saga().artifacts.find("T_UI_HAGALAZ")->name, "T_UI_HAGALAZ");
    EXPECT_EQ(logic().screen(), "clan");
    // A level out of range is ignored, and the 3 chosen before stands.
    logic().modes().select_difficulty(9);
    EXPECT_EQ(saga().hagalaz, 3);
}

// Every favour bought to its last rank reaches a new saga settlement: each one's rule value stands
// above a settlement without favours by its ranks times its amount per rank.
TEST_F(Modes, every_favour_at_its_last_rank_reaches_a_new_settlement) {
    // Starts one saga settlement in a fresh session and reads the first global that each favour
    // changes, in the order of Config::perks. Each favour therefore needs at least one global
    // effect.
    auto settlement_globals = [this](bool with_favours) {
        SetUp();
        data().profile.perks.assign(static_cast<std::size_t>(Config::perk_count), 0);
        if (with_favours)
            for (std::size_t i = 0; i < Config::perks.size(); ++i)
                data().profile.perks[i] = Config::perks[i].ranks;
        start_saga();
        std::vector<double> values;
        for (const Perk& p : Config::perks) values.push_back(global(p.effects.globals()->at_index(0).first));
        return values;
    };
    const std::vector<double> plain = settlement_globals(false);
    // Both settlements have the same level, clan and region, so what those add to a global cancels
    // out in the difference and the favours' share remains.
    const std::vector<double> favoured = settlement_globals(true);
    for (std::size_t i = 0; i < Config::perks.size(); ++i) {
        const Perk& p = Config::perks[i];
        const double per_rank = p.effects.globals()->at_index(0).second;
        // Works as long as no two favours change the same first global, since the difference would
        // then hold the amounts of both. The tolerance takes up the rounding of the sums.
        EXPECT_NEAR(favoured[i] - plain[i], per_rank * p.ranks, 1e-9) << p.name;
    }
}

// The run of a daily records the player's requests; a session made beside it (a test's, a restart's)
// takes the recorder while it stands, and sessions may go in any order without the recorder pointing
// at one that is gone.
TEST_F(Modes, the_run_recorder_follows_the_latest_session_still_standing) {
    // Player requests go through submit with this scope, which ties the command to this session's
    // data, logic and clock.
    ModeScope scope{data(), logic(), clock};
    const DailyDraw draw = daily_draw(Util::get_day_string(clock));
    // The command carries the clan, region and set-up drawn for today. A false result means it was
    // taken, and the recording that follows shows it.
    ASSERT_FALSE(submit(scope, StartDailyCommand{draw.clan, draw.region, draw.setup}));
    ASSERT_NE(data().recording(), nullptr);
    const Json pause{{"op", "pause"}, {"hard", true}};
    auto recorded = [this] { return data().recording()->commands.size(); };
    const std::size_t at_start = recorded();
    {
        Session beside(std::make_unique<MemoryStorage>(), clock);
        EXPECT_FALSE(run_tap::listening()) << "the newer session records nothing";
        // Declared after the newer session, so it ends before that session does. The request must
        // reach neither recording: the newer session has none and the older one is not listening.
        run_tap::Request request(&pause);
    }
    EXPECT_EQ(recorded(), at_start);
    // With the newer session gone the recorder is back at the daily's, and the same request now
    // adds exactly one command.
    ASSERT_TRUE(run_tap::listening());
    { run_tap::Request request(&pause); }
    ASSERT_EQ(recorded(), at_start + 1);
    EXPECT_EQ(data().recording()->commands.back().op, pause);

    // The daily's session goes while a newer one stands; when that one goes too, nobody listens.
    auto newer = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
    // The connections and the leaderboard client hang on the session's logic, so they are let go
    // before the session is destroyed.
    tap.disconnect();
    opened_tap.disconnect();
    logic_backend_reset();
    // The older session goes first, against the order in which they were made. When the newer one
    // follows, the recorder must not fall back to the older one, which no longer exists.
    session.reset();
    newer.reset();
    EXPECT_FALSE(run_tap::listening());
    { run_tap::Request request(&pause); }
    // logic() and data() go through the session, which is empty at this point, so the fixture is
    // given a whole one again.
    SetUp();
}

// Follows one global, the first that the first favour changes, through all four modes with three
// ranks held.
TEST_F(Modes, perks_apply_only_in_saga_and_single) {
    const Perk& perk = Config::perks[0];
    const auto& [key, per_rank] = perk.effects.globals()->at_index(0);
    struct Case {
        int type;
        bool with_perks;
    };
    for (Case c : {Case{GAME_TYPE_SAGA, true}, Case{GAME_TYPE_SINGLE, true}, Case{GAME_TYPE_DAILY, false},
                   Case{GAME_TYPE_GAUNTLET, false}}) {
        SetUp();
        data().profile.perks.assign(static_cast<std::size_t>(Config::perk_count), 0);
        data().profile.perks[0] = 3;
        // The start value only gives the variable something to hold; the loop puts in the plain
        // value of the global in question.
        double plain = Config::globals[0].value;
        for (const auto& g : Config::globals)
            if (g.key == key) plain = g.value;
        if (c.type == GAME_TYPE_SAGA) start_saga();
        if (c.type == GAME_TYPE_SINGLE) start_single();
        // The third argument picks the set-up in Config::daily, and set-up 2 may change the same
        // global, so its share is added to the expected value below.
        if (c.type == GAME_TYPE_DAILY) logic().modes().start_daily(0, 0, 2);
        if (c.type == GAME_TYPE_GAUNTLET) {
            create_gauntlet();
            logic().modes().start_gauntlet(QUEST_HOUSES, 0, 0);
        }
        ASSERT_NE(data().game(), nullptr);
        double daily_part = 0;
        if (c.type == GAME_TYPE_DAILY)
            if (const double* d = Config::daily[2].effects->globals()->find(key)) daily_part = *d;
        // All four runs are started with clan 0, so its share belongs in the sum whatever the
        // mode.
        double clan_part = 0;
        if (const double* d = Config::clans[0].effects.globals()->find(key)) clan_part = *d;
        double expected = plain + daily_part + clan_part + (c.with_perks ? per_rank * 3 : 0);
        EXPECT_EQ(global(key), expected) << c.type;
    }
}

TEST_F(Modes, challenge_seeds_are_the_same_for_everyone) {
    // start_daily takes the clan before the region, while start_gauntlet takes the quest first and
    // the clan last. The checks on clan 1 and clan 4 hold the two orders apart.
    logic().modes().start_daily(1, 2, 3);
    EXPECT_EQ(saga().time_string, Util::get_day_string(clock));
    // The seed comes from the day's text and not from the local time, so two players who start at
    // different hours get the same settlement.
    EXPECT_EQ(game().rng.seed, static_cast<std::int64_t>(stable_hash(Util::get_day_string(clock))));
    EXPECT_EQ(game().clan, 1);
    EXPECT_EQ(game().region, 2);
    EXPECT_NE(game().artifacts.find(std::string(Config::daily_artifact_name)), nullptr);

    SetUp();
    create_gauntlet();
    data().profile.gauntlet.attempts = {0, 0};
    saga().games.push_back(summary(GAME_WON));
    logic().modes().start_gauntlet(QUEST_SEA, 1, 4);
    std::string week = Util::get_week_string(clock);
    // The seed text is the week and two numbers. With one win in the run and two attempts behind
    // it, the week is followed by -1-2.
    EXPECT_EQ(game().rng.seed, static_cast<std::int64_t>(stable_hash(week + "-1-2")));
    EXPECT_EQ(game().quest, QUEST_SEA);
    EXPECT_EQ(game().clan, 4);
}

// The arguments are checked before a run is made: a clan or a set-up of 99 leaves no half-built
// saga behind.
TEST_F(Modes, bad_starts_change_nothing) {
    logic().modes().start_daily(99, 0, 0);
    logic().modes().start_daily(0, 0, 99);
    EXPECT_EQ(data().saga, nullptr);
    logic().modes().start_gauntlet(QUEST_SEA, 0, 0);  // no gauntlet run
    EXPECT_EQ(data().saga, nullptr);
    // No run is loaded, so there is no record to start and the player stays on the menu.
    logic().modes().start_game();
    EXPECT_EQ(logic().screen(), "menu");
}

// --- Resuming ---

TEST_F(Modes, continue_recounts_busy_workers_and_keeps_production) {
    start_single();
    close("event");
    // A figure unlike what this bare settlement would produce, so it shows whether continuing
    // works the production out anew.
    game().currency_gain = 42;
    auto status_at = [&](const Cube& c, int type) {
        // The tiles are written straight into the world, past the actions that count workers. The
        // right counts can then come only from the recount on continuing.
        TileRecord& t = game().world.set(c, TileRecord{});
        t.state = STATE_BUILDABLE;
        t.status.push_back(StatusEntry{.type = type, .time_total = 100, .time_left = 50});
    };
    // Building and razing each hold a builder, which makes two, and exploring holds one explorer.
    // Burning holds nobody and is there to show that it is not counted.
    status_at(Cube{5, -5, 0}, STATUS_BUILDING);
    status_at(Cube{6, -6, 0}, STATUS_RAZING);
    status_at(Cube{7, -7, 0}, STATUS_EXPLORING);
    status_at(Cube{8, -8, 0}, STATUS_BURNING);
    // Moves the generator on, so that the saved state is not simply the one that the seed gives.
    data().rng.next();
    data().save();
    std::int64_t state = data().rng.get_state();
    logic().modes().save_and_quit();
    EXPECT_EQ(data().saga, nullptr);
    EXPECT_EQ(logic().screen(), "menu");
    opened.clear();

    // Spoils the generator's state while no run is loaded. The match below then shows that
    // continuing restores it from the save.
    data().rng.seed(12345);
    logic().modes().continue_game(GAME_TYPE_SINGLE);
    EXPECT_EQ(logic().screen(), "game");
    EXPECT_EQ(logic().busy_builders(), 2);
    EXPECT_EQ(logic().busy_explorers(), 1);
    EXPECT_EQ(game().currency_gain, 42);
    EXPECT_EQ(data().rng.get_state(), state);
    EXPECT_TRUE(logic().clock().is_paused_hard());
    logic().frame(0);
    // A continued settlement has had its arrival, so the first frame lets the game run without
    // opening the event again.
    EXPECT_TRUE(opened_with("event").empty());
    EXPECT_TRUE(logic().clock().is_in_game());
}

TEST_F(Modes, a_run_left_over_the_winters_panel_shows_the_same_toll_again_when_continued) {
    start_saga(0, 0, 0);
    close("event");
    // Time has to run for the frames below to carry the settlement to its toll.
    logic().clock().set_paused_hard(false);
    game().currency = 40;
    // A moon a frame, through the year to the toll.
    for (int i = 0; i < 20 && router().top() == nullptr; ++i)
        logic().frame(Config::time_per_turn / logic().clock().speed());
    // The loop ends when an overlay opens or after 20 frames. This tells the two apart, so a toll
    // that fails to come stops the test here.
    ASSERT_EQ(overlay_keys(), (std::vector<std::string>{"winter"}));
    ASSERT_EQ(game().turn, 12);
    // Taken before leaving, to compare with what the continued run shows. A toll rolled again
    // would most likely differ and would let a player leave to get a better one.
    const double toll = game().winter.lost;
    const double heart = game().currency;
    logic().modes().save_and_quit();

    opened.clear();
    logic().modes().continue_game(GAME_TYPE_SAGA);
    logic().frame(0);  // the map is shown
    EXPECT_EQ(opened_with("winter").size(), 1u);
    ASSERT_TRUE(session->winter_overlay.is_open());
    EXPECT_EQ(logic().modal_layers(), 1);
    EXPECT_EQ(game().winter.lost, toll) << "the toll rolled before the save, not a new one";
    // The panel is taken through its steps in order: its entry ends, the toll is rolled, the
    // player continues. The heart is paid at the last step, and the season turns to summer with
    // it.
    session->winter_overlay.entry_finished();
    ASSERT_TRUE(session->winter_overlay.roll());
    EXPECT_EQ(session->winter_overlay.toll_figure(), static_cast<int>(toll));
    ASSERT_TRUE(session->winter_overlay.continue_());
    EXPECT_EQ(game().currency, heart - toll);
    EXPECT_EQ(game().season, SUMMER);

    // Left again in the new year's summer: nothing to show.
    logic().modes().save_and_quit();
    opened.clear();
    logic().modes().continue_game(GAME_TYPE_SAGA);
    logic().frame(0);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(overlay_keys().empty());
}

TEST_F(Modes, continue_without_a_running_settlement_goes_to_the_choice_screens) {
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    data().save();
    // Drops the loaded run, so that continuing has to bring it back from the save.
    data().unload();
    logic().modes().continue_game(GAME_TYPE_SAGA);
    EXPECT_EQ(logic().screen(), "clan");
    // With no settlement running, an empty saga leads to the clan choice and one with a summary to
    // the saga screen. The summary is not saved here, yet continuing goes by it.
    saga().games.push_back(summary(GAME_LOST));
    logic().modes().continue_game(GAME_TYPE_SAGA);
    EXPECT_EQ(logic().screen(), "saga");

    create_gauntlet();
    data().save();
    logic().modes().continue_game(GAME_TYPE_GAUNTLET);
    EXPECT_EQ(logic().screen(), "gauntlet_select");
}

// --- Ending, by mode ---

TEST_F(Modes, saga_settlement_end_appends_its_summary_and_starts_a_fresh_record) {
    hold_all_achievements();
    // Clan 4 and region 2 differ, so a summary that swapped the two would be noticed.
    start_saga(0, 4, 2);
    close("event");
    game().turn = 77;
    game().landmark.found = true;
    game().quest_progress = 3;
    win();
    ASSERT_EQ(saga().games.size(), 1u);
    const SettlementSummary& s = saga().games[0];
    EXPECT_EQ(s.result, GAME_WON);
    EXPECT_EQ(s.region, 2);
    EXPECT_EQ(s.clan, 4);
    EXPECT_EQ(s.turn, 77);
    EXPECT_TRUE(s.landmark);
    // The record that ended has been replaced by an unstarted one at turn 0, so the figures are
    // read from the summary and no longer from game().
    EXPECT_FALSE(game().started);
    EXPECT_EQ(game().turn, 0);
    EXPECT_EQ(logic().screen(), "saga");
    EXPECT_FALSE(logic().clock().is_in_game());
    // The saved copy already holds the summary, so leaving from the saga screen does not lose the
    // win.
    ASSERT_NE(data().saved_saga, nullptr);
    EXPECT_EQ(data().saved_saga->games.size(), 1u);
}

TEST_F(Modes, a_won_saga_settlement_shows_every_notice_over_the_saga_screen_and_leaves_nothing_running) {
    start_saga(0, 0, 0);
    close("event");
    // An exploration under way and a tile selected when the quest completes.
    ASSERT_NE(session->game_screen.tile_actions(), nullptr);
    // Gives the settlement a busy explorer and a selected tile, both of which have to be gone once
    // the overlay is accepted.
    session->game_screen.tile_actions()->explore(Hex::neighbor(Cube{}, 0));
    logic().tile_select(Cube{});
    ASSERT_EQ(logic().busy_explorers(), 1);
    logic().modes().complete_settlement();
    ASSERT_TRUE(logic().clock().is_paused_time_only());
    // Cleared so that the notices gathered below are just those asked for on accepting.
    opened.clear();
    ASSERT_TRUE(over().accept());

    std::vector<Json> asked;
    for (const auto& o : opened)
        if (o[0] == "unlock_clan" || o[0] == "unlock_achievement") asked.push_back(o);
    // The first win unlocks two clans and earns at least the first win's achievement.
    ASSERT_GE(opened_with("unlock_clan").size(), 2u);
    // Two clans and one achievement at the least. Fewer would leave the order of the notices
    // hardly tested.
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(logic().screen(), "saga");
    EXPECT_FALSE(logic().clock().is_in_game());
    EXPECT_FALSE(logic().clock().is_paused_time_only());
    EXPECT_FALSE(logic().clock().is_paused_hard());
    EXPECT_EQ(logic().busy_explorers(), 0);
    EXPECT_EQ(logic().busy_builders(), 0);
    EXPECT_FALSE(logic().selected_tile().has_value());

    // Drops the signals sent while the notices were asked for, so that the layer changes counted
    // below come from closing them.
    log.clear();
    std::vector<Json> shown;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Each notice asked for holds a modal layer from the start, though a single one is on
        // display and the rest wait. With three notices the layers read 3, 2 and 1 before the
        // closes.
        EXPECT_EQ(logic().modal_layers(), static_cast<int>(asked.size() - i));
        ASSERT_EQ(overlay_keys().size(), 1u) << i;
        shown.push_back(Router::describe(*router().top()));
        // Closing the notice on display brings up the next one, so the count of overlays is 1
        // again on the following round.
        ASSERT_TRUE(router().close_top());
    }
    EXPECT_EQ(shown, asked);
    EXPECT_TRUE(overlay_keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_FALSE(logic().clock().is_paused());
    // Only the last notice's close lowers the count to 0.
    std::vector<Json> layers;
    for (const auto& e : log)
        if (e[0] == "layers_changed") layers.push_back(e);
    EXPECT_EQ(layers, (std::vector<Json>{Json::array({"layers_changed", 0})}));
}

// Leaves the same busy settlement in four ways and expects the same rest after each; the screen
// reached is what differs.
TEST_F(Modes, every_way_out_of_a_settlement_puts_its_workers_pauses_and_selection_to_rest) {
    struct Case {
        const char* what;
        std::function<void(Logic&)> leave;
        const char* screen;
    };
    const std::vector<Case> cases = {
        {"save and quit", [](Logic& l) { l.modes().save_and_quit(); }, "menu"},
        {"abandoned in the saga", [](Logic& l) { l.modes().end_game(GAME_ABANDONED); }, "saga"},
        {"lost", [](Logic& l) { l.modes().end_game(GAME_LOST); }, "saga"},
        {"abandoned run",
         [](Logic& l) {
             // This way out takes two calls: the run is abandoned, and the caller then changes the
             // screen.
             l.modes().abandon(GAME_TYPE_SAGA);
             l.change_screen("menu", PAGE_NONE);
         },
         "menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        start_saga(0, 0, 0);
        close("event");
        TileActions* actions = session->game_screen.tile_actions();
        ASSERT_NE(actions, nullptr);
        actions->explore(Hex::neighbor(Cube{}, 0));
        actions->explore(Hex::neighbor(Cube{}, 1));
        // A hard pause, a selection and two explorers are all set on purpose. What is not set
        // before leaving could not be seen to be cleared.
        logic().clock().set_paused_hard(true);
        logic().tile_select(Cube{});
        ASSERT_EQ(logic().busy_explorers(), 2);
        c.leave(logic());
        EXPECT_EQ(logic().screen(), c.screen);
        EXPECT_FALSE(logic().clock().is_in_game());
        EXPECT_FALSE(logic().clock().is_paused_hard());
        EXPECT_FALSE(logic().clock().is_paused_time_only());
        EXPECT_EQ(logic().busy_explorers(), 0);
        EXPECT_EQ(logic().busy_builders(), 0);
        EXPECT_FALSE(logic().selected_tile().has_value());
    }
}

TEST_F(Modes, abandoned_saga_settlements_count_as_failed) {
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    // The saga is not over at 0, 1 or 2 failed settlements and is over at 3. An abandoned
    // settlement weighs as much as a lost one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ModeSystem::saga_is_over(saga()));
        start(i, i);
        close("event");
        logic().modes().end_game(GAME_ABANDONED);
        EXPECT_EQ(saga().games.back().result, GAME_ABANDONED);
    }
    EXPECT_TRUE(ModeSystem::saga_is_over(saga()));
    EXPECT_EQ(data().profile.settlement.wins, 0);
    // The end clears the run from memory, from the saved copy and from storage, so it cannot be
    // continued. No saga win is counted.
    logic().modes().end_saga();
    EXPECT_EQ(data().profile.saga.wins, 0);
    EXPECT_EQ(data().saved_saga, nullptr);
    EXPECT_EQ(data().saga, nullptr);
    EXPECT_FALSE(storage->read(Data::file_of(GAME_TYPE_SAGA)).has_value());
}

TEST_F(Modes, won_saga_sums_every_settlement_and_submits_the_total) {
    data().create_saga(GAME_TYPE_SAGA);
    saga().hagalaz = 4;
    int total = 0;
    // The six wins settle the six regions, each finding its landmark; the failures were in two of them.
    const int regions[] = {0, 1, 2, 2, 3, 5, 4, 5};
    for (int i = 0; i < 8; ++i) {
        // Games 2 and 5 are the failures, in regions 2 and 5, which are won later at games 3 and
        // 7. That makes six wins and two failures, short of the three that end a saga.
        bool won = i != 2 && i != 5;
        saga().games.push_back(summary(won ? GAME_WON : GAME_LOST, 50 + i, won, regions[i], i));
        // The failures are added too: eight games of 50 to 57 turns make 428, which is both the
        // best score and the score sent.
        total += 50 + i;
    }
    // Puts a saved copy in place, so that its absence after the end means it was removed.
    data().save();
    // A lower level from an earlier win, which the win at level 4 has to raise.
    data().profile.saga.hagalaz = 1;
    logic().modes().end_saga();

    EXPECT_EQ(data().profile.saga.wins, 1);
    EXPECT_EQ(data().profile.saga.hagalaz, 4);
    EXPECT_EQ(data().profile.saga.highscore, total);
    auto& held = data().profile.achievements;
    for (const char* key : {"T_ACHIEVEMENT_3", "T_ACHIEVEMENT_13", "T_ACHIEVEMENT_15", "T_ACHIEVEMENT_14"})
        EXPECT_NE(std::find(held.begin(), held.end(), key), held.end()) << key;
    ASSERT_EQ(transport.sent.size(), 1u);
    Json body = Json::parse(transport.sent[0].request.body);
    EXPECT_EQ(body["score"], total);
    EXPECT_EQ(body["hagalaz"], 4);
    EXPECT_EQ(data().saved_saga, nullptr);
}

TEST_F(Modes, slow_saga_earns_no_speed_achievement_and_keeps_the_quicker_best) {
    data().create_saga(GAME_TYPE_SAGA);
    // Six wins of 100 turns make 600. The first has no landmark, so five regions have one and
    // T_ACHIEVEMENT_14 stays out of reach.
    for (int i = 0; i < 6; ++i) saga().games.push_back(summary(GAME_WON, 100, i != 0, i, i));
    // Fewer turns are better, so the best of 300 must survive the new total of 600.
    data().profile.saga.highscore = 300;
    logic().modes().end_saga();
    auto& held = data().profile.achievements;
    EXPECT_EQ(std::find(held.begin(), held.end(), "T_ACHIEVEMENT_13"), held.end());
    EXPECT_EQ(std::find(held.begin(), held.end(), "T_ACHIEVEMENT_14"), held.end());
    EXPECT_EQ(std::find(held.begin(), held.end(), "T_ACHIEVEMENT_15"), held.end());
    EXPECT_EQ(data().profile.saga.highscore, 300);
}

TEST_F(Modes, the_landmarks_achievement_counts_regions_whose_landmark_was_found) {
    struct Case {
        const char* what;
        std::vector<SettlementSummary> games;
        // Regions expected to count, which is not the number of finds: the second row has seven
        // finds in six regions.
        int regions;
    };
    // Takes the games that came before and adds a win with its landmark in each of the six
    // regions.
    auto six_won = [&](std::vector<SettlementSummary> before) {
        for (int r = 0; r < 6; ++r) before.push_back(summary(GAME_WON, 20, true, r, r));
        return before;
    };
    const std::vector<Case> cases = {
        {"six regions, one find each", six_won({}), 6},
        {"a region found again after a failed settlement there",
         six_won({summary(GAME_LOST, 20, true, 2, 7)}), 6},
        {"six finds in five regions",
         {summary(GAME_LOST, 20, true, 0, 6), summary(GAME_WON, 20, true, 0, 0),
          summary(GAME_WON, 20, true, 1, 1), summary(GAME_WON, 20, true, 2, 2),
          summary(GAME_WON, 20, true, 3, 3), summary(GAME_WON, 20, true, 4, 4),
          summary(GAME_WON, 20, false, 5, 5)},
         5},
        {"a damaged region counts for none",
         {summary(GAME_LOST, 20, true, 9, 6), summary(GAME_WON, 20, true, 0, 0),
          summary(GAME_WON, 20, true, 1, 1), summary(GAME_WON, 20, true, 2, 2),
          summary(GAME_WON, 20, true, 3, 3), summary(GAME_WON, 20, true, 4, 4),
          summary(GAME_WON, 20, false, 5, 5)},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        data().create_saga(GAME_TYPE_SAGA);
        saga().games = c.games;
        // The tally is read first, because ending the saga lets go of the run it is made from.
        EXPECT_EQ(tally_saga(&saga()).landmarks, c.regions);
        logic().modes().end_saga();
        const auto& held = data().profile.achievements;
        // The achievement must be held at six regions and missing at five, so a check that counted
        // finds would fail on the third row.
        EXPECT_EQ(std::find(held.begin(), held.end(), "T_ACHIEVEMENT_14") != held.end(), c.regions == 6);
    }
}

TEST_F(Modes, clan_unlocks_show_only_in_sagas) {
    // Takes the win count from the clans that ask for one; if several do, the last in the list
    // decides.
    int needed = 0;
    for (const auto& clan : Config::clans)
        if (clan.requirements && clan.requirements->settlement_wins)
            needed = *clan.requirements->settlement_wins;
    ASSERT_GT(needed, 0);
    for (int type : {GAME_TYPE_SINGLE, GAME_TYPE_DAILY, GAME_TYPE_GAUNTLET, GAME_TYPE_SAGA}) {
        SetUp();
        hold_all_achievements();
        // One win short, so the win accepted below reaches the clan's requirement in all four
        // modes. The notice must still appear in the saga alone.
        data().profile.settlement.wins = needed - 1;
        run_with_started_game(type, 0, 0);
        logic().modes().complete_settlement();
        over().accept();
        EXPECT_EQ(!opened_with("unlock_clan").empty(), type == GAME_TYPE_SAGA) << type;
    }
}

TEST_F(Modes, single_win_earns_achievements_and_ends_the_run) {
    start_single();
    close("event");
    game().turn = 50;
    // Two different buildings, no pause used, no mastery taken and 50 turns: together these meet
    // the conditions of several achievements in one win.
    game().buildings = {"house", "fisherman"};
    game().used_pause = false;
    game().masteries = {-1, -1, -1, -1, -1};
    win();
    // Compared as a whole list, so the order in which the achievements are given counts as well,
    // with 18 before 17.
    std::vector<std::string> expected{"T_ACHIEVEMENT_1", "T_ACHIEVEMENT_4", "T_ACHIEVEMENT_5",
                                      "T_ACHIEVEMENT_18", "T_ACHIEVEMENT_17"};
    EXPECT_EQ(data().profile.achievements, expected);
    // 10 for a win at level 0 and 25 for each of the five achievements, 135 in all.
    EXPECT_EQ(data().profile.renown, 10 + 25 * 5);
    // A single run holds one settlement, so its win ends the run and takes away both the saved
    // copy and the file.
    EXPECT_EQ(data().saved_single, nullptr);
    EXPECT_FALSE(storage->read(Data::file_of(GAME_TYPE_SINGLE)).has_value());
    EXPECT_EQ(logic().screen(), "menu");
}

TEST_F(Modes, settlement_achievements_follow_their_conditions) {
    data().create_saga(GAME_TYPE_SINGLE);
    game().turn = 300;
    game().used_pause = true;
    game().buildings = {"house", "house"};
    game().stats.uniques_explored = 25;
    game().masteries = {0, -1, -1, -1, -1};
    // Called directly on a record filled in by hand, so no overlay and no renown for a win come
    // into it. The slow, paused settlement with a repeated building must miss those the quick one
    // earned, save for the first.
    logic().modes()._unlock_settlement_achievements();
    EXPECT_EQ(data().profile.achievements,
              (std::vector<std::string>{"T_ACHIEVEMENT_1", "T_ACHIEVEMENT_19", "T_ACHIEVEMENT_8"}));
}

TEST_F(Modes, daily_result_is_recorded_and_submitted_once_a_day) {
    hold_all_achievements();
    logic().modes().start_daily(0, 0, 0);
    logic().frame(0);
    close("event");
    game().turn = 44;
    win();
    EXPECT_EQ(data().profile.daily.time, Util::get_day_string(clock));
    // The score is kept as text, the turn of the win as digits. A lost daily puts a dash there
    // instead.
    EXPECT_EQ(data().profile.daily.score, "44");
    EXPECT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(logic().screen(), "daily");
    EXPECT_EQ(data().saved_daily, nullptr);

    // Played again the same day: nothing is sent and the first result stays.
    logic().modes().start_daily(0, 0, 0);
    logic().frame(0);
    close("event");
    game().turn = 12;
    win();
    // The day's first result is final, even though 12 turns would beat 44. The renown is not held
    // back: two wins at 25 make 50.
    EXPECT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(data().profile.daily.score, "44");
    EXPECT_EQ(data().profile.renown, 50);
}

TEST_F(Modes, daily_result_is_kept_without_a_leaderboard) {
    // Without a client nothing can be sent, but the day's result still has to reach the profile.
    logic().backend = nullptr;
    logic().modes().start_daily(0, 0, 0);
    logic().winter()._handle_winter_loss();
    over().accept();
    EXPECT_EQ(data().profile.daily.time, Util::get_day_string(clock));
    EXPECT_EQ(data().profile.daily.score, "\u2013");
}

// The wins at turns 10, 20 and 30 add up to one attempt of 60. Two wins lead back to the quest
// choice, and the third closes the run.
TEST_F(Modes, gauntlet_attempt_of_three_wins_and_a_lost_one) {
    hold_all_achievements();
    create_gauntlet();
    const int quests[] = {QUEST_FISHERMAN, QUEST_SEA, QUEST_HOUSES};
    for (int i = 0; i < 3; ++i) {
        logic().modes().start_gauntlet(quests[i], i, i);
        logic().frame(0);
        close("event");
        game().turn = 10 * (i + 1);
        win();
        if (i < 2) {
            EXPECT_EQ(logic().screen(), "gauntlet_select");
            // Between two quests the run has no current settlement, so game() must not be used
            // until start_gauntlet has made one.
            EXPECT_FALSE(saga().game.has_value());
            ASSERT_NE(data().saved_gauntlet, nullptr);
            EXPECT_EQ(data().saved_gauntlet->games.size(), static_cast<std::size_t>(i + 1));
        }
    }
    EXPECT_EQ(data().profile.gauntlet.attempts, (std::vector<int>{60}));
    EXPECT_EQ(logic().screen(), "gauntlet");
    EXPECT_EQ(data().saved_gauntlet, nullptr);
    // Renown 10, 15, 20.
    EXPECT_EQ(data().profile.renown, 45);
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(Json::parse(transport.sent[0].request.body)["score"], 60);

    // The finished attempt took its run with it, so the next attempt needs a new one.
    create_gauntlet();
    logic().modes().start_gauntlet(QUEST_SEA, 1, 1);
    logic().winter()._handle_winter_loss();
    over().accept();
    // One loss ends the attempt at once and is entered as 0. It is sent as well, which makes the
    // second request.
    EXPECT_EQ(data().profile.gauntlet.attempts, (std::vector<int>{60, 0}));
    EXPECT_EQ(transport.sent.size(), 2u);
    EXPECT_EQ(logic().screen(), "gauntlet");
}

TEST_F(Modes, abandon_deletes_the_run) {
    start_single();
    close("event");
    // Abandoning goes straight to the end of the run without the settlement-over overlay; memory,
    // saved copy and file are all gone afterwards.
    logic().modes().abandon(GAME_TYPE_SINGLE);
    EXPECT_FALSE(logic().clock().is_in_game());
    EXPECT_EQ(data().saved_single, nullptr);
    EXPECT_EQ(data().saga, nullptr);
    EXPECT_FALSE(storage->read(Data::file_of(GAME_TYPE_SINGLE)).has_value());
}

}  // namespace
}  // namespace hx::testing_modes
