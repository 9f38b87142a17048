/*
 * Drives LeaderboardStore through its public calls on a scratch database opened before each test.
 * Submissions come from one helper, are stored with an explicit time, and are read back as JSON
 * for a board and a time, so the tests choose the period themselves and do not depend on the
 * clock. The early tests cover what each board keeps and how it ranks; later ones follow a run
 * from the submission that carried it to the document served for its row. The order of submit
 * calls matters, since it decides ties, first results and which sender of a run is accepted.
 */
#include "leaderboard_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/postgres_server.h"
#include "support/service_process.h"

namespace hx::service {
namespace {

constexpr double DAY1 = 1798606801.0;  // 2026-12-30, a Wednesday just after the week turned
// DAY1 is 05:00:01 UTC on the 30th, so DAY2 falls on the 31st: another daily, but still the same
// month. The monthly test relies on that when it stores at DAY1 and reads at DAY2.
constexpr double DAY2 = DAY1 + 86400.0;

// Each test runs on both stores: they must answer alike.
struct StoreFixture : ::testing::TestWithParam<std::string> {
    // Declared before store on purpose of lifetime: members are destroyed in reverse order, so the
    // store goes away before the server object it may be connected to.
    std::unique_ptr<testing::PostgresServer> postgres;
    std::string where;  // what --db would say
    std::unique_ptr<LeaderboardStore> store;
    // Starts at 100 and grows with each make(), so two submissions built with equal arguments
    // still differ and are not taken for a retry.
    int salt = 100;

    // A fatal failure here makes gtest skip the test body, so the tests may use store without
    // checking it.
    void SetUp() override {
        std::string error;
        where = testing::scratch_store(GetParam(), postgres, error);
        ASSERT_FALSE(where.empty()) << error;
        store = LeaderboardStore::open(where, error);
        ASSERT_TRUE(store) << error;
    }

    // The meaning of extra depends on the board: hagalaz for MONTHLY, the attempt number for
    // GAUNTLET, and ignored for DAILY. So make(Board::GAUNTLET, 1, 90, 1, 2) is player 1's second
    // attempt, won with 90.
    CheckedSubmission make(Board board, int player, std::int64_t score, int won = 1, int extra = 0) {
        CheckedSubmission s;
        s.board = board;
        char uuid[40];
        // The same player number gives the same uuid, which is what ties submissions to one
        // player. The text is 24 fixed characters plus 12 digits and the terminator, 37 bytes of
        // the 40.
        std::snprintf(uuid, sizeof uuid, "00000000-0000-4000-8000-%012d", player);
        s.uuid = uuid;
        s.name = "P" + std::to_string(player);
        s.salt = salt++;
        // Every submission carries this same hash, so no expectation here can rest on hashes being
        // distinct.
        s.hash = std::string(64, 'a');
        s.score = score;
        s.won = won;
        if (board == Board::MONTHLY) s.hagalaz = extra;
        if (board == Board::GAUNTLET) s.attempt = extra;
        return s;
    }

    // An empty answer is recorded as a failure and parsed as JSON null, which has size 0 and
    // iterates as empty, so the caller goes on without dereferencing an empty optional.
    nlohmann::json board(Board b, double when) {
        auto text = store->board_json(b, when);
        EXPECT_TRUE(text);
        return nlohmann::json::parse(text ? *text : "null");
    }
    std::vector<std::string> names(Board b, double when) {
        std::vector<std::string> out;
        for (const auto& e : board(b, when)) out.push_back(e["name"]);
        return out;
    }
};

using Names = std::vector<std::string>;

// Won runs rank by lowest score and lost runs follow by highest score: 30 (P1), 30 (P5), 80 (P4),
// then lost at 45 (P3) and lost at 5 (P2). P1's later 10 would have been the better score, so its
// absence shows that the first result counts and not the best.
TEST_P(StoreFixture, daily_keeps_each_players_first_result_and_ranks_lost_runs_last) {
    EXPECT_EQ(store->submit(make(Board::DAILY, 1, 30), DAY1), LeaderboardStore::Stored::NEW);
    store->submit(make(Board::DAILY, 2, 5, 0), DAY1);   // lost early
    store->submit(make(Board::DAILY, 3, 45, 0), DAY1);  // lost late
    store->submit(make(Board::DAILY, 4, 80), DAY1);
    store->submit(make(Board::DAILY, 1, 10), DAY1);  // a second daily the same day does not count
    store->submit(make(Board::DAILY, 5, 30), DAY1);  // ties keep the order of arrival
    EXPECT_EQ(names(Board::DAILY, DAY1), (Names{"P1", "P5", "P4", "P3", "P2"}));
    auto first = board(Board::DAILY, DAY1)[0];
    EXPECT_EQ(first, nlohmann::json::parse(R"({"name":"P1","won":1,"score":30})"));

    // The next day is a board of its own.
    store->submit(make(Board::DAILY, 1, 10), DAY2);
    EXPECT_EQ(names(Board::DAILY, DAY2), (Names{"P1"}));
    EXPECT_EQ(board(Board::DAILY, DAY2)[0]["score"], 10);
}

// The lowest total is the best here. P1 goes from 400 to 300 and the row takes the new hagalaz of
// 4 as well; P2 stays at 350 with hagalaz 0, so an ignored submission must not change any field of
// the row.
TEST_P(StoreFixture, monthly_keeps_each_players_best_total) {
    store->submit(make(Board::MONTHLY, 1, 400, 1, 2), DAY1);
    store->submit(make(Board::MONTHLY, 2, 350, 1, 0), DAY1);
    store->submit(make(Board::MONTHLY, 1, 300, 1, 4), DAY1);  // better: replaces
    store->submit(make(Board::MONTHLY, 2, 390, 1, 4), DAY1);  // worse: ignored
    auto b = board(Board::MONTHLY, DAY2);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0], nlohmann::json::parse(R"({"name":"P1","score":300,"hagalaz":4})"));
    EXPECT_EQ(b[1], nlohmann::json::parse(R"({"name":"P2","score":350,"hagalaz":0})"));
}

// Unlike the other boards, one player may hold several rows. The order is 60, 70, 90 and then the
// failed attempt, whose score of 0 would come first if won were not ranked before score.
TEST_P(StoreFixture, gauntlet_keeps_every_attempt_and_failed_ones_rank_last) {
    store->submit(make(Board::GAUNTLET, 1, 0, 0, 1), DAY1);
    store->submit(make(Board::GAUNTLET, 1, 90, 1, 2), DAY1);
    store->submit(make(Board::GAUNTLET, 2, 70, 1, 1), DAY1);
    store->submit(make(Board::GAUNTLET, 1, 60, 1, 3), DAY1);
    auto b = board(Board::GAUNTLET, DAY1 + 3600);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0], nlohmann::json::parse(R"({"name":"P1","attempt":3,"score":60})"));
    EXPECT_EQ(b[1]["score"], 70);
    EXPECT_EQ(b[2]["score"], 90);
    EXPECT_EQ(b[3], nlohmann::json::parse(R"({"name":"P1","attempt":1,"score":0})"));
    // A week later the board starts empty.
    EXPECT_TRUE(board(Board::GAUNTLET, DAY1 + 7 * 86400).empty());
}

// A retry is recognised by the content of the submission and not by its time: the same object sent
// five seconds or a day later adds no row and opens no new period.
TEST_P(StoreFixture, a_retried_body_is_the_same_submission) {
    auto s = make(Board::GAUNTLET, 1, 50, 1, 1);
    EXPECT_EQ(store->submit(s, DAY1), LeaderboardStore::Stored::NEW);
    EXPECT_EQ(store->submit(s, DAY1 + 5), LeaderboardStore::Stored::RETRY);
    EXPECT_EQ(store->submit(s, DAY2), LeaderboardStore::Stored::RETRY);  // even after midnight
    EXPECT_EQ(board(Board::GAUNTLET, DAY1).size(), 1u);
    // The same salt with another result is a new submission, not a retry.
    auto other = s;
    other.score = 40;
    other.attempt = 2;
    EXPECT_EQ(store->submit(other, DAY1), LeaderboardStore::Stored::NEW);
    EXPECT_EQ(board(Board::GAUNTLET, DAY1).size(), 2u);
}

// Players 0 to 129 score 200 down to 71, so the best arrives last and must push others out. The
// rows kept are 71 to 170; players 0 to 29, with 171 to 200, fall off.
TEST_P(StoreFixture, a_board_holds_at_most_one_hundred_rows_best_first) {
    for (int p = 0; p < 130; ++p) store->submit(make(Board::DAILY, p, 200 - p), DAY1);
    auto b = board(Board::DAILY, DAY1);
    ASSERT_EQ(b.size(), 100u);
    EXPECT_EQ(b[0]["score"], 71);
    EXPECT_EQ(b[99]["score"], 170);
}

// The count spans all boards but only one player. From DAY1 + 50 on, player 1 has the two gauntlet
// submissions at +100 and +200; the daily at DAY1 is too early and the one at +200 by player 2 is
// not theirs.
TEST_P(StoreFixture, a_players_recent_submissions_are_counted_from_a_time_on) {
    store->submit(make(Board::DAILY, 1, 10), DAY1);
    store->submit(make(Board::GAUNTLET, 1, 20, 1, 1), DAY1 + 100);
    store->submit(make(Board::GAUNTLET, 1, 30, 1, 2), DAY1 + 200);
    store->submit(make(Board::GAUNTLET, 2, 30, 1, 1), DAY1 + 200);
    auto recent = store->recent_submissions(make(Board::DAILY, 1, 0).uuid, DAY1 + 50);
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->count, 2);
    EXPECT_DOUBLE_EQ(recent->oldest, DAY1 + 100);
    // A player without submissions gets a count of 0 in a filled result; an empty optional would
    // fail the check below.
    recent = store->recent_submissions(make(Board::DAILY, 3, 0).uuid, DAY1);
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->count, 0);
}

// A kept run as the store sees it: any text stands in, the store does not read it.
void with_run(CheckedSubmission& s, const std::string& text, const std::string& digest) {
    s.run_text = text;
    s.run_digest = digest;
}

// Only a row whose submission carried a run has an "entry" key. That number, together with the
// board, is what run_of takes to find the run again.
TEST_P(StoreFixture, a_kept_run_is_named_by_its_row_and_served_with_the_rows_fields) {
    auto kept = make(Board::DAILY, 1, 30);
    with_run(kept, R"({"format":"hexstead-run","n":1})", std::string(64, '1'));
    auto lost = make(Board::DAILY, 2, 12, 0);
    with_run(lost, R"({"format":"hexstead-run","n":2})", std::string(64, '2'));
    ASSERT_EQ(store->submit(kept, DAY1), LeaderboardStore::Stored::NEW);
    ASSERT_EQ(store->submit(lost, DAY1), LeaderboardStore::Stored::NEW);
    store->submit(make(Board::DAILY, 3, 20), DAY1);  // sent without a run (an older game)

    auto rows = board(Board::DAILY, DAY1);
    ASSERT_EQ(names(Board::DAILY, DAY1), (Names{"P3", "P1", "P2"}));
    EXPECT_EQ(rows[0], nlohmann::json::parse(R"({"name":"P3","won":1,"score":20})")) << "a row without a run names none";
    ASSERT_TRUE(rows[1].contains("entry"));
    ASSERT_TRUE(rows[2].contains("entry"));

    struct Case {
        Board board;
        std::int64_t entry;
        LeaderboardStore::Found found;
        const char* body;
    };
    // The sum of both entries plus 100 is larger than either one, which gives the last case a
    // number that names no row.
    const std::int64_t first = rows[1]["entry"], last = rows[2]["entry"];
    const Case cases[] = {
        {Board::DAILY, first, LeaderboardStore::Found::YES, R"({"format":"hexstead-run","n":1})"},
        {Board::DAILY, last, LeaderboardStore::Found::YES, R"({"format":"hexstead-run","n":2})"},
        {Board::GAUNTLET, first, LeaderboardStore::Found::NO, ""},  // another board's entry
        {Board::DAILY, first + last + 100, LeaderboardStore::Found::NO, ""},
    };
    for (const Case& c : cases) {
        LeaderboardStore::StoredRun run;
        EXPECT_EQ(store->run_of(c.board, c.entry, run), c.found) << c.entry;
        // When nothing is found the run is not looked at, so the body in those cases is only a
        // filler.
        if (c.found != LeaderboardStore::Found::YES) continue;
        EXPECT_EQ(run.entry, c.entry);
        EXPECT_EQ(run.body, c.body);
    }
    LeaderboardStore::StoredRun run;
    // The served document joins the ranking fields of the row with the run, which is embedded as a
    // JSON object and not as a quoted string.
    ASSERT_EQ(store->run_of(Board::DAILY, last, run), LeaderboardStore::Found::YES);
    EXPECT_EQ(nlohmann::json::parse(stored_run_json(Board::DAILY, run)),
              nlohmann::json::parse(R"({"entry":)" + std::to_string(last) +
                                    R"(,"name":"P2","score":12,"won":0,"run":{"format":"hexstead-run","n":2}})"));
}

// Two checks meet here: an identical body is a RETRY, while a different body with a digest already
// taken on that board and period is COPIED. The retry has to be recognised first, or the owner's
// own resend would be answered COPIED.
TEST_P(StoreFixture, a_run_is_taken_once_per_board_and_period_and_a_retry_is_still_a_retry) {
    const std::string digest(64, 'c');
    auto own = make(Board::GAUNTLET, 1, 50, 1, 1);
    with_run(own, "{}", digest);
    auto copy = make(Board::GAUNTLET, 2, 50, 1, 1);  // another player sends the same run
    with_run(copy, "{}", digest);
    EXPECT_EQ(store->submit(own, DAY1), LeaderboardStore::Stored::NEW);
    EXPECT_EQ(store->submit(own, DAY1 + 1), LeaderboardStore::Stored::RETRY);
    EXPECT_EQ(store->submit(copy, DAY1 + 2), LeaderboardStore::Stored::COPIED);
    auto again = own;  // the owner's own second body with the same run: still a copy
    // A new salt alone makes this another body, so it is no longer a retry and the digest decides.
    again.salt = 999;
    EXPECT_EQ(store->submit(again, DAY1 + 3), LeaderboardStore::Stored::COPIED);
    EXPECT_EQ(names(Board::GAUNTLET, DAY1), (Names{"P1"}));
    // The daily of the same day is another board, next week another period.
    auto daily = make(Board::DAILY, 2, 50);
    with_run(daily, "{}", digest);
    EXPECT_EQ(store->submit(daily, DAY1), LeaderboardStore::Stored::NEW);
    // This body was answered COPIED a moment ago. NEW now shows that a refused copy is not
    // remembered as a submission, for otherwise the answer would be RETRY.
    EXPECT_EQ(store->submit(copy, DAY1 + 7 * 86400), LeaderboardStore::Stored::NEW);
    // Bodies without runs never collide.
    EXPECT_EQ(store->submit(make(Board::GAUNTLET, 3, 60, 1, 1), DAY1), LeaderboardStore::Stored::NEW);
    // Both bodies leave run_digest unset, so the rule of one run per period must not treat two
    // unset digests as equal.
    EXPECT_EQ(store->submit(make(Board::GAUNTLET, 4, 60, 1, 1), DAY1), LeaderboardStore::Stored::NEW);
}

// The parameter both selects the database in SetUp and becomes the suffix of the test's name, so
// it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreFixture, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hx::service
