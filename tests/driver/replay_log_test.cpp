// The driver's replay log: the long replay's script is played with the log on, and each stretch of it
// that the driver alone plays (from a start on a data directory to the next start or the next move of
// the bench's player) is sent again, line by line from its log, to a new driver on a copy of that data
// directory. After every logged command the answer and the records must be those of the first run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "long_replay.h"

namespace hx::test {
namespace {

struct Logged {
    std::string line;    // as the log wrote it
    std::string answer;  // the first run's answer
    std::string state;   // the first run's records after it
};

struct Stretch {
    driver::Options options;
    TempDir start;  // the data directory as the stretch found it
    std::vector<Logged> steps;
};

driver::Options options_of(const Json& restart, const std::string& data_dir) {
    driver::Options options;
    options.data_dir = data_dir;
    options.now = driver::parse_utc(restart.value("now", ""));
    options.local_seconds = driver::parse_time_of_day(restart.value("local_time", ""));
    options.locale = restart.value("locale", "en");
    return options;
}

std::string state_of(driver::Driver& sim) {
    return sim.handle_line(R"({"op": "state"})");
}

// Replays a stretch from its log; the index of the first step that differs, or the stretch's length.
std::size_t replay(const Stretch& stretch, std::string& why) {
    TempDir dir;
    std::filesystem::copy(stretch.start.path(), dir.path(), std::filesystem::copy_options::recursive);
    driver::Options options = stretch.options;
    options.data_dir = dir.path();
    driver::Driver sim(options);
    for (std::size_t i = 0; i < stretch.steps.size(); ++i) {
        const Logged& step = stretch.steps[i];
        std::string answer = sim.handle_line(step.line);
        if (answer != step.answer) {
            why = "answer\n  first run " + step.answer.substr(0, 400) + "\n  replayed  " +
                  answer.substr(0, 400);
            return i;
        }
        if (state_of(sim) != step.state) {
            why = "records";
            return i;
        }
    }
    return stretch.steps.size();
}

TEST(ReplayLog, every_stretch_the_driver_plays_replays_from_its_log_to_the_same_records) {
    std::ifstream script(scenarios_dir + "/long_replay.jsonl");
    ASSERT_TRUE(script) << scenarios_dir;
    TempDir dir;
    ReplayPlayer player{dir.path(), nullptr};
    std::vector<std::string> log;
    std::unique_ptr<Stretch> stretch;
    std::size_t stretches = 0, replayed = 0, sent = 0;
    std::vector<std::string> ops;  // of the steps replayed

    auto finish = [&] {
        if (!stretch) return;
        std::string why;
        const std::size_t same = replay(*stretch, why);
        EXPECT_EQ(same, stretch->steps.size())
            << "stretch " << stretches << ", step " << same << ": the " << why << " differ after "
            << (same < stretch->steps.size() ? stretch->steps[same].line : std::string());
        ++stretches;
        replayed += stretch->steps.size();
        stretch.reset();
    };

    std::string line;
    while (std::getline(script, line)) {
        if (line.empty()) continue;
        Json command = Json::parse(line, nullptr, false);
        ASSERT_TRUE(command.is_object()) << line;
        if (command.contains("restart")) {
            finish();
            player.sim.reset();
            stretch = std::make_unique<Stretch>();
            std::filesystem::copy(dir.path(), stretch->start.path(),
                                  std::filesystem::copy_options::recursive);
            driver::Options options = options_of(command["restart"], dir.path());
            stretch->options = options;
            options.on_replay_line = [&log](const std::string& l) { log.push_back(l); };
            player.sim = std::make_unique<driver::Driver>(options);
            ASSERT_TRUE(player.sim->ok());
            continue;
        }
        ASSERT_NE(player.sim, nullptr);
        if (command.contains("bot")) {
            // The bench's player moves outside the driver's commands: the stretch ends before it.
            finish();
            std::string answer;
            ASSERT_TRUE(player.play(line, answer));
            continue;
        }
        const std::size_t before = log.size();
        const std::string answer = player.sim->handle_line(line);
        ++sent;
        const Json a = Json::parse(answer);
        const std::string op = command.value("op", "");
        const bool reads = op == "state" || op == "text" || op == "hash" || op == "rng" || op == "day" ||
                           op == "daily" || op == "achievements";
        if (reads || (!a["ok"].get<bool>() && !a.contains("file"))) {
            EXPECT_EQ(log.size(), before) << "logged a read or a refusal: " << line;
            continue;
        }
        ASSERT_EQ(log.size(), before + 1) << "not logged: " << line;
        EXPECT_EQ(Json::parse(log.back()), command);
        if (!stretch) continue;
        stretch->steps.push_back({log.back(), answer, state_of(*player.sim)});
        ops.push_back(op);
    }
    finish();
    EXPECT_GE(stretches, 6u);
    // The stretches hold the player's requests of every kind, not only the clock.
    std::string missing;
    for (const char* op : {"start_saga", "select_difficulty", "choose_clan", "choose_region", "start_game",
                           "activate", "explore", "build", "cancel", "advance", "overlay", "menu", "renown",
                           "continue_game", "start_daily", "gauntlet_select", "start_gauntlet", "reload"})
        if (std::find(ops.begin(), ops.end(), op) == ops.end()) missing += std::string(" ") + op;
    EXPECT_EQ(missing, "") << replayed << " steps replayed of " << sent << " lines sent";
}

TEST(ReplayLog, a_write_that_failed_is_logged_for_what_it_did_in_memory) {
    TempDir dir;
    std::vector<std::string> log;
    driver::Options options;
    options.data_dir = dir.path();
    options.now = driver::parse_utc(fixed_now);
    options.on_replay_line = [&log](const std::string& l) { log.push_back(l); };
    driver::Driver sim(options);
    ASSERT_TRUE(sim.ok());
    // The settings file cannot be written while a folder stands where its temporary file goes.
    std::filesystem::create_directories(dir.path() + "/config.cfg.tmp/inner");
    Json answer = Json::parse(
        sim.handle_line(R"({"op":"setting","section":"gameplay","key":"speed_index","value":2})"));
    ASSERT_FALSE(answer["ok"].get<bool>());
    ASSERT_EQ(answer["error"], "error saving file");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(Json::parse(log[0])["op"], "setting");
}

TEST(ReplayLog, the_sim_writes_its_log_to_the_file_it_is_given_and_replays_it_alike) {
    TempDir first, second, files;
    const std::string log_path = files.path() + "/run.jsonl";
    std::vector<std::string> answers;
    {
        std::vector<std::string> args = sim_args(first.path());
        args.insert(args.end(), {"--replay-log", log_path});
        SimProcess sim(args);
        ASSERT_TRUE(sim.started());
        for (const char* line : {R"({"op":"skip_tutorial"})", R"({"op":"state"})", R"({"op":"start_saga"})",
                                 R"({"op":"start_saga"})", R"({"op":"select_difficulty","level":1})",
                                 R"({"op":"choose_clan","clan":0})", R"({"op":"choose_region","region":0})",
                                 R"({"op":"start_game"})", R"({"op":"overlay","action":"continue"})"}) {
            Json answer = sim.ask_text(line);
            ASSERT_FALSE(answer.is_discarded()) << line;
            if (answer["ok"].get<bool>() && Json::parse(line)["op"] != "state")
                answers.push_back(answer.dump());
        }
        EXPECT_EQ(sim.finish(), 0);
    }
    std::ifstream log(log_path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    // The second start_saga was refused and the state only read: neither is in the log.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(Json::parse(lines[1]), Json::parse(R"({"op":"start_saga"})"));

    SimProcess again(sim_args(second.path()));
    ASSERT_TRUE(again.started());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(again.ask_text(lines[i]).dump(), answers[i]) << lines[i];
}

TEST(ReplayLog, the_sim_stops_when_its_log_cannot_be_written) {
    TempDir dir;
    std::vector<std::string> args = sim_args(dir.path());
    args.insert(args.end(), {"--replay-log", dir.path() + "/no/such/folder/run.jsonl"});
    SimProcess sim(args);
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(sim.wait_exit(), 2);
}

}  // namespace
}  // namespace hx::test
