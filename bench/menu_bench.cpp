// The windowed game's start-up to its first drawn frame of the main menu (goal: under 300 ms), and
// the CPU time of one menu frame at 1920 x 1080 with SDL's software renderer (goal: under 2 ms).
// Runs on SDL's dummy video driver unless the environment picks another.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/game_app.h"

namespace {

void headless_defaults() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
}

std::filesystem::path bench_data_dir() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexstead-menu-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

hx::game::GameOptions menu_options() {
    hx::game::GameOptions o;
    o.windowed = true;
    o.vsync = false;
    o.width = 1920;
    o.height = 1080;
    o.data_dir = bench_data_dir();
    return o;
}

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    headless_defaults();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto game = std::make_unique<hx::game::GameApp>();
        if (!game->start(menu_options())) {
            state.SkipWithError("the game did not start");
            return;
        }
        game->frame(1.0 / 60);
        auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 300;
}
BENCHMARK(BM_StartupToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MenuFrame(benchmark::State& state) {
    headless_defaults();
    hx::game::GameOptions o = menu_options();
    o.skip_title = true;
    hx::game::GameApp game;
    if (!game.start(o)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (int i = 0; i < 90; ++i) game.frame(1.0 / 60);  // past the title's fade
    double work_ms = 0;
    for (auto _ : state) {
        game.frame(1.0 / 60);
        work_ms += game.app().last_frame_ms();
    }
    // Our own per-frame work (tree, layout, draw list) before the software rasteriser runs.
    state.counters["frame_work_ms"] = benchmark::Counter(work_ms / static_cast<double>(state.iterations()));
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
