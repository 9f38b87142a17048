// Start-up cost of the save files: the key must be ready well under 50 ms, and a boot with a large
// saved world should not be felt.
#include <benchmark/benchmark.h>

#include "core/data.h"
#include "core/io/save_file.h"
#include "core/model/notation.h"

using namespace hx;

namespace {

// Builds a full hexagon of radius 12 in cube coordinates, where x + y + z = 0. The filter bounds z
// as the loops bound x and y, so 469 of the 625 pairs become tiles; (12, 1) is dropped because z
// would be -13.
SagaRecord large_saga() {
    SagaRecord s;
    s.type = GAME_TYPE_SAGA;
    s.game = GameRecord{};
    for (int x = -12; x <= 12; ++x)
        for (int y = -12; y <= 12; ++y)
            if (std::abs(x + y) <= 12) s.game->world.set({x, y, -x - y}, TileRecord{.currency_gain = 0.5});
    return s;
}

void BM_derive_key_first_time(benchmark::State& state) {
    int n = 0;
    // The rising counter makes each phrase new within the loop, so a result kept for an earlier
    // phrase cannot stand in for a derivation.
    for (auto _ : state) benchmark::DoNotOptimize(save_file::derive_key("phrase " + std::to_string(++n)));
}
BENCHMARK(BM_derive_key_first_time)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_seal_and_open_large_saga(benchmark::State& state) {
    const std::string text = notation::to_text(large_saga());
    // Derived before the loop, so the timing covers only sealing and opening.
    const auto key = save_file::derive_key(Config::save_pass_phrase);
    for (auto _ : state) benchmark::DoNotOptimize(save_file::open(save_file::seal(text, key), key));
    // Counts the plain text once per round trip, though each iteration both seals and opens it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_seal_and_open_large_saga)->Unit(benchmark::kMicrosecond);

void BM_boot_with_a_large_saved_saga(benchmark::State& state) {
    MemoryStorage storage;
    NullPlatform platform;
    FixedClock clock;
    {
        // This scope ends the writing instance before timing starts; the storage outlives it and
        // serves every later boot.
        Data d(storage, platform, clock);
        d.boot();
        d.save_profile();
        d.saga = std::make_shared<SagaRecord>(large_saga());
        d.save();
    }
    for (auto _ : state) {
        Data d(storage, platform, clock);
        d.boot();
        benchmark::DoNotOptimize(d.saved_saga);
    }
}
BENCHMARK(BM_boot_with_a_large_saved_saga)->Unit(benchmark::kMillisecond);

}  // namespace
