#include <gtest/gtest.h>

#include <random>
#include <set>
#include <thread>

#include "sim_process.h"

namespace hx::test {
namespace {

// The driver is killed with SIGKILL at random moments while it writes the profile and the settings
// file over and over. Whatever moment the kill hits, the next start must find the last good files:
// the same profile (not a fresh identifier) and the settings as saved, never the defaults.
TEST(DriverKill, files_survive_sigkill_at_any_moment) {
    TempDir dir;
    std::string uuid;
    {
        SimProcess first(sim_args(dir.path(), "2026-01-01T00:00:00Z"));
        ASSERT_EQ(first.ask(Json{{"op", "skip_tutorial"}})["ok"], true);
        ASSERT_EQ(
            first.ask(Json{
                {"op", "setting"}, {"section", "gameplay"}, {"key", "pause_winter"}, {"value", true}})["ok"],
            true);
        uuid = first.ask(Json{{"op", "state"}})["profile"]["uuid"];
        ASSERT_EQ(first.finish(), 0);
    }
    ASSERT_EQ(uuid.size(), 36u);

    std::mt19937 gen(7);
    std::set<double> volumes_sent{0.75};
    int writes_answered = 0;
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Each round runs at another instant, so a profile made afresh would get another identifier.
        std::string now = "2026-02-" + std::string(round % 28 < 9 ? "0" : "") +
                          std::to_string(round % 28 + 1) + "T1" + std::to_string(round % 10) + ":00:00Z";
        SimProcess sim(sim_args(dir.path(), now));
        ASSERT_TRUE(sim.started());

        // The files of the previous round, killed mid-work, must load.
        Json s = sim.ask(Json{{"op", "state"}});
        ASSERT_EQ(s["ok"], true) << s.dump();
        ASSERT_EQ(s["profile"]["uuid"], uuid);
        ASSERT_EQ(s["profile"]["tutorial"], 23);
        ASSERT_EQ(s["settings"]["gameplay"]["pause_winter"], true);
        double volume = s["settings"]["audio"]["volume_music"];
        ASSERT_TRUE(volumes_sent.count(volume)) << volume;

        // A burst of writes, piped without waiting, then a kill after a random number of answers.
        const int lines = 45;
        for (int i = 0; i < lines; ++i) {
            switch (i % 3) {
                case 0: {
                    double v = static_cast<double>(gen() % 1000) / 1000.0;
                    volumes_sent.insert(v);
                    sim.send(
                        Json{{"op", "setting"}, {"section", "audio"}, {"key", "volume_music"}, {"value", v}}
                            .dump());
                    break;
                }
                case 1:
                    sim.send(R"({"op": "skip_tutorial"})");
                    break;
                default:
                    sim.send(R"({"op": "save"})");
                    break;
            }
        }
        int wait_for = static_cast<int>(gen() % (lines + 1));
        for (int i = 0; i < wait_for; ++i) {
            auto line = sim.read_line();
            ASSERT_TRUE(line.has_value());
            Json answer = Json::parse(*line, nullptr, false);
            ASSERT_TRUE(answer.is_object());
            if (answer["ok"] == true) ++writes_answered;
        }
        if (gen() % 2) std::this_thread::sleep_for(std::chrono::microseconds(gen() % 3000));
        sim.kill_now();
    }

    SimProcess last(sim_args(dir.path()));
    Json s = last.ask(Json{{"op", "state"}});
    EXPECT_EQ(s["profile"]["uuid"], uuid);
    EXPECT_EQ(s["settings"]["gameplay"]["pause_winter"], true);
    EXPECT_EQ(last.finish(), 0);
    // Most of the writes that were confirmed before a kill; many more were cut off mid-way.
    EXPECT_GT(writes_answered, 200);
}

}  // namespace
}  // namespace hx::test
