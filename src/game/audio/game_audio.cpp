#include "game/audio/game_audio.h"

#include "core/logic/logic.h"

namespace hx::game {

void GameAudio::attach(Logic& logic, const Clock& clock, const std::filesystem::path& asset_dir) {
    // Unhook the old ones before they go, should attach run twice.
    music_.reset();
    sfx_ = std::make_unique<SFX>(engine_, clock, asset_dir);
    music_ = std::make_unique<Music>(engine_, logic, asset_dir);
    logic.sfx = sfx_.get();
    logic.music = music_.get();
}

}  // namespace hx::game
