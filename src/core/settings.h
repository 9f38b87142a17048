#pragma once
// The player's preferences: read from config.cfg at start, applied to the translation layer, the
// window and the mixer, and written back whole each time one value changes. Other code reads `user`
// directly and changes it only through save().
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/io/storage.h"
#include "core/model/ordered_map.h"
#include "core/platform.h"
#include "core/settings_applier.h"
#include "core/signal.h"

namespace hx {

struct GeneralSettings {
    int locale = 0;  // 0: the platform's or system's language; 1 to 12: that entry of Config::locales
    friend bool operator==(const GeneralSettings&, const GeneralSettings&) = default;
    template <class V>
    void fields(V&& v) {
        v("locale", locale);
    }
};

struct AudioSettings {
    double volume_master = 0.5;
    double volume_music = 0.75;
    double volume_sound = 1;
    friend bool operator==(const AudioSettings&, const AudioSettings&) = default;
    template <class V>
    void fields(V&& v) {
        v("volume_master", volume_master);
        v("volume_music", volume_music);
        v("volume_sound", volume_sound);
    }
};

struct VideoSettings {
    bool fullscreen = true;
    friend bool operator==(const VideoSettings&, const VideoSettings&) = default;
    template <class V>
    void fields(V&& v) {
        v("fullscreen", fullscreen);
    }
};

struct GameplaySettings {
    bool pause_winter = false;
    bool pause_event = false;
    bool pause_harvest = false;
    bool pause_exploration = false;
    bool pause_construction = false;
    bool pause_upgrade = false;
    int speed_index = 0;  // into Config::speeds; 0 is the slowest
    friend bool operator==(const GameplaySettings&, const GameplaySettings&) = default;
    template <class V>
    void fields(V&& v) {
        v("pause_winter", pause_winter);
        v("pause_event", pause_event);
        v("pause_harvest", pause_harvest);
        v("pause_exploration", pause_exploration);
        v("pause_construction", pause_construction);
        v("pause_upgrade", pause_upgrade);
        v("speed_index", speed_index);
    }
};

struct UserSettings {
    GeneralSettings general;
    AudioSettings audio;
    VideoSettings video;
    GameplaySettings gameplay;
    friend bool operator==(const UserSettings&, const UserSettings&) = default;
    template <class V>
    void fields(V&& v) {
        v("general", general);
        v("audio", audio);
        v("video", video);
        v("gameplay", gameplay);
    }
};

using SettingValue = std::variant<bool, int, double>;

// The settings file: sections of key = value lines, in file order. Values are kept as their text.
using IniSections = OrderedMap<std::string, OrderedMap<std::string, std::string>>;
// Every line that can be read: lines that are neither a section, a key = value pair, a comment nor
// blank are skipped (a line holding a NUL byte among them), as are keys before the first section.
std::optional<IniSections> parse_ini(std::string_view text);
std::string write_ini(const IniSections& sections);

// A value literal as the file writes it: true, false, an integer or a real; nullopt otherwise.
std::optional<SettingValue> parse_setting_value(std::string_view text);
// Reals always carry a point or an exponent, and read back bit for bit.
std::string format_setting_value(const SettingValue& value);

// The language part of the system locale ("de" from "de_AT.UTF-8"), lowercase; "" when unknown.
std::string system_language_code();

class Settings {
  public:
    static constexpr std::string_view bus_master = "Master";
    static constexpr std::string_view bus_music = "Music";
    static constexpr std::string_view bus_sfx = "SFX";
    // Keys of other builds kept from the file, in bytes; the rest is dropped when the file is written.
    static constexpr std::size_t max_unknown_bytes = 64u << 10;

    // Loads config.cfg, then applies the language, the window mode and the three volumes.
    // `system_language` gives the system's language code; tests fix it.
    Settings(Storage& storage, Platform& platform, SettingsApplier& applier,
             std::function<std::string()> system_language = system_language_code);

    UserSettings user;
    Signal<> settings_changed;
    // config.cfg could not be written; the value holds in memory all the same. Wired to the notice.
    std::function<void(const std::string& file)> write_failed;
    Signal<> language_changed;

    // Stores one value: record, file contents, the whole file, settings_changed, then applies it.
    // A value of the wrong type or out of range, or an unknown key, changes nothing: false. A failed
    // write still keeps and applies the value (true), and is counted and reported through write_failed.
    // Integers are taken for reals, and for flags (0 off, anything else on).
    bool save(const std::string& section, const std::string& key, SettingValue value);

    // The locale code in effect, as last applied ("en" until something else matched).
    const std::string& current_locale() const { return locale_; }
    // The locale the current record asks for, on this platform and system.
    std::string resolve_locale() const;

    // The input action handler: "toggle_fullscreen" flips and saves video.fullscreen. True when the
    // action was handled.
    bool handle_action(std::string_view action);
    // The window gained or lost focus: all sound is muted while it is away, volumes unchanged.
    void set_window_focused(bool focused);

    // 20 log10(level); level 0 (or below) is silence, minus infinity.
    static double volume_to_db(double level);

    // Writes of config.cfg that failed in this run.
    int write_failures() const { return write_failures_; }

    // What config.cfg holds now (or would, had the last write worked).
    std::string file_text() const { return write_ini(contents_); }

  private:
    void load();
    void apply_language();
    void apply_volume(const std::string& key);
    bool write_file();

    Storage& storage_;
    Platform& platform_;
    SettingsApplier& applier_;
    std::function<std::string()> system_language_;
    // Every key ever saved, in this run or read from the file, and unknown keys kept as they were so
    // that a newer build's settings survive a visit to this one.
    IniSections contents_;
    std::string locale_ = "en";
    int write_failures_ = 0;
};

}  // namespace hx
