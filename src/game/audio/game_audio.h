#pragma once
// All the sound of a windowed run, built in the order the pieces need each other: the mixer and the
// settings applier first (the settings apply their volumes as they load), the effects and the music
// once Logic exists. Keep it alive longer than the Logic it is attached to, and call update() once a
// frame with the real seconds since the last.
#include <filesystem>
#include <memory>

#include "core/clock.h"
#include "engine/audio/audio_engine.h"
#include "game/audio/music.h"
#include "game/audio/sfx.h"
#include "game/settings_applier.h"

namespace hx {
class Logic;
}

namespace hx::game {

class GameAudio {
  public:
    explicit GameAudio(engine::AudioEngine::Options options = {}) : engine_(options), applier_(engine_) {}

    // Hand this to Settings.
    WindowSettingsApplier& applier() { return applier_; }
    engine::AudioEngine& engine() { return engine_; }

    // Creates the effects and the music (which starts the title track) and wires them into logic.
    // `asset_dir` holds sfx/ and music/; empty means silence.
    void attach(Logic& logic, const Clock& clock, const std::filesystem::path& asset_dir);
    SFX* sfx() { return sfx_.get(); }
    Music* music() { return music_.get(); }

    void update(double seconds) { engine_.update(seconds); }

  private:
    engine::AudioEngine engine_;
    WindowSettingsApplier applier_;
    std::unique_ptr<SFX> sfx_;
    std::unique_ptr<Music> music_;
};

}  // namespace hx::game
