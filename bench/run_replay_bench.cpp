// The service's cost of believing a score: the replay of a recorded 30-year daily (the bot plays a
// daily it can neither win nor lose for 360 moons, then abandons it), and the text of its run.
#include <benchmark/benchmark.h>

#include <memory>

#include "bot.h"
#include "core/commands/menu_commands.h"
#include "core/run/replay.h"
#include "core/screens/ingame_menu.h"

namespace hx::bench {
namespace {

constexpr double a_day = 1798632000.0;  // 30 December 2026, noon UTC

// A daily played to 30 years (or its end) and abandoned; the run as the game recorded it.
RunRecord thirty_year_run(int& moons) {
    FixedClock clock;
    clock.unix = a_day;
    clock.local_seconds = 0;
    auto session = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
    session->boot();
    session->dismiss_title();
    session->data.profile.tutorial = TUTORIAL_STEP_COUNT;
    Bot bot(*session);
    RunRecord run;
    if (!bot.start_daily()) return run;
    BotOutcome out = bot.play(360);
    moons = out.turn;
    if (const RunRecord* recorded = session->data.recording()) run = *recorded;
    if (!out.ended) {
        // The abandon is recorded like any request; the replay then ends where the player left.
        IngameMenu menu(session->data, session->logic, session->confirm, clock);
        submit(menu, MenuCommand{MenuAction::ABANDON_DAILY});
        if (const RunRecord* recorded = session->data.recording()) run = *recorded;
        run.add_command(ConfirmYesCommand{}.recorded());
    }
    return run;
}

void BM_Replay30YearDaily(benchmark::State& state) {
    int moons = 0;
    RunRecord run = thirty_year_run(moons);
    ReplayResult last;
    for (auto _ : state) {
        last = replay_run(run, ReplayBudget{60.0});
        benchmark::DoNotOptimize(last);
    }
    if (last.outcome != ReplayResult::Outcome::SUBMITTED)
        state.SkipWithError("the run did not replay to a result");
    state.counters["moons"] = moons;
    state.counters["frames"] = static_cast<double>(run.frames());
    state.counters["commands"] = static_cast<double>(run.commands.size());
    state.counters["step_entries"] = static_cast<double>(run.steps.size());
    state.counters["run_bytes"] = static_cast<double>(write_run(run).size());
}
BENCHMARK(BM_Replay30YearDaily)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hx::bench
