#pragma once
// Where the window build's settings take effect: the translation language, the window mode (through a
// callback the window gives, since the settings are applied before the window exists) and the mixer's
// bus levels and mutes.
#include <functional>
#include <string>

#include "core/settings_applier.h"
#include "engine/audio/audio_engine.h"

namespace hx::game {

class WindowSettingsApplier final : public hx::SettingsApplier {
  public:
    explicit WindowSettingsApplier(engine::AudioEngine& audio) : audio_(audio) {}

    void set_locale(const std::string& locale) override;
    void set_fullscreen(bool on) override;
    void set_bus_volume_db(const std::string& bus, double db) override;
    void set_bus_mute(const std::string& bus, bool muted) override;

    // The window's switch; called at once with the mode asked for last, then on every change.
    void set_fullscreen_handler(std::function<void(bool)> handler);
    // The window mode asked for last (full screen until told otherwise).
    bool fullscreen() const { return fullscreen_; }

  private:
    engine::AudioEngine& audio_;
    std::function<void(bool)> fullscreen_handler_;
    bool fullscreen_ = true;
};

}  // namespace hx::game
