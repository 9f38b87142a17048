#pragma once
// What the pictures taken under Xvfb share: whether a program is on the PATH, and a window of
// 1280 x 720 started past the title with the process-wide random source seeded, so the clouds, the
// auroras and the snow draw the same picture on every run.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/config/enums.h"
#include "core/rng.h"
#include "core/session.h"
#include "game/game_app.h"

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
    session.logic.start_saga();
    run_frames(game, 40);
    session.logic.select_difficulty(difficulty);
    run_frames(game, 40);
}

}  // namespace hx::game::test
