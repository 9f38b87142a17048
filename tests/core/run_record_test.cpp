// The run's text form: what is written reads back as it was, equal frame steps are kept once, and a
// run from elsewhere that breaks the form or its limits is refused with a reason, never half-read.
#include "core/run/run_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hx {
namespace {

using Json = nlohmann::ordered_json;

// A run that uses each part of the form: a fractional start time, gameplay settings, three groups
// of frame steps, and commands with plain values, an array and a nested array. The tests below
// address its steps and commands by position, so a change here shifts their expected numbers.
RunRecord sample() {
    RunRecord run;
    run.mode = "daily";
    run.now = 1798545600.25;
    run.tutorial = 3;
    run.gameplay.speed_index = 2;
    run.gameplay.pause_winter = true;
    run.add_command({{"op", "start_daily"}, {"clan", 1}, {"region", 2}, {"setup", 10}});
    for (int i = 0; i < 120; ++i) run.add_frame(1.0 / 60);
    run.add_command({{"op", "explore"}, {"cube", {1, -1, 0}}});
    // One longer frame splits the 1/60 steps. The frame after it starts a third group, because a
    // step is merged only with the group just before it: 120 + 1 + 1 = 122 frames.
    run.add_frame(0.1);
    run.add_frame(1.0 / 60);
    run.add_command({{"op", "open"}, {"key", "build"}, {"params", Json::array({Json::array({0, 1, -1})})}});
    return run;
}

TEST(RunRecord, equal_frame_steps_are_kept_once_and_commands_know_their_frame_and_step) {
    RunRecord run = sample();
    ASSERT_EQ(run.steps.size(), 3u);
    EXPECT_EQ(run.steps[0], (RunSteps{120, 1.0 / 60}));
    EXPECT_EQ(run.steps[1], (RunSteps{1, 0.1}));
    EXPECT_EQ(run.frames(), 122);
    ASSERT_EQ(run.commands.size(), 3u);
    EXPECT_EQ(run.commands[0].frame, 0);
    // No frame has run before the first command, so its step is 0. Later commands carry the step
    // of the frame before them: the second follows 120 frames of 1/60 and gets 1/60, not the 0.1
    // that comes next.
    EXPECT_EQ(run.commands[0].dt, 0.0);
    EXPECT_EQ(run.commands[1].frame, 120);
    EXPECT_EQ(run.commands[1].dt, 1.0 / 60);
    EXPECT_EQ(run.commands[2].frame, 122);
}

// The doubles are compared exactly. 1.0 / 60 has no finite decimal form, so the text must carry
// enough digits to give back the same value.
TEST(RunRecord, reads_back_what_it_wrote_bit_for_bit) {
    RunRecord run = sample();
    std::string error;
    std::optional<RunRecord> back = read_run(write_run(run), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->mode, run.mode);
    EXPECT_EQ(back->now, run.now);
    EXPECT_EQ(back->tutorial, run.tutorial);
    EXPECT_EQ(back->gameplay, run.gameplay);
    EXPECT_EQ(back->steps, run.steps);
    EXPECT_EQ(back->commands, run.commands);
    // Writing the copy again must give the same text, which also covers parts not compared above.
    EXPECT_EQ(write_run(*back), write_run(run));
}

// Each case changes one thing of a good run's JSON.
TEST(RunRecord, refuses_runs_that_break_the_form_or_the_limits) {
    const Json good = run_json(sample());
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // A step is written as [frames, seconds]. A command has three parts, with its frame first and
    // the object holding op last. Several cases sit just past a type's range: 1u << 31 is one more
    // than a 32-bit int holds, and 1 << 63 one more than a signed 64-bit one. The command at frame
    // 500 lies beyond the run's 122 frames.
    const std::vector<Case> cases = {
        {"another format", [](Json& j) { j["format"] = "other"; }},
        {"a later version", [](Json& j) { j["version"] = RUN_VERSION + 1; }},
        {"the saga's mode", [](Json& j) { j["mode"] = "saga"; }},
        {"a start before 1970", [](Json& j) { j["now"] = -5; }},
        {"a start as text", [](Json& j) { j["now"] = "today"; }},
        {"a tutorial step far out", [](Json& j) { j["tutorial"] = 1u << 31; }},
        {"settings of the wrong type", [](Json& j) { j["gameplay"]["speed_index"] = "fast"; }},
        {"a speed far out", [](Json& j) { j["gameplay"]["speed_index"] = 1000; }},
        {"a profile that is a list", [](Json& j) { j["profile"] = Json::array({1}); }},
        {"a profile of wrong fields",
         [](Json& j) {
             j["profile"] = {{"tutorial", "done"}};
         }},
        {"no steps", [](Json& j) { j.erase("steps"); }},
        {"a step of no frames", [](Json& j) { j["steps"][0][0] = 0; }},
        {"a negative step", [](Json& j) { j["steps"][0][1] = -0.01; }},
        {"a step of hours", [](Json& j) { j["steps"][0][1] = 7200.0; }},
        {"frames past the limit", [](Json& j) { j["steps"][0][0] = 30000000; }},
        {"a huge unsigned count", [](Json& j) { j["steps"][0][0] = std::uint64_t(1) << 63; }},
        {"a command past the last frame", [](Json& j) { j["commands"][2][0] = 500; }},
        {"commands out of order", [](Json& j) { j["commands"][1][0] = 0, j["commands"][0][0] = 5; }},
        {"a command without op", [](Json& j) { j["commands"][1][2].erase("op"); }},
        {"a command holding an object",
         [](Json& j) {
             // Arrays are allowed as command values, as the sample's cube shows, but an object is
             // not.
             j["commands"][1][2]["cube"] = Json{{"x", 1}};
         }},
        {"a command nested deep", [](Json& j) { j["commands"][1][2]["cube"] = Json::parse("[[[[[1]]]]]"); }},
        {"a command too long", [](Json& j) { j["commands"][1][2]["pad"] = std::string(600, 'x'); }},
        {"a command of two parts", [](Json& j) { j["commands"][1].erase(1); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so a refusal comes from its one change alone.
        Json spoiled = good;
        c.spoil(spoiled);
        std::string error;
        EXPECT_FALSE(read_run(spoiled.dump(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // The unchanged run must still be accepted; otherwise the cases above could all be refused for
    // a reason they share.
    EXPECT_TRUE(read_run(good.dump(), error)) << error;
}

TEST(RunRecord, refuses_text_that_is_not_json_or_too_large_before_reading_it) {
    std::string error;
    EXPECT_FALSE(read_run("{\"format\": ", error));
    EXPECT_EQ(error, "run is not JSON");
    // This is valid JSON, but a run must be an object.
    EXPECT_FALSE(read_run("[1, 2]", error));
    RunLimits small;
    // The sample's text is longer than 64 bytes, and the error names the size rather than the
    // content.
    small.max_bytes = 64;
    EXPECT_FALSE(read_run(write_run(sample()), error, small));
    EXPECT_EQ(error, "run too large");
    RunLimits few;
    // The sample holds three commands, one more than this limit.
    few.max_commands = 2;
    EXPECT_FALSE(read_run(write_run(sample()), error, few));
    // Nesting deep enough to exhaust a recursive reader is refused, not a crash.
    EXPECT_FALSE(read_run(std::string(100000, '[') + std::string(100000, ']'), error));
}

}  // namespace
}  // namespace hx
