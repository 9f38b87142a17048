// The long replay: a saga over several settlements, renown spent, single, daily and gauntlet runs
// begun, quit, continued, abandoned and ended, each text form of the rules asked for, played by
// long_replay.jsonl (written once by long_replay_script.cpp). After every command the
// driver's answer (with its signals and opened overlays) and the whole state (profile, saga and game
// records, the saved runs, the screens) are hashed, and long_replay.rec holds what they hashed to
// when the script was recorded. Reshaping the rules must leave every step as it was.
//
// Environment:
//   HEXSTEAD_RECORD_REPLAY=FILE   write the recording to FILE instead of comparing (only where the
//                                 game is meant to answer differently from now on);
//   HEXSTEAD_REPLAY_STEP=N and HEXSTEAD_REPLAY_OUT=FILE
//                                 write step N's full answer and state to FILE. Run at the commit
//                                 that added the recording (git log --diff-filter=A -- FILE), it
//                                 gives the recorded text to set beside the one a failing run writes.
#include "long_replay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace hx::test {
namespace {

std::string fnv64(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

struct Step {
    std::string command;
    std::string answer;
    std::string state;
    std::string hashes() const { return fnv64(answer) + " " + fnv64(state); }
};

// Plays the script through in-process drivers on one data directory; `each` sees every step and
// stops the play by answering false.
template <class Each>
bool play(const std::string& script_path, Each&& each) {
    std::ifstream script(script_path);
    if (!script) return false;
    TempDir dir;
    ReplayPlayer player{dir.path(), nullptr};
    std::string line;
    std::size_t index = 0;
    while (std::getline(script, line)) {
        if (line.empty()) continue;
        Step step;
        step.command = line;
        if (!player.play(line, step.answer)) return false;
        step.state = player.state();
        if (!each(index++, step)) return true;
    }
    return true;
}

std::vector<std::string> read_recording(const std::string& path, std::string& made_at) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0) {
            made_at = line.substr(2);
            continue;
        }
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

void write_text(const std::string& path, std::size_t index, const Step& step) {
    std::ofstream out(path);
    out << "step " << index << "\ncommand " << step.command << "\nanswer " << step.answer << "\nstate "
        << step.state << "\n";
}

TEST(LongReplay, every_step_answers_and_leaves_the_records_as_recorded) {
    const std::string script = scenarios_dir + "/long_replay.jsonl";
    const std::string recording = scenarios_dir + "/long_replay.rec";

    if (const char* out = std::getenv("HEXSTEAD_RECORD_REPLAY")) {
        std::ostringstream rec;
        const char* made_at = std::getenv("HEXSTEAD_RECORD_COMMIT");
        rec << "# " << (made_at ? made_at : "unknown commit") << "\n";
        ASSERT_TRUE(play(script, [&](std::size_t, const Step& step) {
            rec << step.hashes() << "\n";
            return true;
        }));
        std::ofstream(out) << rec.str();
        return;
    }
    if (const char* wanted = std::getenv("HEXSTEAD_REPLAY_STEP")) {
        const std::size_t n = std::strtoull(wanted, nullptr, 10);
        const char* out = std::getenv("HEXSTEAD_REPLAY_OUT");
        ASSERT_NE(out, nullptr) << "HEXSTEAD_REPLAY_OUT names the file for the step's text";
        ASSERT_TRUE(play(script, [&](std::size_t index, const Step& step) {
            if (index != n) return true;
            write_text(out, index, step);
            return false;
        }));
        return;
    }

    std::string made_at;
    const std::vector<std::string> expected = read_recording(recording, made_at);
    ASSERT_GT(expected.size(), 1000u) << recording;
    std::size_t steps = 0;
    std::optional<std::size_t> first_difference;
    ASSERT_TRUE(play(script, [&](std::size_t index, const Step& step) {
        ++steps;
        if (index < expected.size() && step.hashes() == expected[index]) return true;
        first_difference = index;
        // Later steps follow from the first difference; its full text is what helps.
        const std::string path = std::filesystem::temp_directory_path() / "long_replay_step.txt";
        write_text(path, index, step);
        ADD_FAILURE() << "step " << index << " differs (answer, state: " << step.hashes() << ", recorded "
                      << (index < expected.size() ? expected[index] : std::string("nothing"))
                      << ")\n  command " << step.command << "\n  its text now is in " << path
                      << "\n  the recorded text (" << made_at << "): run this test at the commit that added "
                      << recording << " with HEXSTEAD_REPLAY_STEP=" << index << " HEXSTEAD_REPLAY_OUT=FILE";
        return false;
    })) << script;
    if (!first_difference) {
        EXPECT_EQ(steps, expected.size()) << "the script ended before the recording";
    }
}

}  // namespace
}  // namespace hx::test
