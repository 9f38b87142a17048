#pragma once
// The store platform facade. Every operation may do nothing: a build without a store platform wires
// NullPlatform, and callers treat an empty answer as "no value".
#include <optional>
#include <string>

namespace hx {

class Platform {
public:
    virtual ~Platform() = default;
    virtual void unlock_achievement(const std::string& key) { (void)key; }
    virtual std::optional<std::string> get_username() { return std::nullopt; }
    // The store's language name ("english", "schinese"), matched against Config::locales[].api.
    virtual std::optional<std::string> get_lang() { return std::nullopt; }
    virtual void request_review() {}
    // True on the store build: the language list shows "T_UI_LANG_STEAM" and locale 0 asks get_lang.
    virtual bool is_store_build() const { return false; }
    // Pumped once a frame.
    virtual void poll() {}
};

class NullPlatform final : public Platform {};

}  // namespace hx
