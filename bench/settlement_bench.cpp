// Complete settlements played headless by the scripted bot: the CPU time of a 30-year settlement at
// the default frame step, the memory of 1,000 settlements in one process, and whether the same seed
// and the same commands give the same state and the same save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "bot.h"
#include "core/config/persistence.h"
#include "core/io/save_file.h"
#include "core/model/notation.h"

namespace hx::bench {
namespace {

constexpr double fixed_now = 1798632000.0;   // 30 December 2026, noon UTC
constexpr int fixed_local_time = 10 * 3600;  // the seed of saga and single settlements
constexpr int thirty_years = 360;

struct Game {
    FixedClock clock;
    std::unique_ptr<Session> session;
    MemoryStorage* storage = nullptr;

    Game() {
        clock.unix = fixed_now;
        clock.local_seconds = fixed_local_time;
        auto owned = std::make_unique<MemoryStorage>();
        storage = owned.get();
        session = std::make_unique<Session>(std::move(owned), clock);
        session->boot();
        session->dismiss_title();
        session->data.profile.tutorial = TUTORIAL_STEP_COUNT;
    }
};

// The first settlement of a new saga: open to a new profile, with no perks bought.
BotOutcome play_single(Game& g, int clan = 0, int region = 0) {
    Bot bot(*g.session);
    if (!bot.start_saga_settlement(0, clan, region)) return {};
    return bot.play(thirty_years);
}

double cpu_now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void BM_Settlement30Years(benchmark::State& state) {
    std::int64_t turns = 0, frames = 0, wins = 0, n = 0;
    std::uint64_t allocated = 0;
    double cpu_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game g;
        state.ResumeTiming();
        double t0 = cpu_now_ms();
        const std::uint64_t allocations_before = allocations();
        BotOutcome out = play_single(g, 0, static_cast<int>(state.range(0)));
        allocated += allocations() - allocations_before;
        cpu_ms += cpu_now_ms() - t0;
        benchmark::DoNotOptimize(out);
        turns += out.turn;
        frames += out.frames;
        wins += out.result == GAME_WON ? 1 : 0;
        ++n;
    }
    state.counters["moons"] = static_cast<double>(turns) / static_cast<double>(n);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(n);
    state.counters["won"] = static_cast<double>(wins) / static_cast<double>(n);
    // Heap allocations a frame, the bot's choices and the moons' work included; a quiet frame of the
    // rules makes none.
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
    // The bot wins before 30 years are up: its CPU time scaled to 360 moons.
    state.counters["cpu_ms_per_30_years"] =
        turns > 0 ? cpu_ms * thirty_years / static_cast<double>(turns) : 0;
}
// Regions 0, 2 and 5, the last the hardest map: there the bot neither wins nor loses in 30 years.
BENCHMARK(BM_Settlement30Years)->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_MemoryOver1000Settlements(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // One settlement first, so the tables and allocator pools that live for the run are made.
        {
            Game warm;
            play_single(warm);
        }
        long before = rss_kb();
        for (int i = 0; i < count; ++i) {
            Game g;
            g.clock.local_seconds = fixed_local_time + i;  // a new map each time
            benchmark::DoNotOptimize(play_single(g, i % 3, i % 6));
        }
        long after = rss_kb();
        state.counters["rss_before_kb"] = static_cast<double>(before);
        state.counters["rss_after_kb"] = static_cast<double>(after);
        state.counters["rss_growth_kb"] = static_cast<double>(after - before);
    }
}
BENCHMARK(BM_MemoryOver1000Settlements)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

struct Replay {
    std::string state;
    std::string save;
};

Replay replay_once() {
    Game g;
    Bot bot(*g.session);
    Replay r;
    if (!bot.start_saga_settlement(1, 0, 3)) return r;
    bot.play(120);
    g.session->data.save();
    Session& s = *g.session;
    r.state = notation::write(*s.data.saga).dump() + notation::write(s.data.profile).dump();
    auto sealed = g.storage->read(Data::file_of(GAME_TYPE_SAGA));
    auto opened =
        sealed ? save_file::open(*sealed, save_file::derive_key(Config::save_pass_phrase)) : std::nullopt;
    r.save = opened.value_or("");
    return r;
}

void BM_Determinism(benchmark::State& state) {
    for (auto _ : state) {
        Replay a = replay_once();
        Replay b = replay_once();
        bool same = !a.state.empty() && !a.save.empty() && a.state == b.state && a.save == b.save;
        state.counters["identical"] = same ? 1 : 0;
        if (!same) state.SkipWithError("the same seed and commands gave different states or saves");
    }
}
BENCHMARK(BM_Determinism)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hx::bench
