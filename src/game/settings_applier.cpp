/*
 * Passes each setting on to what carries it out: the translation, the mixer, or the window's
 * callback, which may arrive after the mode was chosen.
 */
#include "game/settings_applier.h"

#include "core/text/translation.h"

namespace hx::game {

void WindowSettingsApplier::set_locale(const std::string& locale) {
    translation().set_locale(locale);
}

void WindowSettingsApplier::set_fullscreen(bool on) {
    // Kept even while no handler is set, so that set_fullscreen_handler can hand it over.
    fullscreen_ = on;
    if (fullscreen_handler_) fullscreen_handler_(on);
}

void WindowSettingsApplier::set_bus_volume_db(const std::string& bus, double db) {
    audio_.set_bus_volume_db(bus, db);
}

void WindowSettingsApplier::set_bus_mute(const std::string& bus, bool muted) {
    audio_.set_bus_mute(bus, muted);
}

void WindowSettingsApplier::set_fullscreen_handler(std::function<void(bool)> handler) {
    fullscreen_handler_ = std::move(handler);
    if (fullscreen_handler_) fullscreen_handler_(fullscreen_);
}

}  // namespace hx::game
