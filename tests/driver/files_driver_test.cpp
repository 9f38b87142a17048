// What the driver answers when the game cannot write its files, finds files it cannot use, or is sent
// lines meant to make it hang or answer without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sim_process.h"

namespace hx::test {
namespace {

// A non-empty directory where a write's temporary file goes: every write of that file fails, for
// root as for anyone (a read-only folder would not stop root).
void block_writes_of(const std::string& dir, const std::string& file) {
    // For config.cfg this makes config.cfg.tmp/inner. The inner directory keeps the outer one from
    // being empty, so it can be neither opened as a file nor simply replaced by one.
    std::filesystem::create_directories(dir + "/" + file + ".tmp/inner");
}
void unblock_writes_of(const std::string& dir, const std::string& file) {
    // Has to be recursive, because a plain remove fails on a directory that still has something in
    // it.
    std::filesystem::remove_all(dir + "/" + file + ".tmp");
}

// Compares the first three fields of an opened entry: kind, text key and file. A fourth field,
// such as the null in the saga test below, is left unchecked.
bool opened_notice(const Json& answer, const std::string& key, const std::string& file) {
    for (const auto& o : answer["opened"])
        if (o[0] == "notice" && o[1] == key && o[2] == file) return true;
    return false;
}

TEST(DriverFiles, a_failed_write_is_answered_as_a_failure_naming_the_file) {
    struct Case {
        const char* what;
        Json command;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"a setting", Json{{"op", "setting"}, {"section", "audio"}, {"key", "volume_music"}, {"value", 0.25}},
         "config.cfg"},
        {"skip_tutorial", Json{{"op", "skip_tutorial"}}, "v2_profile.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Blocked before the process starts, so the command's very first write of the file already
        // fails.
        block_writes_of(dir.path(), c.file);
        SimProcess sim(sim_args(dir.path()));
        ASSERT_TRUE(sim.started());
        Json answer = sim.ask(c.command);
        EXPECT_EQ(answer.value("ok", true), false) << answer;
        EXPECT_EQ(answer.value("error", ""), "error saving file");
        EXPECT_EQ(answer.value("file", ""), c.file);
        EXPECT_TRUE(opened_notice(answer, "T_UI_SAVE_FAILED", c.file)) << answer;
        // The failed write must not leave a partial file under the final name either.
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + c.file));
        // The notice is a modal layer the driver closes like any other.
        Json closed = sim.ask({{"op", "overlay"}, {"action", "continue"}});
        EXPECT_TRUE(closed.value("ok", false)) << closed;
        EXPECT_EQ(sim.ask({{"op", "state"}})["logic"]["modal_layers"], 0);

        // Once the disk takes it again, the same command saves what is in memory.
        unblock_writes_of(dir.path(), c.file);
        // Sending the same command again must really write, even though its value may already be
        // in memory from the failed attempt.
        Json again = sim.ask(c.command);
        EXPECT_TRUE(again.value("ok", false)) << again;
        EXPECT_TRUE(std::filesystem::exists(dir.path() + "/" + c.file));
    }
}

TEST(DriverFiles, save_and_quit_that_cannot_save_leaves_the_player_in_the_settlement) {
    TempDir dir;
    SimProcess sim(sim_args(dir.path()));
    ASSERT_TRUE(sim.started());
    for (const Json& c :
         {Json{{"op", "skip_tutorial"}}, Json{{"op", "start_saga"}},
          Json{{"op", "select_difficulty"}, {"level", 0}}, Json{{"op", "choose_clan"}, {"clan", 0}},
          Json{{"op", "choose_region"}, {"region", 0}}, Json{{"op", "start_game"}}})
        ASSERT_TRUE(sim.ask(c).value("ok", false)) << c;
    // Closes whatever the start opened. A refused "continue" ends the test through the assertion
    // instead of looping on.
    while (sim.ask({{"op", "state"}})["logic"]["modal_layers"] > 0)
        ASSERT_TRUE(sim.ask({{"op", "overlay"}, {"action", "continue"}}).value("ok", false));
    ASSERT_TRUE(sim.ask({{"op", "pause"}, {"hard", false}}).value("ok", false));
    ASSERT_TRUE(sim.ask({{"op", "advance"}, {"seconds", 12}, {"step", 0.5}}).value("ok", false));
    const Json turn = sim.ask({{"op", "state"}})["game"]["turn"];
    // The turn has to leave 0 first. Otherwise a game started afresh would pass the later
    // comparisons as if it were the resumed one.
    ASSERT_GT(turn.get<int>(), 0);

    // Blocked only now, so the commands that set up the saga could still write their files.
    block_writes_of(dir.path(), "v2_saga.bin");
    Json failed = sim.ask({{"op", "menu"}, {"action", "save_and_quit"}});
    EXPECT_EQ(failed.value("ok", true), false) << failed;
    EXPECT_EQ(failed.value("file", ""), "v2_saga.bin");
    EXPECT_TRUE(opened_notice(failed, "T_UI_SAVE_FAILED", "v2_saga.bin")) << failed;
    Json s = sim.ask({{"op", "state"}});
    // A failed save must not complete the quit: the screen, the in-game flag and the turn stay as
    // they were, with the notice as the only overlay.
    EXPECT_EQ(s["logic"]["screen"], "game");
    EXPECT_EQ(s["logic"]["is_in_game"], true);
    EXPECT_EQ(s["game"]["turn"], turn);
    EXPECT_EQ(s["logic"]["overlays"], Json::parse(R"([["notice","T_UI_SAVE_FAILED","v2_saga.bin",null]])"));
    ASSERT_TRUE(sim.ask({{"op", "overlay"}, {"action", "continue"}}).value("ok", false));

    unblock_writes_of(dir.path(), "v2_saga.bin");
    Json saved = sim.ask({{"op", "menu"}, {"action", "save_and_quit"}});
    EXPECT_TRUE(saved.value("ok", false)) << saved;
    // After the reload the saga must be listed as saved, and continuing it must give the turn
    // noted before the failed attempt. This shows that the second save held the real progress.
    ASSERT_TRUE(sim.ask({{"op", "reload"}}).value("ok", false));
    s = sim.ask({{"op", "state"}});
    EXPECT_EQ(s["saved"]["saga"], true);
    ASSERT_TRUE(sim.ask({{"op", "continue_game"}, {"type", 0}}).value("ok", false));
    EXPECT_EQ(sim.ask({{"op", "state"}})["game"]["turn"], turn);
}

TEST(DriverFiles, a_pipe_in_place_of_a_file_neither_hangs_the_start_nor_is_written_over) {
    for (const char* file : {"v2_profile.bin", "v2_saga.bin", "config.cfg"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        const std::string path = dir.path() + "/" + file;
        // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody
        // does here, so a start that opened it like a plain file would wait forever.
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        SimProcess sim(sim_args(dir.path()));
        ASSERT_TRUE(sim.started());
        // The comma operator sends the line, drops that result and keeps the one from read_line.
        // The limit passed to it turns a hang into an empty optional that the assertion can
        // report.
        auto answer = (sim.send(R"({"op":"state"})"), sim.read_line(5000));
        ASSERT_TRUE(answer.has_value()) << "the start hangs on the pipe";
        Json state = Json::parse(*answer);
        EXPECT_TRUE(state.value("ok", false));
        // For config.cfg the test asks only that the start answers. The other two must also be
        // renamed, for example to v2_saga.bin.not-a-file, and named in the notice.
        if (std::string(file) != "config.cfg") {
            // Set aside and named; the menu stands under the notice.
            EXPECT_EQ(state["logic"]["overlays"],
                      Json::array({Json::array(
                          {"notice", "T_UI_FILE_SET_ASIDE", file, std::string(file) + ".not-a-file"})}));
            // The renamed entry is still a pipe, so it was moved aside and not replaced by a
            // regular file.
            EXPECT_TRUE(std::filesystem::is_fifo(path + ".not-a-file"));
        }
    }
}

TEST(DriverFiles, hostile_lines_are_refused_and_answers_stay_bounded) {
    TempDir dir;
    SimProcess sim(sim_args(dir.path()));
    ASSERT_TRUE(sim.started());
    // The line is a std::string, not a C string, because some lines contain NUL bytes. Those are
    // built with an explicit length: 14 characters of command, the NUL and 4 of junk make 19.
    struct Case {
        const char* what;
        std::string line;
    };
    std::string repeated;
    // Filled with the 1000-character argument, these 100000 placeholders would grow a line of
    // about 300 kB into a text of 100 million characters.
    for (int i = 0; i < 100000; ++i) repeated += "{a}";
    const std::vector<Case> cases = {
        {"junk after a NUL byte", std::string("{\"op\":\"state\"}\0junk", 19)},
        {"a NUL byte alone after the command", std::string("{\"op\":\"day\"}\0", 13)},
        {"a key that repeats a long placeholder",
         Json{{"op", "text"}, {"what", "key"}, {"key", repeated}, {"args", {{"a", std::string(1000, 'x')}}}}
             .dump()},
        {"a line of two megabytes", "{\"op\":\"hash\",\"text\":\"" + std::string(2 << 20, 'h') + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto text = (sim.send(c.line), sim.read_line());
        ASSERT_TRUE(text.has_value());
        // Refusals must stay short whatever was sent, so an answer cannot echo the two-megabyte
        // line back.
        EXPECT_LT(text->size(), 1000u);
        // Parsing with exceptions turned off, so a malformed answer does not throw at this point.
        Json answer = Json::parse(*text, nullptr, false);
        EXPECT_EQ(answer.value("ok", true), false) << *text;
        // The driver goes on answering the next line.
        EXPECT_TRUE(sim.ask({{"op", "day"}}).value("ok", false));
    }
    // Below the bound a text fills as before.
    Json small = sim.ask({{"op", "text"}, {"what", "key"}, {"key", "{a}{a}"}, {"args", {{"a", "xy"}}}});
    EXPECT_EQ(small.value("text", ""), "xyxy") << small;
}

}  // namespace
}  // namespace hx::test
