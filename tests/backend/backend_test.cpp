#include "core/backend/backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/fake_transport.h"
#include "core/backend/wait.h"

namespace hx {
namespace {

using ::testing::ElementsAre;
using testing::FakeTransport;
using testing::no_connection;
using testing::ok;
using testing::status;

constexpr const char* BASE = "https://boards.test";
constexpr const char* CHECK = "abcdefghijklmn";
constexpr const char* UUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* DAILY_LIST =
    R"([{"name":"Ragna","won":1,"score":31},{"name":"Bj%C3%B6rn","won":0,"score":12}])";

struct BackendFixture : ::testing::Test {
    FakeTransport transport;
    ProfileRecord profile;
    SagaRecord saga;
    bool have_saga = true;
    int saves = 0;
    std::vector<std::string> retry_questions;
    std::vector<std::string> refusals;
    nlohmann::ordered_json run;  // none recorded unless a test gives one
    std::vector<Board> runs_asked;
    std::vector<std::string> log;
    std::vector<BoardList> loaded;
    int failed = 0;
    int next_draw = 7;
    std::unique_ptr<Backend> backend;
    Connection c1, c2;

    void SetUp() override {
        profile.uuid = UUID;
        profile.name = "Sigrid";
        saga.hagalaz = 3;
        LeaderboardSettings settings{BASE, CHECK, 10.0};
        BackendHooks hooks;
        hooks.profile = [this] { return &profile; };
        hooks.save_profile = [this] { ++saves; };
        hooks.saga = [this]() -> const SagaRecord* { return have_saga ? &saga : nullptr; };
        hooks.day_string = [] { return std::string("2026-12-30"); };
        hooks.randi_range = [this](int lo, int hi) {
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 999);
            return next_draw;
        };
        hooks.confirm_retry = [this](const std::string& label) { retry_questions.push_back(label); };
        hooks.log = [this](const std::string& line) { log.push_back(line); };
        hooks.run = [this](Board board) {
            runs_asked.push_back(board);
            return run;
        };
        hooks.refused = [this](const std::string& key) { refusals.push_back(key); };
        backend = std::make_unique<Backend>(transport, settings, hooks);
        c1 = backend->data_loaded.connect([this](const BoardList& l) { loaded.push_back(l); });
        c2 = backend->data_failed.connect([this] { ++failed; });
    }

    nlohmann::ordered_json body(std::size_t i) const {
        return nlohmann::ordered_json::parse(transport.sent.at(i).request.body);
    }
    std::vector<std::string> body_keys(std::size_t i) const {
        std::vector<std::string> keys;
        auto b = body(i);
        for (auto it = b.begin(); it != b.end(); ++it) keys.push_back(it.key());
        return keys;
    }
};

TEST(SaltedHash, is_sha256_of_uuid_check_text_and_salt_joined) {
    // SHA-256("abc") from FIPS 180-2.
    EXPECT_EQ(salted_hash("a", "b", "c"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(salted_hash("ab", "", "c"), salted_hash("a", "b", "c"));
}

TEST_F(BackendFixture, daily_submission_records_the_profile_then_posts_a_salted_body) {
    backend->submit_daily(40, true);
    EXPECT_EQ(profile.daily.time, "2026-12-30");
    EXPECT_EQ(profile.daily.score, "40");
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(transport.sent.size(), 1u);
    const HttpRequest& r = transport.sent[0].request;
    EXPECT_EQ(r.method, HttpMethod::POST);
    EXPECT_EQ(r.url, std::string(BASE) + "/saveDaily_v2");
    EXPECT_THAT(r.headers, ElementsAre(std::pair<std::string, std::string>("Content-Type", "text/plain")));
    EXPECT_DOUBLE_EQ(r.timeout_seconds, 10.0);
    EXPECT_THAT(body_keys(0), ElementsAre("salt", "hash", "uuid", "name", "score", "won"));
    auto b = body(0);
    EXPECT_EQ(b["salt"], "107");
    EXPECT_EQ(b["hash"], salted_hash(UUID, CHECK, "107"));
    EXPECT_EQ(b["uuid"], UUID);
    EXPECT_EQ(b["name"], "Sigrid");
    EXPECT_EQ(b["score"], 40);
    EXPECT_EQ(b["won"], 1);
    EXPECT_EQ(backend->wait_marker(), Board::DAILY);
}

TEST_F(BackendFixture, lost_daily_records_a_dash_but_sends_its_moons) {
    backend->submit_daily(40, false);
    EXPECT_EQ(profile.daily.score, "\u2013");
    EXPECT_EQ(body(0)["score"], 40);
    EXPECT_EQ(body(0)["won"], 0);
}

TEST_F(BackendFixture, monthly_and_gauntlet_bodies_carry_their_boards_keys) {
    backend->submit_monthly(333);
    EXPECT_EQ(transport.sent[0].request.url, std::string(BASE) + "/saveMonthly_v2");
    EXPECT_THAT(body_keys(0), ElementsAre("salt", "hash", "uuid", "name", "score", "hagalaz"));
    EXPECT_EQ(body(0)["score"], 333);
    EXPECT_EQ(body(0)["hagalaz"], 3);

    struct Case {
        std::vector<int> attempts;
        int score, won, attempt;
    };
    const Case cases[] = {{{95}, 95, 1, 1}, {{95, 0}, 0, 0, 2}, {{0, 88, 71}, 71, 1, 3}};
    for (const auto& c : cases) {
        profile.gauntlet.attempts = c.attempts;
        backend->submit_gauntlet();
        std::size_t i = transport.sent.size() - 1;
        EXPECT_EQ(transport.sent[i].request.url, std::string(BASE) + "/saveGauntlet");
        EXPECT_THAT(body_keys(i), ElementsAre("salt", "hash", "uuid", "name", "score", "won", "attempt"));
        EXPECT_EQ(body(i)["score"], c.score);
        EXPECT_EQ(body(i)["won"], c.won);
        EXPECT_EQ(body(i)["attempt"], c.attempt);
    }
    EXPECT_EQ(saves, 0);  // only the daily writes the profile
}

TEST_F(BackendFixture, every_submission_draws_a_fresh_salt) {
    next_draw = 0;
    backend->submit_monthly(1);
    next_draw = 999;
    backend->submit_monthly(1);
    EXPECT_EQ(body(0)["salt"], "100");
    EXPECT_EQ(body(1)["salt"], "1099");
    EXPECT_NE(body(0)["hash"], body(1)["hash"]);
}

TEST_F(BackendFixture, gauntlet_without_an_attempt_sends_nothing) {
    backend->submit_gauntlet();
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_FALSE(backend->unsent());
}

TEST_F(BackendFixture, second_load_of_a_board_comes_from_the_cache_within_the_call) {
    backend->get_daily();
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].request.method, HttpMethod::GET);
    EXPECT_EQ(transport.sent[0].request.url, std::string(BASE) + "/getDailyLeaderboard_v2");
    EXPECT_TRUE(loaded.empty());
    transport.answer_and_poll(0, ok(DAILY_LIST));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0][1].name, "Bj\u00f6rn");

    backend->get_daily();
    EXPECT_EQ(transport.sent.size(), 1u);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1], loaded[0]);
}

TEST_F(BackendFixture, each_board_consults_its_own_cache_entry) {
    backend->get_monthly();
    transport.answer_and_poll(0, ok("[]"));
    backend->get_gauntlet();
    ASSERT_EQ(transport.sent.size(), 2u);
    EXPECT_EQ(transport.sent[1].request.url, std::string(BASE) + "/getGauntletLeaderboard");
    backend->get_daily();
    ASSERT_EQ(transport.sent.size(), 3u);
    EXPECT_EQ(transport.sent[2].request.url, std::string(BASE) + "/getDailyLeaderboard_v2");
}

TEST_F(BackendFixture, load_waits_for_a_pending_submission_to_that_board) {
    backend->submit_daily(31, true);
    backend->get_daily();
    EXPECT_EQ(transport.sent.size(), 1u);  // no GET
    EXPECT_TRUE(loaded.empty());
    backend->get_monthly();  // another board is not blocked
    EXPECT_EQ(transport.sent.size(), 2u);

    transport.answer_and_poll(0, ok(DAILY_LIST));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0][0].name, "Ragna");
    EXPECT_EQ(backend->cached(Board::DAILY), loaded[0]);
    EXPECT_FALSE(backend->wait_marker());
    EXPECT_FALSE(backend->unsent());
}

TEST_F(BackendFixture, failed_submission_asks_to_retry_and_the_retry_sends_the_identical_body) {
    backend->submit_daily(31, true);
    transport.answer_and_poll(0, status(500, "oops"));
    EXPECT_EQ(failed, 1);
    EXPECT_THAT(retry_questions, ElementsAre("T_UI_SCORE_RETRY"));
    EXPECT_EQ(backend->wait_marker(), Board::DAILY);
    ASSERT_TRUE(backend->unsent());

    backend->send_data();  // the player said yes
    ASSERT_EQ(transport.sent.size(), 2u);
    EXPECT_EQ(transport.sent[1].request.url, transport.sent[0].request.url);
    EXPECT_EQ(transport.sent[1].request.body, transport.sent[0].request.body);
    EXPECT_EQ(saves, 1);  // a retry does not record the daily again

    transport.answer_and_poll(1, ok(DAILY_LIST));
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(backend->unsent());
    EXPECT_FALSE(backend->wait_marker());
}

TEST_F(BackendFixture, declined_retry_blocks_the_board_until_a_request_succeeds) {
    backend->submit_daily(31, true);
    transport.answer_and_poll(0, no_connection());
    backend->get_daily();
    EXPECT_EQ(transport.sent.size(), 1u);

    // A failing load while the submission is unsent asks again.
    backend->get_monthly();
    transport.answer_and_poll(1, no_connection());
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(retry_questions.size(), 2u);

    backend->get_monthly();
    transport.answer_and_poll(2, ok("[]"));
    EXPECT_FALSE(backend->wait_marker());
    backend->get_daily();
    EXPECT_EQ(transport.sent.size(), 4u);
}

TEST_F(BackendFixture, success_of_another_request_does_not_drop_the_unsent_submission) {
    backend->submit_daily(31, true);
    backend->get_monthly();
    transport.answer_and_poll(1, ok("[]"));
    ASSERT_TRUE(backend->unsent());
    // The daily's own answer fails later: the score is still there to retry.
    transport.answer_and_poll(0, status(503));
    EXPECT_EQ(retry_questions.size(), 1u);
    backend->send_data();
    EXPECT_EQ(transport.sent.back().request.body, transport.sent[0].request.body);
}

TEST_F(BackendFixture, a_failed_load_without_unsent_submission_asks_nothing) {
    backend->get_gauntlet();
    transport.answer_and_poll(0, status(404));
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(retry_questions.empty());
    EXPECT_FALSE(backend->cached(Board::GAUNTLET));
    backend->get_gauntlet();  // nothing cached: a refresh asks the service again
    EXPECT_EQ(transport.sent.size(), 2u);
}

TEST_F(BackendFixture, submission_started_from_a_data_loaded_subscriber_keeps_its_wait_marker) {
    Connection c = backend->data_loaded.connect([this](const BoardList&) {
        if (transport.sent.size() == 1) backend->submit_monthly(200);
    });
    backend->get_daily();
    transport.answer_and_poll(0, ok("[]"));
    EXPECT_EQ(backend->wait_marker(), Board::MONTHLY);
    backend->get_monthly();
    EXPECT_EQ(transport.sent.size(), 2u);
}

TEST_F(BackendFixture, answers_that_are_not_lists_fail_without_touching_the_cache) {
    backend->get_daily();
    transport.answer_and_poll(0, ok(DAILY_LIST));
    const std::vector<HttpAnswer> bad = {
        ok(""),          ok("{}"),
        ok("null"),      ok("[{\"name\":"),
        ok("\xff\xfe["), ok(std::string(5000, '[')),
        ok("\"[]\""),    status(302, "[]"),
        status(204),     status(500, DAILY_LIST),
        no_connection(),
    };
    backend->submit_daily(1, true);
    for (const auto& answer : bad) {
        transport.answer_and_poll(transport.sent.size() - 1, answer);
        backend->send_data();
    }
    EXPECT_EQ(retry_questions.size(), bad.size());
    EXPECT_EQ(failed, static_cast<int>(bad.size()));
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(backend->cached(Board::DAILY)->size(), 2u);
    EXPECT_TRUE(backend->unsent());
}

TEST_F(BackendFixture, odd_entries_are_read_as_far_as_they_make_sense) {
    backend->get_monthly();
    std::string weird = R"([1, "x", null, {"name": 5, "score": "9", "hagalaz": 9},
        {"name": "%E5%8C%97%20%ZZ", "score": 12.0, "hagalaz": 4, "won": true, "attempt": 2},
        {"name": "%0D%0Aevil", "score": 1e300}, {}])";
    transport.answer_and_poll(0, ok(weird));
    ASSERT_EQ(loaded.size(), 1u);
    const BoardList& l = loaded[0];
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].name, "");
    EXPECT_FALSE(l[0].score);
    EXPECT_FALSE(l[0].hagalaz);
    EXPECT_EQ(l[1].name, "%E5%8C%97%20%ZZ");  // not decodable: shown as sent
    EXPECT_EQ(l[1].score, 12);
    EXPECT_EQ(l[1].hagalaz, 4);
    EXPECT_EQ(l[1].won, true);
    EXPECT_EQ(l[1].attempt, 2);
    EXPECT_EQ(l[2].name, "evil");  // line breaks never reach a label
    EXPECT_FALSE(l[2].score);
}

TEST_F(BackendFixture, a_long_answer_is_cut_to_the_rows_a_board_has) {
    std::string many = "[";
    for (int i = 0; i < 500; ++i) many += std::string(i ? "," : "") + R"({"name":"n","attempt":1,"score":5})";
    many += "]";
    backend->get_gauntlet();
    transport.answer_and_poll(0, ok(many));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].size(), MAX_BOARD_ENTRIES);
}

TEST_F(BackendFixture, the_check_text_never_leaves_in_a_body_an_address_or_a_log_line) {
    backend->submit_daily(3, true);
    backend->submit_monthly(4);
    profile.gauntlet.attempts = {5};
    backend->submit_gauntlet();
    backend->get_daily();
    for (std::size_t i = 0; i < transport.sent.size(); ++i) transport.answer(i, status(500, CHECK));
    transport.poll();
    ASSERT_FALSE(log.empty());
    for (const auto& s : transport.sent) {
        EXPECT_EQ(s.request.body.find(CHECK), std::string::npos);
        EXPECT_EQ(s.request.url.find(CHECK), std::string::npos);
    }
    for (const auto& line : log) EXPECT_EQ(line.find(CHECK), std::string::npos) << line;
}

TEST_F(BackendFixture, answers_arriving_after_the_client_is_gone_are_dropped) {
    backend->get_daily();
    backend.reset();
    transport.answer_and_poll(0, ok("[]"));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(BackendFixture, board_watch_keeps_the_first_outcome) {
    BoardWatch watch(*backend);
    EXPECT_FALSE(watch.done());
    backend->get_daily();
    transport.answer_and_poll(0, status(500));
    EXPECT_TRUE(watch.done());
    EXPECT_TRUE(watch.failed());
    BoardWatch second(*backend);
    backend->get_daily();
    transport.answer_and_poll(1, ok(DAILY_LIST));
    ASSERT_TRUE(second.list());
    EXPECT_EQ(second.list()->size(), 2u);
    EXPECT_TRUE(watch.failed());
}

// What the driver's leaderboard command does: load and wait for the outcome.
TEST_F(BackendFixture, load_and_wait_gives_the_list_the_failure_or_nothing_in_time) {
    auto pending = load_board_and_wait(*backend, transport, Board::DAILY, 0.05);
    EXPECT_FALSE(pending);  // never answered
    transport.answer(0, ok(DAILY_LIST));
    transport.poll();
    auto cached = load_board_and_wait(*backend, transport, Board::DAILY, 0.05);
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->failed);
    EXPECT_EQ(cached->list.size(), 2u);

    backend->get_gauntlet();
    transport.answer(transport.sent.size() - 1, status(500));
    auto failed_load = load_board_and_wait(*backend, transport, Board::MONTHLY, 0.5);
    ASSERT_TRUE(failed_load);  // the gauntlet's failure came first: a watcher takes whatever comes
    EXPECT_TRUE(failed_load->failed);
}

TEST(BackendWithoutHooks, submissions_need_a_profile_and_nothing_crashes) {
    FakeTransport transport;
    Backend backend(transport, LeaderboardSettings{BASE, CHECK, 10.0}, BackendHooks{});
    backend.submit_daily(1, true);
    backend.submit_monthly(1);
    backend.submit_gauntlet();
    backend.send_data();
    EXPECT_TRUE(transport.sent.empty());
    backend.get_daily();
    transport.answer_and_poll(0, status(500));
    EXPECT_EQ(transport.sent.size(), 1u);
}

TEST_F(BackendFixture, daily_and_gauntlet_bodies_carry_their_run_and_the_monthly_none) {
    run = {{"format", "hexstead-run"}, {"commands", nlohmann::ordered_json::array()}};
    backend->submit_daily(31, true);
    profile.gauntlet.attempts = {40};
    backend->submit_gauntlet();
    backend->submit_monthly(70);
    ASSERT_EQ(transport.sent.size(), 3u);
    EXPECT_EQ(body(0)["run"], run);
    EXPECT_EQ(body(1)["run"], run);
    EXPECT_FALSE(body(2).contains("run"));
    EXPECT_THAT(runs_asked, ElementsAre(Board::DAILY, Board::GAUNTLET));
    run = nullptr;  // nothing recorded (a run continued from an older save): the body goes without
    backend->submit_daily(31, true);
    EXPECT_FALSE(body(3).contains("run"));
}

// A run that could not be played at all is not called a forgery.
TEST(RefusalNotice, a_run_that_could_not_be_played_is_told_apart_from_one_that_played_to_another_result) {
    const struct {
        const char* key;
        const char* notice;
    } cases[] = {
        {"run_score_mismatch", SCORE_REFUSED_NOTICE},  {"run_result_mismatch", SCORE_REFUSED_NOTICE},
        {"run_player_mismatch", SCORE_REFUSED_NOTICE}, {"run_refused", SCORE_REFUSED_NOTICE},
        {"run_unfinished", SCORE_REFUSED_NOTICE},      {"run_wrong_period", SCORE_REFUSED_NOTICE},
        {"run_missing", SCORE_UNCHECKED_NOTICE},       {"run_malformed", SCORE_UNCHECKED_NOTICE},
        {"run_over_budget", SCORE_UNCHECKED_NOTICE},
    };
    for (const auto& c : cases) EXPECT_STREQ(refusal_notice(c.key), c.notice) << c.key;
}

TEST_F(BackendFixture, a_score_whose_run_is_refused_is_dropped_and_told_not_retried) {
    backend->submit_daily(31, true);
    transport.answer_and_poll(0, status(422, R"({"error":"run_mismatch"})"));
    EXPECT_THAT(refusals, ElementsAre("run_mismatch"));
    EXPECT_EQ(backend->last_refusal(), "run_mismatch");
    EXPECT_TRUE(retry_questions.empty());
    EXPECT_FALSE(backend->unsent());
    EXPECT_FALSE(backend->wait_marker());
    EXPECT_EQ(failed, 1);
    // The board loads again straight away: nothing waits on the dropped score.
    backend->get_daily();
    EXPECT_EQ(transport.sent.size(), 2u);
}

TEST_F(BackendFixture, other_refusals_and_answers_to_other_requests_still_ask_to_retry) {
    const struct {
        int status;
        const char* body;
    } cases[] = {{400, R"({"error":"body has the wrong keys"})"}, {422, "not json"}, {400, R"({"error":7})"}};
    for (const auto& c : cases) {
        retry_questions.clear();
        backend->submit_daily(31, true);
        transport.answer_and_poll(transport.sent.size() - 1, status(c.status, c.body));
        EXPECT_THAT(retry_questions, ElementsAre("T_UI_SCORE_RETRY")) << c.body;
        EXPECT_TRUE(backend->unsent()) << c.body;
    }
    EXPECT_TRUE(refusals.empty());
}

// A row's run through the same client: one GET on the board's run path, its answer read with the
// limits of a run from elsewhere, and every way it can fail told apart from "none kept".
TEST_F(BackendFixture, a_rows_run_is_fetched_on_its_boards_run_path_and_each_failure_is_named) {
    const std::string run = R"({"format":"hexstead-run","version":1,"mode":"daily","now":1800360000.0,)"
                            R"("gameplay":{},"tutorial":0,"commands":[],"steps":[[10,0.5]]})";
    auto served = [&](const std::string& entry, const std::string& mode, const char* version = "1") {
        std::string r = run;
        r.replace(r.find("daily"), 5, mode);
        r.replace(r.find("\"version\":1"), 11, std::string("\"version\":") + version);
        return R"({"entry":)" + entry + R"(,"name":"Bj%C3%B6rn","score":31,"won":1,"run":)" + r + "}";
    };
    const struct {
        const char* what;
        Board board;
        HttpAnswer answer;
        const char* failure;  // nullptr: the run arrives
    } cases[] = {
        {"a daily's run", Board::DAILY, ok(served("5", "daily")), nullptr},
        {"a gauntlet attempt's run", Board::GAUNTLET, ok(served("5", "gauntlet")), nullptr},
        {"a row without a run", Board::DAILY, status(404, R"({"error":"no_run"})"), Backend::RUN_NOT_KEPT},
        {"a failing service", Board::DAILY, status(500), Backend::RUN_FETCH_FAILED},
        {"no connection", Board::DAILY, no_connection(), Backend::RUN_FETCH_FAILED},
        {"another entry's run", Board::DAILY, ok(served("6", "daily")), Backend::RUN_FETCH_FAILED},
        {"a gauntlet run for a daily row", Board::DAILY, ok(served("5", "gauntlet")), Backend::RUN_FETCH_FAILED},
        {"no run in the answer", Board::DAILY, ok(R"({"entry":5,"name":"x","score":1,"won":1})"),
         Backend::RUN_FETCH_FAILED},
        {"a run of another version", Board::DAILY, ok(served("5", "daily", "9")), Backend::RUN_FETCH_FAILED},
        {"not JSON", Board::DAILY, ok("{"), Backend::RUN_FETCH_FAILED},
    };
    for (const auto& c : cases) {
        std::vector<WatchedRun> runs;
        std::vector<std::string> failures;
        Connection a = backend->run_loaded.connect([&](const WatchedRun& r) { runs.push_back(r); });
        Connection b = backend->run_failed.connect(
            [&](Board, std::int64_t, const std::string& why) { failures.push_back(why); });
        const std::size_t sent = transport.sent.size();
        backend->get_run(c.board, 5);
        ASSERT_EQ(transport.sent.size(), sent + 1) << c.what;
        const HttpRequest& request = transport.sent.back().request;
        EXPECT_EQ(request.method, HttpMethod::GET) << c.what;
        EXPECT_EQ(request.url, std::string(BASE) + board_info(c.board).run_path + "?entry=5") << c.what;
        EXPECT_GT(request.max_answer_bytes, RunLimits{}.max_bytes) << c.what;
        transport.answer_and_poll(sent, c.answer);
        if (c.failure == nullptr) {
            ASSERT_EQ(runs.size(), 1u) << c.what;
            EXPECT_TRUE(failures.empty()) << c.what;
            EXPECT_EQ(runs[0].name, "Bj\u00f6rn");
            EXPECT_EQ(runs[0].score, 31);
            EXPECT_EQ(runs[0].run.frames(), 10);
        } else {
            EXPECT_TRUE(runs.empty()) << c.what;
            EXPECT_THAT(failures, ElementsAre(c.failure)) << c.what;
        }
    }
    // The monthly board keeps no runs: nothing is asked.
    std::vector<std::string> failures;
    Connection b = backend->run_failed.connect([&](Board, std::int64_t, const std::string& why) { failures.push_back(why); });
    const std::size_t sent = transport.sent.size();
    backend->get_run(Board::MONTHLY, 5);
    EXPECT_EQ(transport.sent.size(), sent);
    EXPECT_THAT(failures, ElementsAre(Backend::RUN_NOT_KEPT));
    EXPECT_EQ(failed, 0) << "a run's failure is not the board's";
}

}  // namespace
}  // namespace hx
