// The service's cost of believing a score: the replay of a recorded 30-year daily (the bot plays a
// daily for up to 360 moons, then abandons it if it still stands), and the size of its run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot.h"
#include "core/driver/driver.h"
#include "core/run/replay.h"

namespace hx::bench {
namespace {

// Keeps what the game posts; nothing is answered.
class KeepsBodies final : public Transport {
  public:
    explicit KeepsBodies(std::vector<std::string>& bodies) : bodies_(bodies) {}
    void send(HttpRequest request, AnswerHandler) override {
        if (request.method == HttpMethod::POST) bodies_.push_back(request.body);
    }
    void poll() override {}
    std::size_t in_flight() const override { return 0; }

  private:
    std::vector<std::string>& bodies_;
};

// The run the game sent with its daily result, played by the bot on the day of `now`.
RunRecord daily_run(double now, int& moons) {
    std::string dir = std::filesystem::temp_directory_path() / "hexstead-run-bench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) return {};
    std::vector<std::string> bodies;
    {
        driver::Options options;
        options.data_dir = dir;
        options.now = now;
        options.local_seconds = 36000;
        options.leaderboard_url = "http://127.0.0.1:9";
        options.make_transport = [&bodies] { return std::make_unique<KeepsBodies>(bodies); };
        driver::Driver sim(options);
        auto line = [&](const nlohmann::ordered_json& j) {
            return nlohmann::ordered_json::parse(sim.handle_line(j.dump()));
        };
        line({{"op", "skip_tutorial"}});
        auto draw = line({{"op", "daily"}});
        line({{"op", "start_daily"},
              {"clan", draw["clan"]},
              {"region", draw["region"]},
              {"setup", draw["setup"]}});
        BotOutcome out = Bot(sim.session()).play(360);
        moons = out.turn;
        if (!out.ended) line({{"op", "menu"}, {"action", "abandon_daily"}});
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (bodies.empty()) return {};
    auto body = nlohmann::ordered_json::parse(bodies.back(), nullptr, false);
    std::string error;
    return read_run_json(body.is_object() ? body.value("run", nlohmann::ordered_json()) : nullptr, error)
        .value_or(RunRecord{});
}

// The first daily from 30 December 2026 on that the bot neither wins nor loses in 30 years.
RunRecord thirty_year_run(int& moons) {
    RunRecord longest;
    int most = 0;
    for (int day = 0; day < 30 && most < 360; ++day) {
        RunRecord run = daily_run(1798632000.0 + 86400.0 * day, moons);
        if (moons > most) most = moons, longest = std::move(run);
    }
    moons = most;
    return longest;
}

void BM_Replay30YearDaily(benchmark::State& state) {
    int moons = 0;
    RunRecord run = thirty_year_run(moons);
    ReplayResult last;
    for (auto _ : state) {
        last = replay_run(run, ReplayBudget{60.0});
        benchmark::DoNotOptimize(last);
    }
    if (last.outcome != ReplayResult::Outcome::SUBMITTED) state.SkipWithError(last.error.c_str());
    state.counters["moons"] = moons;
    state.counters["frames"] = static_cast<double>(run.frames());
    state.counters["commands"] = static_cast<double>(run.commands.size());
    state.counters["step_entries"] = static_cast<double>(run.steps.size());
    state.counters["run_bytes"] = static_cast<double>(write_run(run).size());
}
BENCHMARK(BM_Replay30YearDaily)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hx::bench
