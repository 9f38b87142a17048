/*
 * Drives the settlement clock and the request methods of `Logic` on in-memory storage and a fixed
 * clock, and checks time, pauses and the order of signals. A single tap writes each emitted signal
 * to `log`, and the replaced rule hooks add their own "hook:" entries there, so one list shows the
 * order across both. Play begins in three steps: game start, which sets the hard pause, then map
 * ready, then release of that pause. `start_running` does all three and clears the log; tests that
 * skip it meet a clock that is not in play. The last part emits the signals by hand and compares
 * them with the published list of names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/data.h"
#include "core/io/storage.h"
#include "core/logic/logic.h"
#include "core/platform.h"
#include "core/settings.h"

namespace hx {
namespace {

using Json = Logic::Json;

// A settlement on screen with an open game record, every signal written to `log` as [name, args...].
// The rule hooks are replaced by recorders so the clock is seen on its own.
struct LogicClock : ::testing::Test {
    // Members are built in the order of declaration, and the later ones are constructed from the
    // earlier: settings from storage, platform and applier, data from storage, platform and clock,
    // logic from data, settings and clock.
    MemoryStorage storage;
    NullPlatform platform;
    NullSettingsApplier applier;
    FixedClock clock;
    Settings settings{storage, platform, applier, [] { return std::string("en"); }};
    Data data{storage, platform, clock};
    Logic logic{data, settings, clock};
    std::vector<Json> log;
    // Declared last and so destroyed first, while `logic` and `log`, which its callback uses,
    // still exist.
    Connection tap;

    void SetUp() override {
        clock.unix = 1767096000.0;
        clock.local_seconds = 3600;
        tap = logic.signal_emitted.connect([this](std::string_view name, const Json& args) {
            // The arguments are appended flat after the name, so a layer change to 1 becomes
            // ["layers_changed", 1] and a signal without arguments is a one-element array.
            Json entry = Json::array({std::string(name)});
            for (const auto& a : args) entry.push_back(a);
            log.push_back(entry);
        });
        // The recorder does none of the work of ending a turn, so a test can count ended moons
        // without the rules changing the game underneath.
        logic.clock().rule_hooks().end_turn = [this] { log.push_back(Json::array({"hook:end_turn"})); };
        logic.clock().rule_hooks().calculate_currency_gain = [this] {
            log.push_back(Json::array({"hook:calculate"}));
        };
        logic.clock().rule_hooks().recount_vacant = [this] { log.push_back(Json::array({"hook:vacant"})); };
        logic.clock().rule_hooks().quest_on_tile_explore = [this](const Cube& c) {
            log.push_back(Json::array({"hook:quest", Json::array({c.x, c.y, c.z})}));
        };
        logic.clock().rule_hooks().resolve_tile_discovery = [this](const Cube& c) {
            log.push_back(Json::array({"hook:discovery", Json::array({c.x, c.y, c.z})}));
        };
        // Creates the game record but does not start play.
        data.create_saga(GAME_TYPE_SINGLE);
    }

    // Dereferences the loaded game, so it must not be called after `data.unload()`.
    GameRecord& game() { return *data.game(); }

    // In play with the clock running: started, map ready, hard pause released.
    void start_running() {
        logic._handle_game_start();
        logic.clock().handle_game_ready();
        logic.clock().set_paused_hard(false);
        // Tests of the pause flag need a known starting value; the log is cleared last so that the
        // set-up signals do not show up in the tests.
        game().used_pause = false;
        log.clear();
    }

    // Returns copies in the order of emission. The name stays at index 0, so the first argument of
    // a signal is at index 1.
    std::vector<Json> named(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& e : log)
            if (e[0] == name) out.push_back(e);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : log) out.push_back(e[0].get<std::string>());
        return out;
    }
    int count(const std::string& name) const { return static_cast<int>(named(name).size()); }
};

using Names = std::vector<std::string>;

// --- Frame step ---

struct SpeedCase {
    int speed_index;
    double game_seconds;  // from a 0.1 s frame
};

TEST_F(LogicClock, frame_scales_real_seconds_by_the_chosen_speed_row) {
    // The three rows scale time by 0.5, 1 and 2. An index of 9 is held to the last row and -4 to
    // the first, so a frame of 0.1 s gives 0.2 and 0.05 game seconds.
    const SpeedCase cases[] = {{0, 0.05}, {1, 0.1}, {2, 0.2}, {9, 0.2}, {-4, 0.05}};
    start_running();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed_index);
        settings.user.gameplay.speed_index = c.speed_index;
        // Starting from 1.0 each time keeps the steps from adding up and makes the increase easy
        // to check.
        game().turn_elapsed = 1.0;
        log.clear();
        logic.frame(0.1);
        auto ticks = named("tick");
        ASSERT_EQ(ticks.size(), 1u);
        EXPECT_DOUBLE_EQ(ticks[0][1].get<double>(), c.game_seconds);
        EXPECT_DOUBLE_EQ(game().turn_elapsed, 1.0 + c.game_seconds);
    }
}

struct MoonCase {
    double before;
    double frame;
    bool ends_moon;
    double after;
};

TEST_F(LogicClock, a_moon_ends_when_turn_elapsed_reaches_five_and_the_excess_is_dropped) {
    // Speed 2: a 0.1 s frame is 0.2 s of game time.
    const MoonCase cases[] = {
        {4.9, 0.1, true, 0.0},   // 5.1: the 0.1 excess is not carried over
        {4.8, 0.1, true, 0.0},   // exactly 5.0
        {4.7, 0.1, false, 4.9},  // not yet
        {0.0, 10.0, true, 0.0},  // a long stall still ends one moon only
    };
    start_running();
    settings.user.gameplay.speed_index = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        game().turn_elapsed = c.before;
        log.clear();
        logic.frame(c.frame);
        // The ten-second frame is 20 game seconds, enough for four moons of five, and still the
        // hook may run just once.
        EXPECT_EQ(count("hook:end_turn"), c.ends_moon ? 1 : 0);
        // A tolerance is needed because sums such as 4.7 + 0.2 are not exact in binary floating
        // point.
        EXPECT_NEAR(game().turn_elapsed, c.after, 1e-12);
    }
}

TEST_F(LogicClock, tick_carries_the_year_progress_before_this_frames_time_and_the_running_paused_time) {
    start_running();
    settings.user.gameplay.speed_index = 1;
    game().turn = 13;  // moon 1 of the second year
    game().turn_elapsed = 2.5;
    logic.frame(0.5);
    logic.frame(0.25);
    auto ticks = named("tick");
    ASSERT_EQ(ticks.size(), 2u);
    // Turn 13 is moon 1 counted from zero, and 2.5 of 5 seconds is half of it, hence (1 + 0.5) /
    // 12. The half second of this frame is not in it yet; it shows up in the next tick as 3.0 /
    // 5.0.
    EXPECT_DOUBLE_EQ(ticks[0][2].get<double>(), (1 + 0.5) / 12);
    // Unlike the progress, this total already includes the current frame: 0.5 after the first and
    // 0.75 after the second.
    EXPECT_DOUBLE_EQ(ticks[0][3].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(ticks[1][2].get<double>(), (1 + 3.0 / 5.0) / 12);
    EXPECT_DOUBLE_EQ(ticks[1][3].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(logic.clock().paused_time(), 0.75);
}

TEST_F(LogicClock, year_progress_covers_the_twelve_moons) {
    // The moon is the turn modulo 12 and the fraction is the elapsed time over 5. Turn 30 with 1
    // second elapsed is moon 6 plus 0.2, so 6.2 / 12.
    const struct {
        int turn;
        double elapsed;
        double progress;
    } cases[] = {{0, 0, 0}, {11, 2.5, 11.5 / 12}, {12, 0, 0}, {30, 1, (6 + 0.2) / 12}};
    for (const auto& c : cases) {
        game().turn = c.turn;
        game().turn_elapsed = c.elapsed;
        EXPECT_DOUBLE_EQ(logic.clock().get_year_progress(), c.progress) << c.turn;
    }
    data.unload();
    // Without a loaded game the progress is 0.
    EXPECT_EQ(logic.clock().get_year_progress(), 0);
}

TEST_F(LogicClock, a_count_no_frame_could_leave_still_names_the_moon_the_game_is_in) {
    // Turn 23 is moon 11, the last of its year, so the progress must stay within [11/12, 1). Taken
    // as it is, an elapsed time of 30 would give (11 + 6) / 12 and run into the next year. A
    // negative count or one that is not a number is treated as the start of the moon, which is why
    // their upper bound is so tight.
    const struct {
        double elapsed;
        double low, high;  // the progress lies in [low, high)
    } cases[] = {{30, 11.0 / 12, 1},
                 {-30, 11.0 / 12, 11.0 / 12 + 1e-12},
                 {std::nan(""), 11.0 / 12, 11.0 / 12 + 1e-12},
                 {INFINITY, 11.0 / 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        game().turn = 23;
        game().turn_elapsed = c.elapsed;
        const double p = logic.clock().get_year_progress();
        // Comparisons with NaN are false, so these two checks also fail if the result is not a
        // number.
        EXPECT_GE(p, c.low);
        EXPECT_LT(p, c.high);
    }
}

TEST_F(LogicClock, a_count_that_is_not_a_number_does_not_hold_the_moon) {
    start_running();
    for (double bad : {std::nan(""), -30.0}) {
        SCOPED_TRACE(bad);
        log.clear();
        game().turn_elapsed = bad;
        // A moon's five game seconds, and a little more, end exactly one moon.
        const double real = 5.5 / logic.clock().speed();
        // Each of the eleven frames is half a game second. A bad count that restarts at zero
        // reaches 5 around the tenth frame and leaves less than 1 behind. Counting up from -30
        // would need 35 seconds, and a NaN would never reach the limit.
        for (int i = 0; i < 11; ++i) logic.frame(real / 11);
        EXPECT_EQ(count("hook:end_turn"), 1);
        EXPECT_LT(game().turn_elapsed, 1);
    }
}

TEST_F(LogicClock, outside_a_settlement_only_the_focus_ring_turns) {
    // The game record exists already, but play has not started, so the frame must leave the game
    // time alone.
    logic.frame(0.5);
    EXPECT_DOUBLE_EQ(logic.clock().focus_rotation(), 0.5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(game().turn_elapsed, 0);

    // In game but without a game record: still nothing but the focus ring.
    start_running();
    data.unload();
    // Dirty production would normally call the calculate hook, so the empty log below shows that
    // the frame stops before that step.
    logic.production().mark_dirty();
    logic.frame(0.5);
    // The ring turns by real seconds and keeps its angle across both parts of the test: 0.5 + 0.5.
    EXPECT_DOUBLE_EQ(logic.clock().focus_rotation(), 1.0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(logic.clock().paused_time(), 0);
}

TEST_F(LogicClock, a_garbled_frame_time_counts_as_zero) {
    start_running();
    // So close to the end of the moon, even a hundredth of a second taken from a bad value would
    // trigger the hook.
    game().turn_elapsed = 4.99;
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) logic.frame(bad);
    EXPECT_EQ(count("hook:end_turn"), 0);
    EXPECT_DOUBLE_EQ(game().turn_elapsed, 4.99);
    EXPECT_EQ(logic.clock().paused_time(), 0);
    EXPECT_EQ(logic.clock().focus_rotation(), 0);
}

TEST_F(LogicClock, time_only_pause_ticks_with_zero_game_seconds_and_no_moon_passes) {
    start_running();
    settings.user.gameplay.speed_index = 2;
    logic.clock().toggle_paused_time_only();
    game().turn_elapsed = 4.99;
    int turn = game().turn;
    // At double speed these 100 frames would be 20 game seconds, or four moons, if time were
    // running.
    for (int i = 0; i < 100; ++i) logic.frame(0.1);
    auto ticks = named("tick");
    ASSERT_EQ(ticks.size(), 100u);
    // Ticks keep coming under this pause with zero game seconds, whereas the hard pause produces
    // no ticks at all.
    for (const auto& t : ticks) EXPECT_EQ(t[1].get<double>(), 0.0);
    // Real seconds go on adding up, 100 * 0.1; the tolerance covers the rounding of a hundred
    // additions.
    EXPECT_NEAR(logic.clock().paused_time(), 10.0, 1e-9);
    EXPECT_EQ(count("hook:end_turn"), 0);
    EXPECT_EQ(game().turn, turn);
    EXPECT_DOUBLE_EQ(game().turn_elapsed, 4.99);
}

TEST_F(LogicClock, while_paused_dirty_production_is_recalculated_and_a_lowered_cap_trims_heart) {
    start_running();
    logic.clock().set_paused_hard(true);
    log.clear();
    logic.production().mark_dirty();
    game().currency = 14;
    // The cap is written directly into the globals, so nothing reacts to it before the next frame.
    game().globals["currency_cap"] = 10;
    logic.frame(0.1);
    // The recalculation comes before the trim, so the heart is measured against the cap as it
    // stands afterwards. There is no tick, because the clock is stopped.
    EXPECT_EQ(names(), (Names{"hook:calculate", "currency_changed"}));
    EXPECT_FALSE(logic.production().is_dirty());
    EXPECT_EQ(game().currency, 10);
    // Heart cut off by a lowered cap is not reported as lost excess.
    EXPECT_EQ(count("currency_excess_lost"), 0);
    EXPECT_EQ(logic.clock().paused_time(), 0);

    // Nothing dirty, nothing above the cap: a paused frame says nothing.
    log.clear();
    logic.frame(0.1);
    EXPECT_TRUE(log.empty());
}

TEST_F(LogicClock, the_cap_trim_uses_local_free_global_value_and_keeps_heart_at_the_cap) {
    start_running();
    game().currency = 15;  // exactly the default cap: untouched
    // A frame of zero length advances nothing and still runs the cap check.
    logic.frame(0.0);
    EXPECT_EQ(count("currency_changed"), 0);
    game().globals["currency_cap"] = 12.5;
    logic.frame(0.0);
    // Heart is a whole number, so a cap of 12.5 leaves 12.
    EXPECT_EQ(game().currency, 12);
    // The log was not cleared in between, so a count of 1 also shows that the second frame alone
    // caused a change.
    EXPECT_EQ(count("currency_changed"), 1);
}

// --- Pause model ---

TEST_F(LogicClock, unpausing_is_refused_while_the_hard_pause_is_on) {
    start_running();
    logic.clock().set_paused_hard(true);
    log.clear();
    // The refusal is silent: the state stays paused and no signal goes out.
    logic.clock().set_paused(false);
    EXPECT_TRUE(logic.clock().is_paused());
    EXPECT_TRUE(log.empty());
    logic.clock().set_paused(true);  // already paused: nothing
    EXPECT_TRUE(log.empty());
    // Releasing the hard pause also releases the ordinary one, with a single signal for both.
    logic.clock().set_paused_hard(false);
    EXPECT_EQ(log, (std::vector<Json>{Json::array({"paused", false})}));
    EXPECT_FALSE(logic.clock().is_paused());
}

TEST_F(LogicClock, with_the_hard_pause_on_closing_the_last_overlay_leaves_the_clock_stopped) {
    start_running();
    logic.open_overlay("winter");
    // The overlay has already paused the clock, so from here two separate reasons hold it.
    logic.clock().set_paused_hard(true);
    log.clear();
    logic.close_overlay();
    // The layer count falls to 0, but no "paused" signal follows, because the hard pause still
    // holds the clock.
    EXPECT_EQ(log, (std::vector<Json>{Json::array({"layers_changed", 0}), Json::array({"overlay_closed"})}));
    EXPECT_TRUE(logic.clock().is_paused());
    log.clear();
    logic.frame(0.1);
    EXPECT_EQ(count("tick"), 0);
    logic.clock().set_paused_hard(false);
    EXPECT_EQ(log, (std::vector<Json>{Json::array({"paused", false})}));
}

TEST_F(LogicClock, closing_one_of_two_overlays_emits_only_overlay_closed_and_keeps_the_clock_stopped) {
    start_running();
    logic.open_overlay("event", Json::array({"T_EVENT_X"}));
    logic.open_overlay("menu");
    EXPECT_EQ(logic.modal_layers(), 2);
    log.clear();
    logic.close_overlay();
    // While another overlay remains open, neither the layer signal nor the pause signal is sent;
    // listeners hear just that one overlay has closed.
    EXPECT_EQ(names(), (Names{"overlay_closed"}));
    EXPECT_EQ(logic.modal_layers(), 1);
    EXPECT_TRUE(logic.clock().is_paused());
    logic.frame(0.1);
    EXPECT_EQ(count("tick"), 0);
    log.clear();
    logic.close_overlay();
    // Closing the last overlay reports the layers first, then the resumed clock, and
    // `overlay_closed` at the end, when the state is already up to date.
    EXPECT_EQ(names(), (Names{"layers_changed", "paused", "overlay_closed"}));
    EXPECT_FALSE(logic.clock().is_paused());
}

TEST_F(LogicClock, close_overlay_with_nothing_open_stays_at_zero_and_still_reports) {
    logic.close_overlay();
    logic.close_overlay();
    EXPECT_EQ(logic.modal_layers(), 0);
    // Each call with nothing open still sends both signals, so two calls must produce this pair
    // twice.
    const std::vector<Json> once{Json::array({"layers_changed", 0}), Json::array({"overlay_closed"})};
    std::vector<Json> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log, twice);
    // The next overlay counts from zero, not from below it.
    logic.open_overlay("settings");
    EXPECT_EQ(logic.modal_layers(), 1);
}

TEST_F(LogicClock, open_overlay_adds_a_layer_pauses_and_then_announces_the_overlay) {
    start_running();
    logic.open_overlay("build", Json::array({Json::array({1, -1, 0})}));
    // The clock is stopped before the overlay is announced, so listeners to `overlay_opened` find
    // it already paused. The parameters travel as one argument: an array that holds the cube,
    // itself an array.
    EXPECT_EQ(log, (std::vector<Json>{Json::array({"layers_changed", 1}), Json::array({"paused", true}),
                                      Json::parse(R"(["overlay_opened", "build", [[1, -1, 0]]])")}));
    log.clear();
    logic.open_overlay("menu");  // already paused: no second paused signal; no parameters is null
    EXPECT_EQ(log, (std::vector<Json>{Json::array({"layers_changed", 2}),
                                      Json::array({"overlay_opened", "menu", nullptr})}));
}

struct UsedPauseCase {
    const char* how;
    // A plain function pointer is enough, since the lambdas in the table capture nothing and
    // receive the logic as an argument.
    void (*pause)(Logic&);
    bool used_pause;
};

TEST_F(LogicClock, only_the_players_pause_marks_used_pause) {
    const UsedPauseCase cases[] = {
        {"pause button", [](Logic& l) { l.clock().set_paused_hard(true); }, true},
        {"start of play", [](Logic& l) { l._handle_game_start(); }, false},
        {"controller disconnected",
         [](Logic& l) {
             // The second argument marks a pause that did not come from the player; without it, as
             // in the first row, the flag is set.
             l.clock().set_paused_hard(true, false);
         },
         false},
        {"pause button off", [](Logic& l) { l.clock().set_paused_hard(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Restores a running clock and a cleared flag, because the row before may have left the
        // hard pause on.
        start_running();
        c.pause(logic);
        EXPECT_EQ(game().used_pause, c.used_pause);
    }
}

// --- Start and end of play ---

TEST_F(LogicClock, game_start_resets_play_state_and_stands_under_the_hard_pause) {
    // Everything that a start must reset is first given a value other than its default, so that a
    // skipped reset would show below.
    logic.set_busy_explorers(2);
    logic.set_busy_builders(1);
    logic.keep_layers(3);
    logic.clock().stop_game_time();
    logic.tile_select({1, -1, 0});
    game().turn = 5;
    game().turn_elapsed = 2.5;
    log.clear();
    logic._handle_game_start();
    // The workers are reported twice because explorers and builders are reset one after the other.
    // The pause comes before the tick, and `game_started` comes last, after the state has been
    // reset.
    EXPECT_EQ(names(), (Names{"workers_updated", "workers_updated", "paused", "tick", "game_started"}));
    EXPECT_EQ(log[2], Json::array({"paused", true}));
    // This tick passes no time; it carries the progress of the loaded game, (5 + 0.5) / 12, so
    // listeners can show it although the clock stands still. Turn and elapsed time are therefore
    // not among the things reset.
    EXPECT_EQ(log[3], Json::array({"tick", 0.0, (5 + 0.5) / 12, 0.0}));
    EXPECT_FALSE(logic.selected_tile());
    EXPECT_EQ(logic.modal_layers(), 0);
    EXPECT_EQ(logic.busy_explorers(), 0);
    EXPECT_EQ(logic.busy_builders(), 0);
    EXPECT_TRUE(logic.clock().is_paused_hard());
    EXPECT_TRUE(logic.clock().is_paused());
    EXPECT_FALSE(logic.clock().is_paused_time_only());
    EXPECT_FALSE(game().used_pause);
    // Not yet in game: the map is not ready, the clock does not run.
    EXPECT_FALSE(logic.clock().is_in_game());
}

TEST_F(LogicClock, game_ready_starts_the_settlement_still_under_the_hard_pause) {
    logic._handle_game_start();
    // Set between the two calls, so the start time can come from the map being ready and not from
    // the game start.
    clock.msec = 4321;
    log.clear();
    logic.clock().handle_game_ready();
    EXPECT_EQ(names(), (Names{"game_ready"}));
    EXPECT_TRUE(logic.clock().is_in_game());
    EXPECT_EQ(logic.clock().game_started_at(), 4321);
    // Even a full second gives no tick, since being in play does not lift the hard pause.
    logic.frame(1.0);
    EXPECT_EQ(count("tick"), 0);
}

TEST_F(LogicClock, playtime_adds_whole_seconds_since_the_map_became_ready) {
    // Milliseconds are cut to whole seconds: 2500 give 2 and 999 give 0. In the last row the clock
    // stands before the start, where a plain unsigned subtraction would wrap to a huge number, and
    // nothing may be added.
    const struct {
        std::uint64_t ready_at, now;
        int added;
    } cases[] = {{1000, 1999, 0}, {1000, 3500, 2}, {0, 61000, 61}, {5000, 4000, 0}};
    for (const auto& c : cases) {
        clock.msec = c.ready_at;
        // Takes a new starting time for each row from the clock value set just above.
        logic.clock().handle_game_ready();
        game().stats.seconds_played = 10;
        clock.msec = c.now;
        logic.clock().update_playtime();
        EXPECT_EQ(game().stats.seconds_played, 10 + c.added) << c.ready_at << " " << c.now;
    }
    data.unload();
    logic.clock().update_playtime();  // no game: nothing to add to
}

// --- Requests ---

TEST_F(LogicClock, change_screen_remembers_the_previous_screen_and_announces_the_animation) {
    logic.change_screen("menu");
    logic.change_screen("hagalaz", PAGE_NEXT);
    EXPECT_EQ(logic.screen(), "hagalaz");
    EXPECT_EQ(logic.screen_last(), "menu");
    // A call that names no animation reports PAGE_NONE.
    EXPECT_EQ(log, (std::vector<Json>{Json::array({"screen_changed", "menu", PAGE_NONE}),
                                      Json::array({"screen_changed", "hagalaz", PAGE_NEXT})}));
}

TEST_F(LogicClock, tile_select_and_the_small_notices) {
    logic.tile_select({0, 1, -1});
    logic.notify_overlay_minimized(true);
    logic.set_tile_overlay_visible(true);  // unchanged: no signal
    logic.set_tile_overlay_visible(false);
    EXPECT_EQ(logic.selected_tile(), Cube(0, 1, -1));
    EXPECT_EQ(log, (std::vector<Json>{Json::parse(R"(["tile_selected", [0, 1, -1]])"),
                                      Json::array({"overlay_minimized", true}),
                                      Json::array({"tile_overlay_toggled", false})}));
}

TEST_F(LogicClock, tile_explore_runs_its_steps_in_order) {
    start_running();
    settings.user.gameplay.pause_exploration = true;
    game().world.set({1, 0, -1}, TileRecord{.unique = 3});
    logic.tile_explore({1, 0, -1});
    // The counts, the cost and the vacant land are brought up to date first, then the clock is
    // paused, and the quest and discovery hooks come last. These two can therefore rely on current
    // values and a stopped clock.
    EXPECT_EQ(names(), (Names{"tile_explored", "counts_updated", "exploration_cost_changed", "hook:vacant",
                              "paused", "hook:quest", "hook:discovery"}));
    EXPECT_EQ(log[0], Json::parse(R"(["tile_explored", [1, 0, -1]])"));
    EXPECT_EQ(log[5], Json::parse(R"(["hook:quest", [1, 0, -1]])"));
    EXPECT_TRUE(logic.clock().is_paused_hard());
    // A pause that comes from the exploration setting counts as the player's own.
    EXPECT_TRUE(game().used_pause);
    EXPECT_EQ(game().stats.uniques_explored, 1);
}

TEST_F(LogicClock, tile_explore_counts_only_unique_tiles_and_pauses_only_when_asked) {
    start_running();
    game().world.set({1, 0, -1}, TileRecord{});  // no unique
    logic.tile_explore({1, 0, -1});
    logic.tile_explore({5, 0, -5});  // not in the world: still announced, nothing counted
    EXPECT_EQ(game().stats.uniques_explored, 0);
    // The setting was left at its default here, so exploring does not stop the clock.
    EXPECT_EQ(count("paused"), 0);
    EXPECT_FALSE(logic.clock().is_paused());
    EXPECT_EQ(count("tile_explored"), 2);
}

TEST_F(LogicClock, tile_explore_stops_when_the_quest_hook_ends_the_settlement) {
    start_running();
    game().world.set({1, 0, -1}, TileRecord{.unique = 3});
    // Replaces the recorder with a hook that drops the game record. `tile_explore` has to notice
    // this when the hook returns, because the discovery step would have no game to work on.
    logic.clock().rule_hooks().quest_on_tile_explore = [this](const Cube&) { data.unload(); };
    logic.tile_explore({1, 0, -1});
    EXPECT_EQ(count("hook:discovery"), 0);
}

TEST_F(LogicClock, busy_worker_changes_always_report) {
    logic.set_busy_explorers(1);
    // The same value again still sends a signal, unlike the tile overlay switch, which stays
    // silent when nothing changes.
    logic.set_busy_explorers(1);
    logic.set_busy_builders(2);
    EXPECT_EQ(count("workers_updated"), 3);
    EXPECT_EQ(logic.busy_explorers(), 1);
    EXPECT_EQ(logic.busy_builders(), 2);
}

// --- The signal tap ---

struct EmitCase {
    const char* json;  // what the tap reports
    void (*emit)(Logic&);
};

TEST_F(LogicClock, the_tap_reports_every_signal_by_name_with_its_arguments) {
    // Each signal has one row with sample arguments and the exact form in which the tap must
    // report them. Enum values such as PAGE_BACK and WINTER arrive as plain numbers and cubes as
    // arrays of three. A new signal needs a row here, or the comparison with the published names
    // fails.
    const EmitCase cases[] = {
        {R"(["artifact_gained", "T_CURSES"])", [](Logic& l) { l.artifact_gained.emit("T_CURSES"); }},
        {R"(["artifact_lost", "T_BLESSINGS"])", [](Logic& l) { l.artifact_lost.emit("T_BLESSINGS"); }},
        {R"(["building_added", "T_BUILDING_HUNTER"])",
         [](Logic& l) { l.building_added.emit("T_BUILDING_HUNTER"); }},
        {R"(["building_burned", [2, -1, -1]])",
         [](Logic& l) {
             l.building_burned.emit({2, -1, -1});
         }},
        {R"(["building_removed", "T_BUILDING_HOUSE"])",
         [](Logic& l) { l.building_removed.emit("T_BUILDING_HOUSE"); }},
        {R"(["counts_updated"])", [](Logic& l) { l.counts_updated.emit(); }},
        {R"(["currency_cap_changed"])", [](Logic& l) { l.currency_cap_changed.emit(); }},
        {R"(["currency_changed"])", [](Logic& l) { l.currency_changed.emit(); }},
        {R"(["currency_gain_changed"])", [](Logic& l) { l.currency_gain_changed.emit(); }},
        {R"(["currency_harvested"])", [](Logic& l) { l.currency_harvested.emit(); }},
        {R"(["currency_excess_lost", 2.5])", [](Logic& l) { l.currency_excess_lost.emit(2.5); }},
        {R"(["exploration_cost_changed"])", [](Logic& l) { l.exploration_cost_changed.emit(); }},
        {R"(["game_ready"])", [](Logic& l) { l.game_ready.emit(); }},
        {R"(["game_started"])", [](Logic& l) { l.game_started.emit(); }},
        {R"(["game_won"])", [](Logic& l) { l.game_won.emit(); }},
        {R"(["homestead_upgrade_completed"])", [](Logic& l) { l.homestead_upgrade_completed.emit(); }},
        {R"(["homestead_upgrade_finalized"])", [](Logic& l) { l.homestead_upgrade_finalized.emit(); }},
        {R"(["homestead_upgrade_triggered"])", [](Logic& l) { l.homestead_upgrade_triggered.emit(); }},
        {R"(["layers_changed", 3])", [](Logic& l) { l.layers_changed.emit(3); }},
        {R"(["mastery_points_changed"])", [](Logic& l) { l.mastery_points_changed.emit(); }},
        {R"(["overlay_closed"])", [](Logic& l) { l.overlay_closed.emit(); }},
        {R"(["overlay_minimized", false])", [](Logic& l) { l.overlay_minimized.emit(false); }},
        {R"(["overlay_opened", "curiosity", [4]])",
         [](Logic& l) { l.overlay_opened.emit("curiosity", Json::array({4})); }},
        {R"(["paused", true])", [](Logic& l) { l.paused.emit(true); }},
        {R"(["quest_progress_changed"])", [](Logic& l) { l.quest_progress_changed.emit(); }},
        {R"(["screen_changed", "saga", 34])", [](Logic& l) { l.screen_changed.emit("saga", PAGE_BACK); }},
        {R"(["season_changed", 1])", [](Logic& l) { l.season_changed.emit(WINTER); }},
        {R"(["tick", 0.25, 0.5, 7.0])", [](Logic& l) { l.tick.emit(0.25, 0.5, 7.0); }},
        {R"(["tile_building_changed", [0, 0, 0]])",
         [](Logic& l) {
             l.tile_building_changed.emit({0, 0, 0});
         }},
        {R"(["tile_explored", [-1, 1, 0]])",
         [](Logic& l) {
             l.tile_explored.emit({-1, 1, 0});
         }},
        {R"(["tile_overlay_toggled", true])", [](Logic& l) { l.tile_overlay_toggled.emit(true); }},
        {R"(["tile_selected", [3, -3, 0]])",
         [](Logic& l) {
             l.tile_selected.emit({3, -3, 0});
         }},
        {R"(["turn_over"])", [](Logic& l) { l.turn_over.emit(); }},
        {R"(["vacant_tiles_changed"])", [](Logic& l) { l.vacant_tiles_changed.emit(); }},
        {R"(["vegvisirs_changed"])", [](Logic& l) { l.vegvisirs_changed.emit(); }},
        {R"(["winter_loss_updated"])", [](Logic& l) { l.winter_loss_updated.emit(); }},
        {R"(["workers_updated"])", [](Logic& l) { l.workers_updated.emit(); }},
    };
    std::set<std::string> reported;
    for (const auto& c : cases) {
        log.clear();
        c.emit(logic);
        // Emitting by hand must leave exactly one entry; more would mean that a signal sets off
        // another one or is tapped twice.
        ASSERT_EQ(log.size(), 1u) << c.json;
        EXPECT_EQ(log[0], Json::parse(c.json));
        reported.insert(log[0][0].get<std::string>());
    }
    const auto& names = Logic::signal_names();
    // The comparison works both ways: it finds a published name without a row as well as a
    // reported name that is not published.
    EXPECT_EQ(reported, std::set<std::string>(names.begin(), names.end()));
    // A set hides duplicates, so the sizes are compared too, which catches a signal listed twice
    // on either side.
    EXPECT_EQ(names.size(), std::size(cases));
}

TEST_F(LogicClock, the_tap_reports_in_emission_order_even_when_a_subscriber_emits_inside) {
    // This subscriber emits a second signal while the first is still being delivered. The tap must
    // have logged the outer signal by then, or the log would show the reaction before its cause.
    auto reaction = logic.tile_explored.connect([this](Cube) { logic.counts_updated.emit(); });
    logic.tile_explored.emit({1, -1, 0});
    EXPECT_EQ(names(), (Names{"tile_explored", "counts_updated"}));
}

}  // namespace
}  // namespace hx
