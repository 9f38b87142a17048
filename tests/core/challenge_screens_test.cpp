/*
 * Drives the daily, gauntlet and monthly screens and their leaderboards against a settable clock
 * and a transport whose requests the tests answer by hand. A test first sets the clock and the
 * profile, since the screens take their day, result and attempts from them when built, and then
 * constructs the screen, which may send a request. Requests are answered by their index in the
 * order sent, so adding a screen or a column to a test shifts the indices after it. Expected days
 * and weeks come from the same Util functions or are spelled out as UTC times.
 */
#include <set>

#include "core/config/clans.h"
#include "core/config/quests.h"
#include "core/data.h"
#include "core/screens/daily_screen.h"
#include "core/screens/gauntlet_screen.h"
#include "core/screens/gauntlet_select.h"
#include "core/screens/monthly_screen.h"
#include "menus_fixture.h"

namespace hx::testing_menus {
namespace {

// Adds nothing to MenusFixture; it gives these tests their own suite name and the shared clock,
// data, logic, backend and transport.
struct ChallengeTest : MenusFixture {};

// Start of a gauntlet week in Unix seconds, 18000 seconds past a UTC midnight: weeks turn at 05:00
// UTC, while the daily turns at 00:00. Adding whole multiples of week, 7 * 86400 seconds, lands on
// another boundary.
constexpr double week_origin = 1707886800.0;
constexpr double week = 604800.0;

// --- Daily ---

TEST_F(ChallengeTest, the_daily_draw_is_the_same_all_day_and_changes_with_the_day) {
    const double midnight = 1767052800.0;  // 30 December 2025, 00:00 UTC
    DailyDraw first = daily_draw(Util::day_string_at(midnight + 60));
    EXPECT_EQ(daily_draw(Util::day_string_at(midnight + 86399)), first);
    // The three draws are the first three outputs of the day's generator, each modulo its table.
    Rng rng(stable_hash(std::string_view("2025-12-30")));
    // The order of these three calls matters, because each next() advances the generator: swapping
    // two of them would pair a field with another field's output.
    EXPECT_EQ(first.region, static_cast<int>(rng.next() % 6));
    EXPECT_EQ(first.setup, static_cast<int>(rng.next() % 11));
    EXPECT_EQ(first.clan, static_cast<int>(rng.next() % 11));
    int differing = 0;
    // Adds 1 for each of the ten following days whose draw differs from the first. There are 6 *
    // 11 * 11 = 726 possible draws, so a repeat is legitimate and up to two are tolerated.
    for (int d = 1; d <= 10; ++d)
        differing += daily_draw(Util::day_string_at(midnight + 60 + d * 86400)) != first;
    EXPECT_GE(differing, 8);
}

TEST_F(ChallengeTest, the_daily_time_left_counts_down_to_midnight_utc) {
    // The countdown aims at the last second of the day, not at the next midnight. At 23:59:30
    // there are 86399 - 86370 = 29 seconds left, and at 00:00:00 the full 86399 seconds read
    // 23:59:59, so the display never needs to show 24 hours.
    const struct {
        double at;
        const char* left;
    } cases[] = {
        {1767139170.0, "00:00:29"},  // 23:59:30
        {1767052800.0, "23:59:59"},  // 00:00:00
        {noon, "11:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(daily_time_left(c.at), c.left) << c.at;
}

TEST_F(ChallengeTest, daily_screen_shows_todays_result_only_and_plays_the_draw) {
    DailyScreen before(data(), logic(), clock);
    EXPECT_FALSE(before.result().has_value());
    // The result is shown when the stored day string equals the clock's day. The first screen was
    // built before this line and so had no result; building the second one brings the count of
    // board requests to two.
    profile().daily = {.time = Util::get_day_string(clock), .score = "42"};
    DailyScreen screen(data(), logic(), clock);
    EXPECT_EQ(screen.result(), "42");
    EXPECT_EQ(screen.day(), "2025-12-30");
    EXPECT_EQ(sent_to("/getDailyLeaderboard_v2"), 2);
    EXPECT_TRUE(screen.back());
    // back() has already turned to the menu, so a later play() on the same screen must be refused
    // and leave the menu in place.
    EXPECT_FALSE(screen.play());
    EXPECT_EQ(logic().screen(), "menu");
}

// A screen left open across midnight UTC turns to the new day: its draw, its result and its board
// (yesterday's list is not today's), and its countdown runs meanwhile.
TEST_F(ChallengeTest, a_daily_screen_left_open_past_midnight_shows_the_new_day) {
    const double last_second = 1767139199.0;  // 30 December 2025, 23:59:59 UTC
    // Starts at 23:59:30, so the first board request, index 0, belongs to 30 December and can be
    // answered before the day turns.
    clock.unix = last_second - 29;
    profile().daily = {.time = "2025-12-30", .score = "42"};
    DailyScreen screen(data(), logic(), clock);
    transport.answer_and_poll(0, testing::ok(R"([{"name":"Astrid","won":1,"score":61}])"));
    ASSERT_EQ(screen.board().rows()[0].player, "Astrid");
    ASSERT_EQ(screen.result(), "42");

    clock.unix = last_second;
    EXPECT_FALSE(screen.follow_clock());
    EXPECT_EQ(screen.time_left(), "00:00:00");
    EXPECT_EQ(screen.draw(), daily_draw("2025-12-30"));

    // One minute into 31 December, 60 seconds after midnight: 86399 - 60 = 86339 seconds, which
    // reads 23:58:59.
    clock.unix = last_second + 61;
    EXPECT_TRUE(screen.follow_clock());
    EXPECT_EQ(screen.day(), "2025-12-31");
    EXPECT_EQ(screen.draw(), daily_draw("2025-12-31"));
    ASSERT_NE(daily_draw("2025-12-31"), daily_draw("2025-12-30")) << "pick another pair of days";
    EXPECT_EQ(screen.time_left(), "23:58:59");
    EXPECT_FALSE(screen.result().has_value()) << "yesterday's result is not today's";
    // The old rows must go as soon as the day turns, not when the new answer arrives, or
    // yesterday's names would stand under today's date while the load runs.
    EXPECT_TRUE(screen.board().spinner());
    EXPECT_EQ(screen.board().rows()[0].player, LEADERBOARD_BLANK);
    ASSERT_EQ(sent_to("/getDailyLeaderboard_v2"), 2) << "the new day's board is asked for";
    transport.answer_and_poll(1, testing::ok(R"([{"name":"Bjorn","won":1,"score":55}])"));
    EXPECT_EQ(screen.board().rows()[0].player, "Bjorn");
    EXPECT_FALSE(screen.follow_clock()) << "once a day";

    EXPECT_TRUE(screen.play());
    ASSERT_NE(data().game(), nullptr);
    EXPECT_EQ(data().game()->region, daily_draw("2025-12-31").region) << "play starts the day on screen";
    EXPECT_EQ(data().game()->clan, daily_draw("2025-12-31").clan);
}

// --- Leaderboard rows ---

TEST_F(ChallengeTest, board_rows_fill_from_the_list_and_keep_their_defaults_past_its_end) {
    LeaderboardColumn column(backend.get(), Board::DAILY);
    EXPECT_TRUE(column.spinner());
    ASSERT_EQ(transport.sent.size(), 1u);
    transport.answer_and_poll(0, testing::ok(R"([{"name":"Astrid","won":true,"score":61},)"
                                             R"({"name":"Bjorn","won":false,"score":33}])"));
    EXPECT_FALSE(column.spinner());
    const auto& rows = column.rows();
    // The number of rows is fixed whatever the server sends. Two entries arrive here, so the third
    // row keeps its place number and its blanks.
    ASSERT_EQ(rows.size(), LEADERBOARD_ROWS);
    EXPECT_EQ(rows[0], (LeaderboardRow{1, "Astrid", "61", -1, -1}));
    // A lost run shows the player and no score.
    EXPECT_EQ(rows[1], (LeaderboardRow{2, "Bjorn", LEADERBOARD_BLANK, -1, -1}));
    EXPECT_EQ(rows[2], (LeaderboardRow{3, LEADERBOARD_BLANK, LEADERBOARD_BLANK, -1, -1}));
}

// Request 0 is the gauntlet's first load, 1 its retry and 2 the monthly load. The second refresh()
// returns false because the retry is still under way, which keeps a double press from sending two
// loads. The row's last field carries the attempt from the answer, 2 here, and is -1 when the
// answer has none.
TEST_F(ChallengeTest, a_failed_load_offers_refresh_except_on_the_monthly_board) {
    LeaderboardColumn gauntlet(backend.get(), Board::GAUNTLET);
    transport.answer_and_poll(0, testing::no_connection());
    EXPECT_FALSE(gauntlet.spinner());
    EXPECT_TRUE(gauntlet.refresh_shown());
    EXPECT_TRUE(gauntlet.refresh());
    EXPECT_FALSE(gauntlet.refresh());
    EXPECT_TRUE(gauntlet.spinner());
    transport.answer_and_poll(1, testing::ok(R"([{"name":"Sigrun","attempt":2,"score":190}])"));
    EXPECT_EQ(gauntlet.rows()[0], (LeaderboardRow{1, "Sigrun", "190", -1, 2}));

    LeaderboardColumn monthly(backend.get(), Board::MONTHLY, false);
    transport.answer_and_poll(2, testing::no_connection());
    EXPECT_TRUE(monthly.spinner());
    EXPECT_FALSE(monthly.refresh_shown());
}

// The daily ends by sending its score and turning to the daily screen, whose board the score's
// answer fills. When the score does not arrive, the board's try-again must bring the board: it sends
// the score again (a load would wait for the score's answer), once more after a second failure.
TEST_F(ChallengeTest, after_a_failed_score_the_daily_boards_try_again_sends_it_and_shows_the_board) {
    backend->submit_daily(40, true);
    DailyScreen screen(data(), logic(), clock);
    EXPECT_TRUE(screen.board().spinner()) << "the score's answer brings the list";
    EXPECT_EQ(sent_to("/getDailyLeaderboard_v2"), 0);
    transport.answer_and_poll(0, testing::no_connection());
    ASSERT_TRUE(screen.board().refresh_shown());

    // The first send is already counted, so /saveDaily_v2 has gone out 2 times after the first try
    // and 3 after the second, each with the body of the original score. The first try is answered
    // with a 503 and the second is left pending, to be answered with the list after the loop.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(screen.board().refresh()) << attempt;
        ASSERT_EQ(sent_to("/saveDaily_v2"), 1 + attempt);
        EXPECT_EQ(transport.sent.back().request.body, transport.sent[0].request.body);
        EXPECT_TRUE(screen.board().spinner());
        if (attempt == 1) {
            transport.answer_and_poll(transport.sent.size() - 1, testing::status(503));
            ASSERT_TRUE(screen.board().refresh_shown()) << "tried again, failed again: offered again";
        }
    }
    transport.answer_and_poll(transport.sent.size() - 1, testing::ok(R"([{"name":"Astrid","won":1,"score":61}])"));
    EXPECT_FALSE(screen.board().spinner());
    EXPECT_FALSE(screen.board().refresh_shown());
    EXPECT_EQ(screen.board().rows()[0].player, "Astrid");
    EXPECT_FALSE(backend->unsent()) << "the score arrived with it";
    EXPECT_EQ(sent_to("/getDailyLeaderboard_v2"), 0);
}

// --- Gauntlet week ---

TEST_F(ChallengeTest, gauntlet_time_left_runs_to_the_end_of_the_week) {
    // Unlike the daily, this countdown runs to the boundary itself, so one second before it reads
    // 00:00:00:01. The last case is 1 day, 1 hour, 1 minute and 1 second into its week: 604800 -
    // 90061 = 514739 seconds, or 5 days 22:58:59.
    EXPECT_EQ(gauntlet_time_left(week_origin + week * 10 + 3600), "06:23:00:00");
    EXPECT_EQ(gauntlet_time_left(week_origin + week * 10 - 1), "00:00:00:01");
    EXPECT_EQ(gauntlet_time_left(week_origin + week * 3 + 90061), "05:22:58:59");
}

TEST_F(ChallengeTest, three_attempts_this_week_close_play_and_a_failed_one_shows_the_skull) {
    // A stored 0 is a failed attempt and comes back as an empty optional, while 210 stays a
    // number. Both count towards the limit of three.
    profile().gauntlet = {.week = Util::get_week_string(clock), .attempts = {0, 210}};
    GauntletScreen two(data(), logic(), clock);
    EXPECT_EQ(two.attempts(), (std::vector<std::optional<int>>{std::nullopt, 210}));
    EXPECT_TRUE(two.play_enabled());
    profile().gauntlet.attempts.push_back(180);
    GauntletScreen three(data(), logic(), clock);
    EXPECT_FALSE(three.play_enabled());
    EXPECT_FALSE(three.play());
    // Attempts of another week do not count.
    profile().gauntlet.week = "2026-1";
    GauntletScreen other(data(), logic(), clock);
    EXPECT_TRUE(other.attempts().empty());
    EXPECT_TRUE(other.play());
    EXPECT_EQ(logic().screen(), "gauntlet_select");
}

TEST_F(ChallengeTest, missions_follow_their_candidate_lists_and_never_share_a_quest_region_or_clan) {
    // Quests reserved for the first mission. The other two missions must not draw from this set,
    // and the first quest must allow exactly one region, the one the mission gets.
    const std::set<int> single_building{QUEST_FISHERMAN, QUEST_HUNTER, QUEST_PASTURE, QUEST_PEAT_FARM,
                                        QUEST_WOODCUTTER};
    std::set<int> first_quests_seen;
    // Three hundred made-up week strings stand in for many draws, enough to see all five first
    // quests come up. The same string must give equal missions twice, since a saved run is matched
    // against missions drawn again from its week.
    for (int w = 0; w < 300; ++w) {
        std::string week_string = "2027-" + std::to_string(w);
        SCOPED_TRACE(week_string);
        GauntletMissions m = gauntlet_missions(week_string);
        EXPECT_EQ(gauntlet_missions(week_string), m);
        ASSERT_TRUE(single_building.count(m[0].quest));
        first_quests_seen.insert(m[0].quest);
        EXPECT_EQ(Config::quests[static_cast<std::size_t>(m[0].quest)].regions,
                  (std::vector<int>{m[0].region}));
        std::set<int> quests, regions, clans;
        for (const auto& mission : m) {
            quests.insert(mission.quest);
            regions.insert(mission.region);
            clans.insert(mission.clan);
            EXPECT_TRUE(Config::quest_allows_region(Config::quests[static_cast<std::size_t>(mission.quest)],
                                                    mission.region));
            EXPECT_GE(mission.clan, 0);
            EXPECT_LT(mission.clan, Config::clan_count);
            EXPECT_FALSE(mission.done);
        }
        // A set drops duplicates, so a size of 3 proves that the three missions differ in that
        // field.
        EXPECT_EQ(quests.size(), 3u);
        EXPECT_EQ(regions.size(), 3u);
        EXPECT_EQ(clans.size(), 3u);
        EXPECT_FALSE(single_building.count(m[1].quest) || single_building.count(m[2].quest));
    }
    EXPECT_EQ(first_quests_seen.size(), 5u);
}

TEST_F(ChallengeTest, set_up_screen_marks_won_missions_sums_their_moons_and_closes_their_start) {
    std::string week_string = Util::get_week_string(clock);
    GauntletMissions m = gauntlet_missions(week_string);
    data().create_saga(GAME_TYPE_GAUNTLET);
    data().saga->time_string = week_string;
    // Missions 0 and 2 are won with 70 and 95 turns, which the screen must sum to 165 moons. Each
    // game repeats its mission's quest, region and clan, and mission 1 is left open.
    data().saga->games = {
        {.result = GAME_WON, .quest = m[0].quest, .region = m[0].region, .clan = m[0].clan, .turn = 70},
        {.result = GAME_WON, .quest = m[2].quest, .region = m[2].region, .clan = m[2].clan, .turn = 95},
    };
    data().saga->game.reset();
    ASSERT_TRUE(data().save());
    // Dropping the loaded state after the save makes the screen work from the stored run rather
    // than from the objects set up above.
    data().unload();

    GauntletSelect screen(data(), logic(), clock);
    EXPECT_EQ(data().saga, data().saved_gauntlet);  // the saved run is the one played on
    EXPECT_EQ(screen.won(), 2);
    EXPECT_EQ(screen.moons(), 165);
    EXPECT_TRUE(screen.missions()[0].done && !screen.missions()[1].done && screen.missions()[2].done);
    EXPECT_EQ(screen.selected(), 0);
    EXPECT_FALSE(screen.start_enabled());
    // Selection wraps at both ends: previous() from 0 gives 2, then two next() calls go through 0
    // to 1, the one mission still open to start.
    screen.previous();
    EXPECT_EQ(screen.selected(), 2);
    EXPECT_FALSE(screen.start());
    screen.next();
    screen.next();
    EXPECT_EQ(screen.selected(), 1);
    EXPECT_TRUE(screen.start_enabled());
}

TEST_F(ChallengeTest, a_run_of_an_earlier_week_is_dropped_and_the_new_week_starts_without_attempts) {
    // The profile and the saved run both belong to week 2026-40, which is not the clock's week.
    // Building the screen must drop the saved run, open an empty one stamped with the current
    // week, and clear the three attempts; otherwise they would close play for the new week.
    profile().gauntlet = {.week = "2026-40", .attempts = {0, 150, 0}};
    data().create_saga(GAME_TYPE_GAUNTLET);
    data().saga->time_string = "2026-40";
    data().saga->games = {{.result = GAME_WON, .quest = QUEST_HUNTER, .turn = 50}};
    ASSERT_TRUE(data().save());
    data().unload();

    GauntletSelect screen(data(), logic(), clock);
    EXPECT_EQ(data().saved_gauntlet, nullptr);
    ASSERT_NE(data().saga, nullptr);
    EXPECT_EQ(data().saga->type, GAME_TYPE_GAUNTLET);
    EXPECT_EQ(data().saga->time_string, Util::get_week_string(clock));
    EXPECT_TRUE(data().saga->games.empty());
    EXPECT_EQ(profile().gauntlet.week, Util::get_week_string(clock));
    EXPECT_TRUE(profile().gauntlet.attempts.empty());
    EXPECT_EQ(screen.won(), 0);
    EXPECT_TRUE(screen.back());
    EXPECT_EQ(logic().screen(), "gauntlet");
}

TEST_F(ChallengeTest, attempts_of_this_week_survive_a_new_run) {
    // No run is saved here, so the screen opens a new one. The attempt count must not be reset
    // along with it, or starting afresh would get round the limit of three a week.
    profile().gauntlet = {.week = Util::get_week_string(clock), .attempts = {0}};
    GauntletSelect screen(data(), logic(), clock);
    EXPECT_EQ(profile().gauntlet.attempts, (std::vector<int>{0}));
    EXPECT_TRUE(screen.start_enabled());
}

TEST_F(ChallengeTest, the_monthly_board_offers_back_from_the_menu_and_continue_after_a_saga) {
    // The button depends on the screen that was current before monthly, so the order of these
    // calls is the test's input: each MonthlyScreen is built right after its change_screen. The
    // detour through saga replaces menu as the previous screen.
    logic().change_screen("monthly", PAGE_NEXT);
    MonthlyScreen from_menu(logic());
    EXPECT_TRUE(from_menu.back_shown());
    EXPECT_FALSE(from_menu.continue_shown());
    logic().change_screen("saga");
    logic().change_screen("monthly", PAGE_NEXT);
    MonthlyScreen from_saga(logic());
    EXPECT_FALSE(from_saga.back_shown());
    EXPECT_TRUE(from_saga.continue_shown());
    // A failed load keeps the spinner.
    transport.answer_and_poll(transport.sent.size() - 1, testing::no_connection());
    EXPECT_TRUE(from_saga.board().spinner());
    EXPECT_TRUE(from_saga.leave());
    // The first leave() has already moved on, so a second press is refused and the last screen
    // recorded stays menu.
    EXPECT_FALSE(from_saga.leave());
    EXPECT_EQ(screens.back(), "menu");
}

}  // namespace
}  // namespace hx::testing_menus
