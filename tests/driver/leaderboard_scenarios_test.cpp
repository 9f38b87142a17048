// The leaderboards end to end: the local service on a free loopback port, the driver's session
// talking to it over libcurl, and a daily, a saga of six won settlements and a gauntlet attempt of
// three missions played to their ends by the bench's bot. Each board then lists the player's result
// as the rules computed it: straight after the submission, after a restart (loaded anew from the
// service, not from the client's cache) and through the real hexstead-sim binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../bench/bot.h"
#include "core/driver/driver.h"
#include "platform/curl_transport.h"
#include "sim_process.h"
#include "support/service_process.h"

namespace hx::test {
namespace {

// Spaces and non-Latin letters: the name crosses the wire percent-encoded and comes back decoded.
const std::string player = "\u00de\u00f3rd\u00eds \u00c1sgeirsd\u00f3ttir \u96ea";

// The instants the existing scenarios play at: a day whose daily makes every action instant, the
// saga's fixed noon, a week whose three missions the bot wins.
const std::string daily_day = "2027-01-19T12:00:00Z";
const std::string gauntlet_week = "2027-01-06T12:00:00Z";

struct Results {
    int daily_moons = 0;
    int saga_moons = 0;
    int gauntlet_moons = 0;
};

struct LeaderboardScenario : ::testing::Test {
    std::filesystem::path db_dir = hx::testing::fresh_temp_dir("driver-boards");
    // The scenarios play fixed days and weeks; the service's clock is today's.
    hx::testing::ServiceProcess service{db_dir / "boards.db", {"--any-period"}};
    TempDir dir;
    std::unique_ptr<driver::Driver> sim;

    void SetUp() override { ASSERT_TRUE(service.running()); }
    void TearDown() override {
        sim.reset();
        EXPECT_EQ(service.stop(), 0);
        std::error_code ec;
        std::filesystem::remove_all(db_dir, ec);
    }

    // A start of the game on the same data directory at another instant.
    void boot(const std::string& now) {
        sim.reset();
        driver::Options options;
        options.data_dir = dir.path();
        options.now = driver::parse_utc(now);
        options.local_seconds = 10 * 3600;
        options.leaderboard_url = service.url();
        options.make_transport = [] { return std::make_unique<CurlTransport>(); };
        sim = std::make_unique<driver::Driver>(options);
        ASSERT_TRUE(sim->ok());
    }
    Json ask(const Json& command) { return Json::parse(sim->handle_line(command.dump())); }
    Json ok(const Json& command) {
        Json a = ask(command);
        EXPECT_TRUE(a["ok"].get<bool>()) << command.dump() << " -> " << a.dump().substr(0, 400);
        return a;
    }
    Json state() { return ok({{"op", "state"}}); }
    bench::BotOutcome play() { return bench::Bot(sim->session()).play(); }
    void settle(int clan, int region) {
        Json chosen = ok({{"op", "choose_clan"}, {"clan", clan}});
        ASSERT_TRUE(chosen["available"].get<bool>()) << clan;
        ok({{"op", "choose_region"}, {"region", region}});
        ok({{"op", "start_game"}});
    }

    // The first start: a named player past the tutorial, at the fast speed (kept in the data directory).
    void first_start() {
        boot(daily_day);
        ok({{"op", "skip_tutorial"}});
        ok({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});
        // The name a platform would give; the driver has no command for it.
        sim->session().data.profile.name = player;
        ASSERT_TRUE(sim->session().data.save_profile());
    }

    int play_daily() {
        boot(daily_day);
        Json draw = ok({{"op", "daily"}});
        EXPECT_EQ(draw["setup"], 10);
        ok({{"op", "start_daily"},
            {"clan", draw["clan"]},
            {"region", draw["region"]},
            {"setup", draw["setup"]}});
        bench::BotOutcome out = play();
        EXPECT_TRUE(out.ended);
        EXPECT_EQ(out.result, GAME_WON);
        Json s = state();
        EXPECT_EQ(s["logic"]["screen"], "daily");
        EXPECT_EQ(s["profile"]["daily"]["score"], std::to_string(out.turn));
        return out.turn;
    }

    int play_saga() {
        boot(fixed_now);
        ok({{"op", "start_saga"}});
        ok({{"op", "select_difficulty"}, {"level", 0}});
        // Clans and regions in an order the bot wins at this level and seed; each clan comes once
        // the saga has the wins it needs.
        const int steps[][2] = {{0, 0}, {1, 5}, {2, 1}, {4, 2}, {3, 3}, {5, 4}};
        int moons = 0;
        for (const auto& [clan, region] : steps) {
            SCOPED_TRACE("clan " + std::to_string(clan) + " region " + std::to_string(region));
            settle(clan, region);
            bench::BotOutcome out = play();
            EXPECT_TRUE(out.ended);
            EXPECT_EQ(out.result, GAME_WON);
            moons += out.turn;
            EXPECT_EQ(state()["logic"]["screen"], "saga");
            // The sixth win ends the saga here, which sends its total to the monthly board.
            ok({{"op", "saga_screen"}});
        }
        Json s = state();
        EXPECT_EQ(s["saga"], nullptr);
        EXPECT_EQ(s["profile"]["saga"]["wins"], 1);
        EXPECT_EQ(s["profile"]["saga"]["highscore"], moons);
        return moons;
    }

    int play_gauntlet() {
        boot(gauntlet_week);
        int moons = 0;
        for (int mission : {2, 1, 0}) {
            SCOPED_TRACE(mission);
            Json m = ok({{"op", "gauntlet_select"}})["missions"][mission];
            EXPECT_FALSE(m["done"].get<bool>());
            ok({{"op", "start_gauntlet"},
                {"quest", m["quest"]},
                {"region", m["region"]},
                {"clan", m["clan"]}});
            bench::BotOutcome out = play();
            EXPECT_TRUE(out.ended);
            EXPECT_EQ(out.result, GAME_WON);
            moons += out.turn;
        }
        Json s = state();
        EXPECT_EQ(s["logic"]["screen"], "gauntlet");
        EXPECT_EQ(s["profile"]["gauntlet"]["attempts"], Json::array({moons}));
        return moons;
    }
};

// The rows of a `leaderboard` answer that belong to the player.
std::vector<Json> rows_of(const Json& answer, const std::string& name) {
    std::vector<Json> rows;
    if (!answer.contains("list")) return rows;
    for (const auto& row : answer["list"])
        if (row.value("name", "") == name) rows.push_back(row);
    return rows;
}

// Each board holds exactly one row of the player's, carrying what the rules computed; the daily's
// and the gauntlet's rows name the entry whose run the service kept, the monthly's none.
void expect_boards(const std::function<Json(const std::string&)>& load, const Results& r) {
    const struct {
        const char* board;
        Json row;
        bool run_kept;
    } expected[] = {
        {"daily", {{"name", player}, {"won", true}, {"score", r.daily_moons}}, true},
        {"monthly", {{"name", player}, {"score", r.saga_moons}, {"hagalaz", 0}}, false},
        {"gauntlet", {{"name", player}, {"score", r.gauntlet_moons}, {"attempt", 1}}, true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.board);
        Json answer = load(e.board);
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        ASSERT_FALSE(answer.contains("failed")) << answer.dump();
        std::vector<Json> rows = rows_of(answer, player);
        ASSERT_EQ(rows.size(), 1u) << answer["list"].dump();
        EXPECT_EQ(rows[0].contains("entry"), e.run_kept) << rows[0].dump();
        if (e.run_kept) {
            EXPECT_GT(rows[0].value("entry", 0), 0) << rows[0].dump();
            rows[0].erase("entry");
        }
        EXPECT_EQ(rows[0], e.row);
    }
}

TEST_F(LeaderboardScenario, a_daily_a_saga_and_a_gauntlet_attempt_end_on_the_local_services_boards) {
    first_start();
    Results r;
    auto board = [&](const std::string& name) { return ok({{"op", "leaderboard"}, {"board", name}}); };

    // Each submission is answered with its board, which the next load waits for and shows.
    r.daily_moons = play_daily();
    EXPECT_GT(r.daily_moons, 0);
    Json daily = board("daily");
    ASSERT_EQ(rows_of(daily, player).size(), 1u) << daily.dump().substr(0, 400);
    EXPECT_EQ(rows_of(daily, player)[0]["score"], r.daily_moons);

    r.saga_moons = play_saga();
    EXPECT_EQ(rows_of(board("monthly"), player).size(), 1u);

    r.gauntlet_moons = play_gauntlet();
    EXPECT_EQ(rows_of(board("gauntlet"), player).size(), 1u);
    ASSERT_FALSE(sim->backend().unsent()) << "a submission was never answered";

    // A restart knows nothing of the boards: every list now comes from the service itself.
    boot(fixed_now);
    expect_boards(board, r);

    // And the real binary, pointed at the service by its option, reads the same boards.
    sim.reset();
    std::vector<std::string> args = sim_args(dir.path());
    args.insert(args.end(), {"--leaderboard-url", service.url()});
    SimProcess binary(args);
    ASSERT_TRUE(binary.started());
    expect_boards(
        [&](const std::string& name) {
            return binary.ask({{"op", "leaderboard"}, {"board", name}});
        },
        r);
    EXPECT_EQ(binary.finish(), 0);
}

}  // namespace
}  // namespace hx::test
