/*
 * Turns the settings file into typed preferences and back, and pushes each preference to the
 * applier. At construction the file's text is split into sections, each value is parsed and
 * checked against its field's type and range, and the accepted ones land both in `user` and in
 * `contents_`. A later save takes the same checks, then rewrites the whole file from `contents_`
 * before telling subscribers and the applier. `user` and `contents_` therefore have to change
 * together: a field set directly in `user` would not reach the file. Defaults that were never
 * saved are not written.
 */
#include "core/settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "core/config/constants.h"
#include "core/config/persistence.h"

namespace hx {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Only `a` is lowered, so `b` must be passed in lowercase.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The accepted range of each number setting; keys without one (the flags) take any value.
struct Range {
    double lo, hi;
};
// Both bounds are accepted. The index ranges follow the size of their Config list, so adding an
// entry there widens the range by itself.
std::optional<Range> range_of(std::string_view key) {
    if (key == "locale") return Range{0, static_cast<double>(Config::locales.size() - 1)};
    if (key == "speed_index") return Range{0, static_cast<double>(Config::speeds.size() - 1)};
    if (key.starts_with("volume_")) return Range{0, 1};
    return std::nullopt;
}
bool in_range(std::string_view key, double v) {
    auto r = range_of(key);
    return !r || (v >= r->lo && v <= r->hi);
}

// The three overloads let one generic lambda serve every field type. A flag takes an integer, so 5
// in the file becomes true, but a real such as 1.0 is refused.
bool assign(bool& field, const SettingValue& v, std::string_view) {
    if (auto* b = std::get_if<bool>(&v)) {
        field = *b;
        return true;
    }
    if (auto* i = std::get_if<int>(&v)) {
        field = *i != 0;
        return true;
    }
    return false;
}
// A real is refused even when it is whole: 2.0 does not set an index.
bool assign(int& field, const SettingValue& v, std::string_view key) {
    auto* i = std::get_if<int>(&v);
    if (!i || !in_range(key, *i)) return false;
    field = *i;
    return true;
}
bool assign(double& field, const SettingValue& v, std::string_view key) {
    double d;
    if (auto* i = std::get_if<int>(&v))
        d = *i;
    else if (auto* r = std::get_if<double>(&v))
        d = *r;
    else
        return false;
    // The finite check stands apart from the range because a key without a range would let an
    // infinity through.
    if (!std::isfinite(d) || !in_range(key, d)) return false;
    field = d;
    return true;
}

// Calls f on the field named section.key; false when there is none.
template <class F>
bool with_field(UserSettings& user, std::string_view section, std::string_view key, F&& f) {
    // The field visitors cannot be stopped early, so once this is set the remaining sections and
    // fields are passed over. `f` is compiled for each field type, whichever one is found at run
    // time.
    bool found = false;
    user.fields([&](const char* s, auto& sec) {
        if (found || section != s) return;
        sec.fields([&](const char* k, auto& field) {
            if (found || key != k) return;
            found = true;
            f(field);
        });
    });
    return found;
}

std::optional<std::string_view> bus_of(std::string_view key) {
    if (key == "volume_master") return Settings::bus_master;
    if (key == "volume_music") return Settings::bus_music;
    if (key == "volume_sound") return Settings::bus_sfx;
    return std::nullopt;
}

}  // namespace

std::optional<IniSections> parse_ini(std::string_view text) {
    // A byte order mark left in place would hide the opening bracket of a first-line section
    // header, and the keys under it would be dropped as having no section.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    IniSections out;
    std::optional<std::string> section;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A damaged line costs itself only; the lines around it still count.
        if (line.find('\0') != std::string_view::npos) continue;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A header without its closing bracket, such as "[audio", gives an empty name. The
            // current section is then cleared, so the keys that follow do not slip into the
            // previous one.
            std::string_view name = line.back() == ']' ? trim(line.substr(1, line.size() - 2)) : "";
            if (line.size() < 2 || name.empty()) {
                section.reset();  // its keys cannot be placed
                continue;
            }
            section = std::string(name);
            out[*section];
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !section) continue;
        std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        // The split is at the first equals sign, so "a=b=c" gives key "a" with value "b=c". An
        // empty value is kept here and refused later by parse_setting_value.
        out[*section].set(std::string(key), std::string(trim(line.substr(eq + 1))));
    }
    return out;
}

std::string write_ini(const IniSections& sections) {
    std::string out;
    for (const auto& [name, keys] : sections) {
        // Skipped before the separator is added, so an empty section leaves no stray blank line.
        if (keys.empty()) continue;
        if (!out.empty()) out += '\n';
        out += '[' + name + "]\n";
        for (const auto& [key, value] : keys) out += key + '=' + value + '\n';
    }
    return out;
}

std::optional<SettingValue> parse_setting_value(std::string_view text) {
    text = trim(text);
    if (equals_ignoring_case(text, "true")) return SettingValue{true};
    if (equals_ignoring_case(text, "false")) return SettingValue{false};
    // from_chars does not accept a leading plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    long long i = 0;
    if (auto [p, ec] = std::from_chars(first, last, i); ec == std::errc{} && p == last) {
        // A whole number that fits 64 bits but not an int, such as 3000000000, is refused here
        // instead of being tried again as a real.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return SettingValue{static_cast<int>(i)};
    }
    double d = 0;
    if (auto [p, ec] = std::from_chars(first, last, d); ec == std::errc{} && p == last && std::isfinite(d))
        return SettingValue{d};
    return std::nullopt;
}

std::string format_setting_value(const SettingValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(value));
    std::string s(buf, ec == std::errc{} ? p : buf);
    // to_chars writes 1.0 as "1", which would read back as an integer. The suffix makes it "1.0";
    // looking for 'n' keeps "inf" and "nan" from getting one.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

// The first variable that is set and not empty decides, even when it names no language: LC_ALL=C
// gives "" although LANG may hold "de_DE".
std::string system_language_code() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string code;
        for (const char* c = v; (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'); ++c)
            code += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
        return code == "c" || code == "posix" ? "" : code;
    }
    return "";
}

Settings::Settings(Storage& storage, Platform& platform, SettingsApplier& applier,
                   std::function<std::string()> system_language)
    : storage_(storage),
      platform_(platform),
      applier_(applier),
      system_language_(std::move(system_language)) {
    // Loading comes first because the calls after it read `user`. A missing file leaves the
    // defaults, which are applied all the same.
    load();
    apply_language();
    applier_.set_fullscreen(user.video.fullscreen);
    for (const char* key : {"volume_master", "volume_music", "volume_sound"}) apply_volume(key);
}

void Settings::load() {
    auto text = storage_.read(std::string(Config::settings_file));
    if (!text) return;
    auto ini = parse_ini(*text);
    if (!ini) return;
    std::size_t unknown_bytes = 0;
    for (const auto& [section, keys] : *ini) {
        for (const auto& entry : keys) {
            const std::string& key = entry.first;  // named, not bound: lambdas below capture them
            const std::string& raw = entry.second;
            std::optional<std::string> accepted;
            bool known = with_field(user, section, key, [&](auto& field) {
                auto v = parse_setting_value(raw);
                // The text kept is the field's value formatted again, not the raw text: "1" for a
                // volume is stored as "1.0", and "5" for a flag as "true".
                if (v && assign(field, *v, key)) accepted = format_setting_value(field);
            });
            // A hand-edited value we cannot use is dropped: the default stays, and the file forgets it.
            if (!known) {
                // Kept for a newer build, up to a bound, so the file we write stays small.
                unknown_bytes += section.size() + key.size() + raw.size() + 2;
                // The total only grows, so after the first key that passes the bound every later
                // unknown key is dropped too, however short.
                if (unknown_bytes <= max_unknown_bytes) contents_[section].set(key, raw);
            } else if (accepted) {
                contents_[section].set(key, *accepted);
            }
        }
    }
    settings_changed.emit();
}

// `contents_` keeps the new value after a failure, so the next save tries to write it again along
// with its own.
bool Settings::write_file() {
    if (storage_.write_atomic(std::string(Config::settings_file), write_ini(contents_))) return true;
    std::cerr << "error saving file" << std::endl;
    ++write_failures_;
    if (write_failed) write_failed(std::string(Config::settings_file));
    return false;
}

// The field is assigned only if the value passes, so a refusal leaves `user`, `contents_` and the
// file untouched. Subscribers to settings_changed run before the applier is called, and so before
// language_changed.
bool Settings::save(const std::string& section, const std::string& key, SettingValue value) {
    std::optional<std::string> accepted;
    with_field(user, section, key, [&](auto& field) {
        if (assign(field, value, key)) accepted = format_setting_value(field);
    });
    if (!accepted) return false;
    contents_[section].set(key, *accepted);
    write_file();
    settings_changed.emit();
    // Keys are told apart without their section, so their names must stay unique across sections.
    // Gameplay keys also reach apply_volume, which ignores them.
    if (key == "locale")
        apply_language();
    else if (key == "fullscreen")
        applier_.set_fullscreen(user.video.fullscreen);
    else
        apply_volume(key);
    return true;
}

// Index 0 means automatic. A store build asks only the platform and does not fall back to the
// system language; with no answer or no match, either way ends in "en".
std::string Settings::resolve_locale() const {
    int index = user.general.locale;
    if (index == 0) {
        if (platform_.is_store_build()) {
            if (auto lang = platform_.get_lang())
                for (const auto& entry : Config::locales)
                    if (!entry.api.empty() && entry.api == *lang) return std::string(entry.key);
        } else {
            // Only the language part is compared, so a regional entry ("zh_HK") is never chosen here.
            std::string code;
            // Reading stops at the first character that is not a letter, so "de_AT" compares as
            // "de".
            for (char c : system_language_ ? system_language_() : std::string()) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                if (c < 'a' || c > 'z') break;
                code += c;
            }
            for (const auto& entry : Config::locales)
                if (!entry.key.empty() && entry.key == code) return std::string(entry.key);
        }
        return "en";
    }
    // `user` can be written from outside without the range check, so the index is checked again
    // before it is used.
    if (index > 0 && index < static_cast<int>(Config::locales.size()))
        return std::string(Config::locales[static_cast<std::size_t>(index)].key);
    return "en";
}

void Settings::apply_language() {
    locale_ = resolve_locale();
    applier_.set_locale(locale_);
    language_changed.emit();
}

void Settings::apply_volume(const std::string& key) {
    auto bus = bus_of(key);
    if (!bus) return;
    // The last branch can stand for volume_sound because bus_of has already turned away keys other
    // than the three volumes.
    double level = key == "volume_master"  ? user.audio.volume_master
                   : key == "volume_music" ? user.audio.volume_music
                                           : user.audio.volume_sound;
    applier_.set_bus_volume_db(std::string(*bus), volume_to_db(level));
}

bool Settings::handle_action(std::string_view action) {
    if (action != "toggle_fullscreen") return false;
    save("video", "fullscreen", !user.video.fullscreen);
    return true;
}

void Settings::set_window_focused(bool focused) {
    applier_.set_bus_mute(std::string(bus_master), !focused);
}

double Settings::volume_to_db(double level) {
    // Written as a negated comparison so that NaN counts as silence too. Above zero, 1 gives 0 dB
    // and 0.5 about -6 dB.
    if (!(level > 0)) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(level);
}

}  // namespace hx
