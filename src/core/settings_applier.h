#pragma once
// Where the player's preferences take effect: the translation layer, the window and the mixer. The
// window layer implements it; the rules, the driver and tests wire NullSettingsApplier.
#include <string>

namespace hx {

class SettingsApplier {
  public:
    virtual ~SettingsApplier() = default;
    // A locale code of the language list ("en", "zh_HK").
    virtual void set_locale(const std::string& locale) { (void)locale; }
    virtual void set_fullscreen(bool on) { (void)on; }
    // Gain in decibels; minus infinity is silence. Buses: "Master", "Music", "SFX".
    virtual void set_bus_volume_db(const std::string& bus, double db) {
        (void)bus;
        (void)db;
    }
    virtual void set_bus_mute(const std::string& bus, bool muted) {
        (void)bus;
        (void)muted;
    }
};

class NullSettingsApplier final : public SettingsApplier {};

}  // namespace hx
