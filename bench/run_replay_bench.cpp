// The service's cost of believing a score: the replay of a recorded 30-year daily (the bot plays a
// daily for up to 360 moons, then abandons it if it still stands), and the size of its run.
#include <benchmark/benchmark.h>

#include <string>

#include "core/run/replay.h"
#include "daily_runs.h"

namespace hx::bench {
namespace {

void BM_Replay30YearDaily(benchmark::State& state) {
    PlayedDaily daily = thirty_year_daily();
    auto body = nlohmann::ordered_json::parse(daily.body, nullptr, false);
    std::string error;
    RunRecord run =
        read_run_json(body.is_object() ? body.value("run", nlohmann::ordered_json()) : nullptr, error)
            .value_or(RunRecord{});
    ReplayResult last;
    for (auto _ : state) {
        last = replay_run(run, ReplayBudget{60.0});
        benchmark::DoNotOptimize(last);
    }
    if (last.outcome != ReplayResult::Outcome::SUBMITTED) state.SkipWithError(last.error.c_str());
    state.counters["moons"] = daily.moons;
    state.counters["frames"] = static_cast<double>(run.frames());
    state.counters["commands"] = static_cast<double>(run.commands.size());
    state.counters["step_entries"] = static_cast<double>(run.steps.size());
    state.counters["run_bytes"] = static_cast<double>(write_run(run).size());
}
BENCHMARK(BM_Replay30YearDaily)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hx::bench
