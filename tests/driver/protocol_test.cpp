#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "sim_process.h"

namespace hx::test {
namespace {

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool is_refusal(const Json& answer) {
    return answer.is_object() && answer.size() == 2 && answer.value("ok", true) == false &&
           answer.contains("error") && answer["error"].is_string() &&
           !answer["error"].get<std::string>().empty();
}

TEST(DriverProtocol, every_garbage_line_gets_one_refusal_and_the_run_exits_zero) {
    TempDir dir;
    std::vector<std::string> lines = read_lines(scenarios_dir + "/garbage.jsonl");
    ASSERT_GT(lines.size(), 40u);
    // Random bytes, newlines excepted, on top of the hand-written cases.
    std::mt19937 gen(20261230);
    for (int i = 0; i < 50; ++i) {
        std::string noise;
        int len = static_cast<int>(gen() % 200);
        for (int k = 0; k < len; ++k) {
            char c = static_cast<char>(gen() % 256);
            noise += c == '\n' ? ' ' : c;
        }
        lines.push_back(noise);
    }
    lines.push_back(std::string(1 << 17, '['));  // deep nesting

    SimProcess sim(sim_args(dir.path()));
    ASSERT_TRUE(sim.started());
    std::string state_before = sim.ask(Json{{"op", "state"}}).dump();
    for (const auto& line : lines) {
        SCOPED_TRACE(line.substr(0, 80));
        auto answer_text = (sim.send(line), sim.read_line());
        ASSERT_TRUE(answer_text.has_value());
        Json answer = Json::parse(*answer_text, nullptr, false);
        EXPECT_TRUE(is_refusal(answer)) << *answer_text;
    }
    // Refusals change nothing.
    EXPECT_EQ(sim.ask(Json{{"op", "state"}}).dump(), state_before);
    EXPECT_EQ(sim.finish(), 0);
    EXPECT_TRUE(sim.rest_lines().empty());
}

TEST(DriverProtocol, refusals_say_why) {
    TempDir dir;
    SimProcess sim(sim_args(dir.path()));
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"nonsense", "not JSON"},
        {"[1]", "not a JSON object"},
        {"{}", "missing op"},
        {R"({"op": 3})", "op must be a string"},
        {R"({"op": "fly"})", "unknown op: fly"},
        {R"({"op": "start_expedition"})", "locked until a saga is won: T_UI_SAGA_LOCKED"},
        {R"({"op": "hash"})", "argument text is missing"},
        {R"({"op": "rng", "seed": 1, "count": "2"})", "argument count must be a whole number"},
        {R"({"op": "pause", "hard": 1})", "argument hard must be true or false"},
        {R"({"op": "pause", "hard": true})", "no game running"},
        {R"({"op": "save"})", "no run to save"},
    };
    for (const auto& c : cases) {
        Json answer = sim.ask_text(c.line);
        EXPECT_EQ(answer, (Json{{"ok", false}, {"error", c.error}})) << c.line;
    }
}

TEST(DriverProtocol, every_command_of_the_protocol_is_recognised) {
    TempDir dir;
    SimProcess sim(sim_args(dir.path()));
    const char* ops[] = {"state",
                         "reload",
                         "save",
                         "setting",
                         "skip_tutorial",
                         "reset_tutorial",
                         "hash",
                         "rng",
                         "day",
                         "start_saga",
                         "start_expedition",
                         "select_difficulty",
                         "choose_clan",
                         "choose_region",
                         "start_game",
                         "continue_game",
                         "daily",
                         "start_daily",
                         "gauntlet_select",
                         "start_gauntlet",
                         "saga_screen",
                         "menu",
                         "renown",
                         "achievements",
                         "activate",
                         "explore",
                         "build",
                         "raze",
                         "cancel",
                         "advance",
                         "pause",
                         "overlay",
                         "text",
                         "leaderboard"};
    for (const char* op : ops) {
        Json answer = sim.ask(Json{{"op", op}});
        ASSERT_TRUE(answer.is_object()) << op;
        if (answer["ok"] == false) {
            EXPECT_EQ(answer["error"].get<std::string>().rfind("unknown op", 0), std::string::npos) << op;
        }
    }
    EXPECT_EQ(sim.finish(), 0);
}

TEST(DriverProtocol, a_fresh_data_directory_boots_a_fresh_profile_on_the_main_menu) {
    TempDir dir;
    SimProcess sim(sim_args(dir.path()));
    Json s = sim.ask(Json{{"op", "state"}});
    ASSERT_EQ(s["ok"], true) << s.dump();
    const Json& profile = s["profile"];
    EXPECT_EQ(profile["name"], "Anonymous");
    EXPECT_EQ(profile["version"], "0.6.0");
    ASSERT_TRUE(profile["uuid"].is_string());
    std::string uuid = profile["uuid"];
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid[14], '4');
    EXPECT_EQ(profile["perks"], Json::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(profile["tutorial"], 0);
    EXPECT_TRUE(s["saga"].is_null());
    EXPECT_TRUE(s["game"].is_null());
    EXPECT_EQ(s["saved"],
              Json::parse(R"({"saga": false, "single": false, "daily": false, "gauntlet": false})"));
    EXPECT_EQ(s["settings"]["gameplay"]["speed_index"], 0);
    EXPECT_EQ(s["settings"]["audio"]["volume_music"], 0.75);
    EXPECT_EQ(s["logic"], Json::parse(R"({"screen": "menu", "screen_last": "", "modal_layers": 0,
        "is_paused": false, "is_paused_hard": false, "is_paused_time_only": false, "is_in_game": false,
        "busy_explorers": 0, "busy_builders": 0, "overlays": []})"));
    EXPECT_EQ(s["signals"], Json::array());
    EXPECT_EQ(s["opened"], Json::array());
}

TEST(DriverProtocol, hash_rng_and_day_answers_are_pinned) {
    TempDir dir;
    SimProcess sim(sim_args(dir.path()));
    const struct {
        Json command;
        Json answer;
    } cases[] = {
        {{{"op", "hash"}, {"text", ""}}, {{"value", 2166136261u}}},
        {{{"op", "hash"}, {"text", "hexstead"}}, {{"value", 4157328285u}}},
        {{{"op", "hash"}, {"text", "2026-12-30"}}, {{"value", 1311144343u}}},
        {{{"op", "hash"}, {"text", "\u00cdsland"}}, {{"value", 3854083011u}}},
        {{{"op", "hash"}, {"text", -12}}, {{"value", 3620136283u}}},
        {{{"op", "rng"}, {"seed", 42}, {"count", 5}},
         {{"values", {1226964079u, 2129634882u, 566285995u, 1096901670u, 3428198602u}}}},
        {{{"op", "rng"}, {"seed", -7}, {"count", 3}}, {{"values", {3545504789u, 3060163549u, 3753978631u}}}},
        {{{"op", "rng"}, {"seed", 0}, {"count", 0}}, {{"values", Json::array()}}},
        {{{"op", "day"}}, {{"day", "2026-12-30"}, {"week", "2026-151"}}},
    };
    for (const auto& c : cases) {
        Json answer = sim.ask(c.command);
        Json expected{{"ok", true}};
        for (auto it = c.answer.begin(); it != c.answer.end(); ++it) expected[it.key()] = it.value();
        expected["signals"] = Json::array();
        expected["opened"] = Json::array();
        EXPECT_EQ(answer, expected) << c.command.dump();
    }
}

TEST(DriverProtocol, the_week_string_takes_the_calendar_year_at_new_year) {
    const struct {
        const char* now;
        const char* day;
        const char* week;
    } cases[] = {{"2024-12-31T23:59:59Z", "2024-12-31", "2024-46"},
                 {"2025-01-01T00:00:00Z", "2025-01-01", "2025-46"}};
    for (const auto& c : cases) {
        TempDir dir;
        SimProcess sim(sim_args(dir.path(), c.now));
        Json answer = sim.ask(Json{{"op", "day"}});
        EXPECT_EQ(answer["day"], c.day);
        EXPECT_EQ(answer["week"], c.week);
    }
}

TEST(DriverProtocol, a_setting_is_kept_across_reload_and_a_restart) {
    TempDir dir;
    {
        SimProcess sim(sim_args(dir.path()));
        Json saved =
            sim.ask(Json{{"op", "setting"}, {"section", "audio"}, {"key", "volume_music"}, {"value", 0.3}});
        EXPECT_EQ(saved["ok"], true) << saved.dump();
        EXPECT_EQ(
            sim.ask(
                Json{{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}})["ok"],
            true);
        EXPECT_EQ(
            sim.ask(Json{
                {"op", "setting"}, {"section", "gameplay"}, {"key", "pause_winter"}, {"value", true}})["ok"],
            true);
        Json reloaded = sim.ask(Json{{"op", "reload"}});
        EXPECT_EQ(reloaded["ok"], true);
        // The new boot shows the menu and its title, which the driver dismisses.
        EXPECT_EQ(reloaded["opened"], Json::array({Json::array({"title"})}));
        EXPECT_EQ(reloaded["signals"], Json::parse(R"([["screen_changed", "menu", 32], ["layers_changed", 1],
            ["paused", true], ["overlay_opened", "title", null], ["layers_changed", 0], ["paused", false],
            ["overlay_closed"]])"));
        Json s = sim.ask(Json{{"op", "state"}});
        EXPECT_EQ(s["settings"]["audio"]["volume_music"], 0.3);
        EXPECT_EQ(s["settings"]["gameplay"]["speed_index"], 2);
        EXPECT_EQ(s["settings"]["gameplay"]["pause_winter"], true);
        EXPECT_EQ(s["settings"]["audio"]["volume_master"], 0.5);
        EXPECT_EQ(s["logic"]["screen"], "menu");
        EXPECT_EQ(sim.finish(), 0);
    }
    SimProcess again(sim_args(dir.path()));
    Json s = again.ask(Json{{"op", "state"}});
    EXPECT_EQ(s["settings"]["audio"]["volume_music"], 0.3);
    EXPECT_EQ(s["settings"]["gameplay"]["speed_index"], 2);
}

TEST(DriverProtocol, skip_tutorial_saves_the_profile_so_it_survives_a_restart) {
    TempDir dir;
    std::string uuid;
    {
        SimProcess sim(sim_args(dir.path()));
        EXPECT_EQ(sim.ask(Json{{"op", "skip_tutorial"}})["ok"], true);
        Json s = sim.ask(Json{{"op", "state"}});
        EXPECT_EQ(s["profile"]["tutorial"], 23);
        uuid = s["profile"]["uuid"];
    }
    // A different clock would make a different fresh identifier: the same one means the file was read.
    SimProcess sim(sim_args(dir.path(), "2027-03-01T08:00:00Z"));
    Json s = sim.ask(Json{{"op", "state"}});
    EXPECT_EQ(s["profile"]["uuid"], uuid);
    EXPECT_EQ(s["profile"]["tutorial"], 23);
}

TEST(DriverProtocol, advance_outside_a_settlement_runs_frames_but_no_clock) {
    TempDir dir;
    SimProcess sim(sim_args(dir.path()));
    const struct {
        Json command;
        int frames;
    } cases[] = {
        {{{"op", "advance"}, {"seconds", 1}}, 60},
        {{{"op", "advance"}, {"seconds", 1}, {"step", 0.25}}, 4},
        {{{"op", "advance"}, {"seconds", 1}, {"step", 0.3}}, 4},  // the last frame is the 0.1 left
        {{{"op", "advance"}, {"seconds", 0}}, 0},
    };
    for (const auto& c : cases) {
        Json answer = sim.ask(c.command);
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(answer["frames"], c.frames) << c.command.dump();
        EXPECT_EQ(answer["signals"], Json::array());
    }
}

struct OptionCase {
    std::vector<std::string> args;
    int exit_code;
    const char* output_starts;
};

TEST(DriverOptions, help_version_and_bad_options) {
    TempDir dir;
    const OptionCase cases[] = {
        {{"--help"}, 0, "usage: hexstead-sim"},
        {{"--version"}, 0, "hexstead-sim "},
        {{"--now", "yesterday"}, 2, ""},
        {{"--now", "2026-02-30T12:00:00Z"}, 2, ""},
        {{"--local-time", "25:00:00"}, 2, ""},
        {{"--bogus"}, 2, ""},
        {{"--data-dir"}, 2, ""},
        {{"stray"}, 2, ""},
        {{"--data-dir", "/dev/null/not-a-directory"}, 1, ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SimProcess sim(c.args);
        EXPECT_EQ(sim.finish(), c.exit_code) << joined;
        auto out = sim.rest_lines();
        std::string first = out.empty() ? "" : out[0];
        EXPECT_EQ(first.rfind(c.output_starts, 0), 0u) << joined << " -> " << first;
    }
}

}  // namespace
}  // namespace hx::test
