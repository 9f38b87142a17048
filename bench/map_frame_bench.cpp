// A settlement of 600 tiles on the map at 1920 x 1080, zoom 2 (the farthest view, the most tiles in
// sight), with all of the map's life on: birds in flight, torches, sacred fires, smoke, boats, the
// banner, sheep, saplings, waves, the geyser, a fire, construction dust and a harvest's hearts. Our
// own per-frame work (frame step, layout, building the draw lists, no rasterising; goal under 2 ms)
// and a whole frame drawn by SDL's software renderer (goal under 16 ms wall).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "alloc_counter.h"
#include "bot.h"
#include "core/commands/mode_commands.h"
#include "core/config/enums.h"
#include "core/hex.h"
#include "core/screens/main_menu.h"
#include "core/session.h"
#include "engine/app.h"
#include "engine/draw_list.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/retained_layer.h"
#include "engine/text/text_system.h"
#include "engine/texture_cache.h"
#include "game/audio/game_audio.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/world/game_screen_view.h"
#include "game/world/map_camera.h"
#include "game/world/world_view.h"

namespace {

constexpr std::size_t map_tiles = 600;

void headless_defaults() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
}

hx::game::GameOptions map_options() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexstead-map-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    hx::game::GameOptions o;
    o.windowed = true;
    o.vsync = false;
    o.width = 1920;
    o.height = 1080;
    o.data_dir = dir;
    o.skip_title = true;
    return o;
}

// Closes what opened over the map, as a player would.
void close_notices(hx::game::GameApp& game) {
    hx::Session& s = game.session();
    for (int i = 0; i < 8 && s.router.top() != nullptr; ++i) {
        s.router.close_top();
        game.frame(1.0 / 60);
    }
}

// A saga settlement started as the saga screens start one, grown to 600 tiles: explored land with
// buildings near the homestead, unexplored land and uniques around it. Null if the game did not start.
hx::game::WorldView* grown_settlement(hx::game::GameApp& game, float zoom) {
    if (!game.start(map_options())) return nullptr;
    hx::Session& s = game.session();
    for (int i = 0; i < 90; ++i) game.frame(1.0 / 60);
    s.data.profile.tutorial = hx::TUTORIAL_STEP_COUNT;
    const auto frames = [&game](int n) {
        return [&game, n] {
            for (int i = 0; i < n; ++i) game.frame(1.0 / 60);
        };
    };
    if (!hx::begin_saga(s.data, s.logic, 0, frames(40))) return nullptr;
    // The region whose landmark has the geyser.
    if (!hx::settle(s.data, s.logic, 0, 1, frames(5))) return nullptr;
    while (s.router.top() != nullptr) s.router.close_top();
    auto* screen = dynamic_cast<hx::game::GameScreenView*>(game.router().current_screen());
    if (screen == nullptr) return nullptr;

    hx::World* world = s.game_screen.world();
    hx::GameRecord& record = *s.data.game();
    const int kinds[] = {hx::TERRAIN_GRASSLAND, hx::TERRAIN_WOODLAND, hx::TERRAIN_HIGHLAND, hx::TERRAIN_SEA,
                         hx::TERRAIN_BOG};
    const char* buildings[] = {"house", "woodcutter",   "hunter",     "pasture",       "fisherman",
                               "gothi", "sacred_grove", "kiln",       "sacred_lagoon", "smithy",
                               "house", "pasture",      "woodcutter", "hunter",        "sacred_bog"};
    std::size_t n = 0;
    for (const hx::Cube& c : hx::Hex::get_spiral(15)) {
        if (record.world.size() >= map_tiles) break;
        if (record.world.find(c) == nullptr) world->_tile_create_data(c, kinds[n++ % 5]);
    }
    n = 0;
    for (auto& [c, t] : record.world) {
        if (c == hx::Cube{0, 0, 0} || hx::Hex::distance(c, {0, 0, 0}) > 9) continue;
        // Every third tile stays open land, for the producers' vacant props.
        if (n++ % 3 == 2) {
            t.state = hx::STATE_BUILDABLE;
            continue;
        }
        t.state = hx::STATE_BUILDING;
        t.building = buildings[n % 15];
        if (*t.building == "fisherman") t.terrain = hx::TERRAIN_SEA, t.variation = 0;
        t.currency_gain = static_cast<double>(n % 16);
    }
    // The landmark beside the homestead, explored, and a building on fire.
    if (hx::TileRecord* landmark = record.world.find(hx::Cube{2, -1, -1})) {
        landmark->unique = hx::UNIQUE_LANDMARK;
        landmark->state = hx::STATE_UNIQUE;
        landmark->building.reset();
    }
    if (hx::TileRecord* fire = record.world.find(hx::Cube{-1, 1, 0})) {
        fire->state = hx::STATE_BUILDING;
        fire->building = "kiln";
        fire->set_active_status(hx::StatusEntry{hx::STATUS_BURNING, 5, 5, 0, "kiln"});
    }
    // A few unexplored uniques, as a map holds them: each carries its aurora.
    n = 0;
    for (auto& [c, t] : record.world)
        if (t.state == hx::STATE_UNEXPLORED && n++ % 25 == 0) t.unique = hx::UNIQUE_EVENT;
    s.game_screen.tile_actions()->set_up_tiles();
    s.logic._recount_vacant_bonus();
    s.logic.set_paused_hard(false);
    game.frame(1.0 / 60);
    hx::game::WorldView* view = screen->world();
    view->appear_now();
    view->camera().set_zoom(zoom);
    for (int i = 0; i < 30; ++i) game.frame(1.0 / 60);
    s.logic.currency_harvested.emit();
    // A notice the grown yield earns (an achievement) would pause the map under it: it is closed.
    close_notices(game);
    return view;
}

// Birds always in flight over the middle of the view, as many as may fly at once.
void keep_birds_flying(hx::game::GameApp& game, hx::game::WorldView& world) {
    if (!world.birds().flights().empty()) return;
    const auto centre = world.camera().position();
    for (std::size_t i = 0; i < hx::game::BirdLayer::MAX_FLIGHTS; ++i)
        world.birds().start({centre.x + 200.0f * static_cast<float>(i), centre.y},
                            game.session().logic.paused_time - 2.0 * static_cast<double>(i));
}

// The grown settlement, or null after telling the benchmark why there is none.
hx::game::WorldView* settlement_or_skip(benchmark::State& state, hx::game::GameApp& game, float zoom) {
    headless_defaults();
    hx::game::WorldView* world = grown_settlement(game, zoom);
    if (world == nullptr || world->tiles().size() < map_tiles) {
        state.SkipWithError("no settlement of 600 tiles");
        return nullptr;
    }
    // The sound starts a moment after the first picture and the region's music is decoded off the
    // frames meanwhile: both belong to the start, not to a map frame.
    SDL_Delay(static_cast<Uint32>(hx::game::GameApp::SOUND_AFTER_SECONDS * 1000) + 150);
    for (int i = 0; i < 120; ++i) game.frame(1.0 / 60);
    return world;
}

// The argument is the zoom in hundredths.
void BM_MapFrameWork(benchmark::State& state) {
    hx::game::GameApp game;
    hx::game::WorldView* world = settlement_or_skip(state, game, static_cast<float>(state.range(0)) / 100);
    if (world == nullptr) return;
    hx::engine::DrawList list;
    auto& tree = game.app().tree();
    const std::uint64_t allocated = hx::bench::allocations();
    for (auto _ : state) {
        keep_birds_flying(game, *world);
        list.clear();
        tree.frame(1.0 / 60, list);
        benchmark::DoNotOptimize(list.commands().size());
    }
    // Heap allocations a frame in our own work (goal: none once the map is up).
    state.counters["allocs_per_frame"] =
        static_cast<double>(hx::bench::allocations() - allocated) / static_cast<double>(state.iterations());
    state.counters["tiles"] = static_cast<double>(world->tiles().size());
    state.counters["commands"] = static_cast<double>(list.commands().size());
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_MapFrameWork)->Arg(199)->Arg(100)->Unit(benchmark::kMillisecond);

// How the measured frames drew the map's kept layer: the share that reused the kept picture.
void count_kept(benchmark::State& state, const hx::game::WorldView& world,
                const hx::engine::RetainedLayer::Counts& before) {
    const hx::engine::RetainedLayer::Counts& now = world.kept_layer().counts();
    const double whole = static_cast<double>(now.drawn_whole - before.drawn_whole);
    const double made = static_cast<double>(now.kept_made - before.kept_made);
    const double reused = static_cast<double>(now.kept_reused - before.kept_reused);
    state.counters["kept_share"] = reused / std::max(1.0, whole + made + reused);
}

// The argument is the zoom in hundredths: 2 (a hair under, as a tween leaves it), 1, and 1.5, a zoom
// between the steps the tile pictures are made for, where every picture is stretched.
void BM_MapFrameSoftware(benchmark::State& state) {
    hx::game::GameApp game;
    hx::game::WorldView* world = settlement_or_skip(state, game, static_cast<float>(state.range(0)) / 100);
    if (world == nullptr) return;
    const hx::engine::RetainedLayer::Counts before = world->kept_layer().counts();
    for (auto _ : state) {
        keep_birds_flying(game, *world);
        game.frame(1.0 / 60);
    }
    count_kept(state, *world, before);
    state.counters["tiles"] = static_cast<double>(world->tiles().size());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_MapFrameSoftware)->Arg(199)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame at zoom 2 with every command drawn every frame, as before the map kept its still
// picture: what keeping it saves, measured side by side on the same machine.
void BM_MapFrameSoftwareWhole(benchmark::State& state) {
    hx::game::GameApp game;
    hx::game::WorldView* world = settlement_or_skip(state, game, 1.999f);
    if (world == nullptr) return;
    game.app().renderer().set_keep_layers(false);
    for (auto _ : state) {
        keep_birds_flying(game, *world);
        game.frame(1.0 / 60);
    }
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_MapFrameSoftwareWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

// Late in the winter half of the second year at zoom 2: snow on every tile, snow falling and the
// winter tint at two thirds.
void BM_MapFrameSoftwareWinter(benchmark::State& state) {
    hx::game::GameApp game;
    hx::game::WorldView* world = settlement_or_skip(state, game, 1.999f);
    if (world == nullptr) return;
    game.session().data.game()->turn = 22;
    for (int i = 0; i < 120; ++i) game.frame(1.0 / 60);
    close_notices(game);
    if (const char* shot = std::getenv("HEXSTEAD_BENCH_SHOT")) {
        game.app().screenshot_after(0, shot, false);
        game.frame(1.0 / 60);
    }
    const hx::engine::RetainedLayer::Counts before = world->kept_layer().counts();
    for (auto _ : state) {
        keep_birds_flying(game, *world);
        game.frame(1.0 / 60);
    }
    count_kept(state, *world, before);
    state.counters["snow"] = static_cast<double>(world->snow().particles().size());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_MapFrameSoftwareWinter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game in its window, or false after telling the benchmark it did not start.
bool started(hx::game::GameApp& game, benchmark::State& state) {
    if (game.start(map_options())) return true;
    state.SkipWithError("the window did not start");
    return false;
}

// Frames paced as a 60 Hz screen paces them, so that work off the frames (the music's decoding) gets
// the real time between them; each frame's own time is kept.
struct PacedFrames {
    hx::game::GameApp& game;
    std::vector<double> ms;
    void frame() {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        game.frame(1.0 / 60);
        const std::chrono::duration<double, std::milli> took = clock::now() - start;
        ms.push_back(took.count());
        if (took.count() < 1000.0 / 60)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / 60 - took.count()));
    }
};

// The longest frame around the start of a region's track, for two settlements of two regions (each
// track is decoded afresh: it went with the settlement before). The track is asked for when the
// settlement's screen comes and starts when the title music has faded; the window runs from a
// fifth of a second after the screen came (its own building is not the music's) to a second after
// the track is heard. A decoding on the frame shows as a frame of a quarter of a second; the goal is
// no frame in the window over 16 ms longer than the window's median.
void BM_MusicStartLongestFrame(benchmark::State& state) {
    headless_defaults();
    for (auto _ : state) {
        hx::game::GameApp game;
        if (!started(game, state)) return;
        hx::Session& s = game.session();
        PacedFrames paced{game, {}};
        // The first picture, the sound a moment after it, the title track's own decoding.
        for (int i = 0; i < 120; ++i) paced.frame();
        s.data.profile.tutorial = hx::TUTORIAL_STEP_COUNT;
        while (s.router.top() != nullptr) s.router.close_top();
        hx::game::Music* music = game.audio().music();
        if (music == nullptr) {
            state.SkipWithError("no music: is the dummy audio driver there?");
            return;
        }
        const auto& summer = music->player(hx::game::Music::SUMMER_PLAYER);
        double longest = 0;
        std::vector<double> window;
        for (int region : {1, 4}) {
            s.logic.start_saga();
            for (int i = 0; i < 40; ++i) paced.frame();
            s.logic.select_difficulty(0);
            for (int i = 0; i < 40; ++i) paced.frame();
            s.data.game()->clan = 0;
            s.data.game()->region = region;
            s.logic.start_game();
            const std::size_t from = paced.ms.size() + 12;
            int heard_for = -1;
            for (int i = 0; i < 600 && heard_for < 60; ++i) {
                paced.frame();
                if (heard_for >= 0 || (summer.is_playing() && !summer.waiting_for_samples())) ++heard_for;
            }
            if (heard_for < 0) {
                state.SkipWithError("the region's track never started");
                return;
            }
            for (std::size_t i = from; i < paced.ms.size(); ++i) {
                longest = std::max(longest, paced.ms[i]);
                window.push_back(paced.ms[i]);
            }
            if (std::getenv("HEXSTEAD_BENCH_VERBOSE") != nullptr) {
                std::fprintf(stderr, "region %d, frames from the screen's change (ms):", region);
                for (std::size_t i = from - 12; i < paced.ms.size(); ++i) std::fprintf(stderr, " %.0f", paced.ms[i]);
                std::fprintf(stderr, "\n");
            }
            s.logic.abandon(hx::GAME_TYPE_SAGA);
            for (int i = 0; i < 40; ++i) paced.frame();
            if (s.logic.screen() != "menu") s.logic.change_screen("menu");
            for (int i = 0; i < 60; ++i) paced.frame();
        }
        std::sort(window.begin(), window.end());
        state.counters["longest_frame_ms"] = longest;
        state.counters["median_frame_ms"] = window.empty() ? 0 : window[window.size() / 2];
        state.counters["goal_over_median_ms"] = 16;
    }
}
BENCHMARK(BM_MusicStartLongestFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An hour of play in the window, drawn every frame: the bot plays saga after saga, settlement after
// settlement, a frame a quarter of a second of game time, and goes back to the main menu after each,
// where the memory is read (the same screen every time, so the figures compare).
// No growth means: once the first three settlements have made what a run keeps (the menu's, saga
// map's and map's pictures, the texts, the sounds that stay), the hour ends within goal_growth_kb
// of the resident memory after the third, over a dozen settlements of all six regions. A region's
// music, its map and its pictures go with the settlement; only bounded caches may fill meanwhile (the
// text runs' textures, at most 16 MB, fill the slowest). heap_growth_kb against rss_growth_kb tells
// kept objects from memory the allocator holds free.
constexpr long WINDOWED_HOUR_GOAL_GROWTH_KB = 16 * 1024;

// From the main menu: the saved saga's next region, or a new saga in `region`.
bool next_windowed_settlement(hx::game::GameApp& game, hx::bench::Bot& bot, int region) {
    hx::Session& s = game.session();
    if (s.data.saved_saga != nullptr) {
        hx::MainMenu menu(s.data, s.logic);
        menu.select(hx::GAME_TYPE_SAGA);
        menu.play();
        for (int i = 0; i < 40; ++i) game.frame(1.0 / 60);
        if (s.logic.screen() == "game") return true;
        // A saga settles each region with another clan: the first pair the screens accept.
        for (int c = 0; c < 8 && s.logic.screen() == "saga"; ++c)
            for (int r = 0; r < 6 && s.logic.screen() == "saga"; ++r)
                if (bot.next_saga_settlement(c, r)) return true;
        if (s.logic.screen() != "menu") s.logic.change_screen("menu");
        for (int i = 0; i < 40; ++i) game.frame(1.0 / 60);
        if (s.data.saved_saga != nullptr) s.logic.abandon(hx::GAME_TYPE_SAGA);
    }
    return bot.start_saga_settlement(0, 0, region);
}

void BM_WindowedHourMemory(benchmark::State& state) {
    headless_defaults();
    const double hour = static_cast<double>(state.range(0));
    constexpr double step = 0.25;
    const bool verbose = std::getenv("HEXSTEAD_BENCH_VERBOSE") != nullptr;
    for (auto _ : state) {
        hx::game::GameApp game;
        if (!started(game, state)) return;
        hx::Session& s = game.session();
        for (int i = 0; i < 90; ++i) game.frame(1.0 / 60);
        s.data.profile.tutorial = hx::TUTORIAL_STEP_COUNT;
        while (s.router.top() != nullptr) s.router.close_top();  // the first start's tutorial offer
        hx::bench::Bot bot(s);
        bot.step_frame = [&game](double dt) { game.frame(dt); };
        double played = 0;
        long warm = -1, warm_heap = -1;
        int settlements = 0;
        while (played < hour) {
            if (!next_windowed_settlement(game, bot, settlements % 6)) {
                std::fprintf(stderr, "screen %s layers %d top %s saved %d\n", s.logic.screen().c_str(),
                             s.logic.modal_layers(), s.router.top() ? s.router.top()->key.c_str() : "-",
                             s.data.saved_saga != nullptr);
                state.SkipWithError("no settlement started");
                return;
            }
            // Two and a half years a settlement (two tolls), so the hour sees a dozen maps and regions.
            hx::bench::BotOutcome out = bot.play(30, step);
            played += static_cast<double>(out.frames) * step;
            ++settlements;
            // A settlement that outlasts its years ends its saga; one that ended leaves its saga saved
            // at the saga map. Either way the player stops at the main menu.
            if (!out.ended && s.logic.screen() == "game") s.logic.abandon(hx::GAME_TYPE_SAGA);
            for (int i = 0; i < 40; ++i) game.frame(1.0 / 60);
            if (s.logic.screen() != "menu") s.logic.change_screen("menu");
            for (int i = 0; i < 60; ++i) game.frame(1.0 / 60);  // the page turns, the title music fades in
            if (settlements == 3) warm = hx::bench::rss_kb(), warm_heap = hx::bench::heap_in_use_kb();
            if (verbose) {
                auto& text = hx::engine::text::text_system();
                std::fprintf(
                    stderr,
                    "settlement %d (%s): %.0f s played, %ld kB resident, %ld kB in use; text runs %zu kB, "
                    "fonts %zu, pictures %zu, sounds %zu\n",
                    settlements, s.logic.screen().c_str(), played, hx::bench::rss_kb(),
                    hx::bench::heap_in_use_kb(), text.textures() ? text.textures()->bytes() / 1024 : 0,
                    text.fonts().open_fonts(), game.app().textures().size(),
                    game.audio().engine().live_sounds());
            }
        }
        const long end = hx::bench::rss_kb();
        state.counters["settlements"] = settlements;
        state.counters["played_s"] = played;
        state.counters["rss_warm_kb"] = static_cast<double>(warm);
        state.counters["rss_end_kb"] = static_cast<double>(end);
        state.counters["rss_growth_kb"] = static_cast<double>(end - warm);
        state.counters["heap_growth_kb"] = static_cast<double>(hx::bench::heap_in_use_kb() - warm_heap);
        state.counters["goal_growth_kb"] = static_cast<double>(WINDOWED_HOUR_GOAL_GROWTH_KB);
    }
}
BENCHMARK(BM_WindowedHourMemory)->Arg(3600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
