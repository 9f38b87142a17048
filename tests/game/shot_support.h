#pragma once
// What the pictures taken under Xvfb share: whether a program is on the PATH, a window of 1280 x 720
// started past the title with the process-wide random source seeded, so the clouds, the auroras and
// the snow draw the same picture on every run, a settlement begun for the map's pictures, and the run
// of a capture test of this same program under xvfb-run with what the picture it wrote holds.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/commands/mode_commands.h"
#include "core/config/enums.h"
#include "core/rng.h"
#include "core/session.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/world/game_screen_view.h"

namespace hx::game::test {

inline bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool start_for_shot(GameApp& game, const std::filesystem::path& data_dir) {
    GameOptions options;
    options.windowed = true;
    options.data_dir = data_dir;
    options.vsync = false;
    options.skip_title = true;
    options.width = 1280;
    options.height = 720;
    if (!game.start(options)) return false;
    process_rng().seed(20261230);
    return true;
}

inline void run_frames(GameApp& game, int n) {
    for (int i = 0; i < n; ++i) game.frame(1.0 / 60);
}

// A saga begun at a difficulty as the menu and the difficulty screen begin one, past the tutorial.
inline void begin_saga(GameApp& game, int difficulty) {
    run_frames(game, 60);
    Session& session = game.session();
    session.data.profile.tutorial = TUTORIAL_STEP_COUNT;
    begin_saga(session.data, session.logic, difficulty, [&game] { run_frames(game, 40); });
}

// A saga settlement at the first difficulty, in the first region with the first clan, its opening
// notices closed at once: the page the map's pictures are taken of, or nullptr.
inline GameScreenView* start_settlement_for_shot(GameApp& game) {
    begin_saga(game, 0);
    Session& session = game.session();
    settle(session.data, session.logic, 0, 0, [&game] { run_frames(game, 3); });
    while (session.router.top() != nullptr) session.router.close_top();
    return dynamic_cast<GameScreenView*>(game.router().current_screen());
}

// A PNG as RGBA pixels, or nullptr when it cannot be read; the caller frees it.
inline SDL_Surface* load_rgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// One run of the capture test `filter` of this executable in a 1280 x 720 Xvfb with the software
// renderer and no sound, with `env_var` set to `value` (where it is to write); its output goes to
// `log`. `ok` when it ran and passed.
struct XvfbRun {
    bool ok = false;
    std::string command;
};

inline XvfbRun run_under_xvfb(const char* env_var, const std::string& filter, const std::string& value,
                              const std::string& log) {
    XvfbRun out;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    out.command = std::string("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software ") +
                  env_var + "='" + value + "' xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
                  "' --gtest_filter=" + filter + " >'" + log + "' 2>&1";
    out.ok = std::system(out.command.c_str()) == 0;
    return out;
}

// What a capture wrote: the picture's width and the number of distinct colours in every fourth pixel
// of every fourth row (a blank page has one or two). `ran` is false when the capture failed.
struct Shot {
    bool ran = false;
    std::string command;
    int width = 0;
    std::size_t colours = 0;
};

// Runs the capture test `filter` under Xvfb, `env_var` naming the picture `shot` it is to write.
inline Shot capture_under_xvfb(const char* env_var, const std::string& filter, const std::string& shot,
                               const std::string& log) {
    Shot out;
    const XvfbRun run = run_under_xvfb(env_var, filter, shot, log);
    out.command = run.command;
    if (!run.ok || !std::filesystem::is_regular_file(shot)) return out;
    SDL_Surface* rgba = load_rgba(shot);
    if (rgba == nullptr) return out;
    std::set<std::uint32_t> colours;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; y += 4)
        for (int x = 0; x < rgba->w; x += 4)
            colours.insert(*reinterpret_cast<const std::uint32_t*>(pixels + y * rgba->pitch + x * 4));
    out.ran = true;
    out.width = rgba->w;
    out.colours = colours.size();
    SDL_FreeSurface(rgba);
    return out;
}

// With HEXSTEAD_UPDATE_REFERENCE=1, the picture becomes docs/`name` for the README.
inline void update_docs_picture(const std::string& shot, const char* name) {
    const char* update = std::getenv("HEXSTEAD_UPDATE_REFERENCE");
    if (update == nullptr || std::string(update) != "1") return;
    const std::filesystem::path docs = std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "docs";
    std::filesystem::create_directories(docs);
    std::filesystem::copy_file(shot, docs / name, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace hx::game::test
