#pragma once
// What the rules ask of sound: a one-shot effect by key and the music's season crossfades. The window
// fills these with the real players; the driver and tests use the null ones, or a recorder.
#include <string>
#include <string_view>
#include <vector>

namespace hx {

class Sfx {
public:
    virtual ~Sfx() = default;
    virtual void play(std::string_view key) { (void)key; }
};

class Music {
public:
    virtual ~Music() = default;
    virtual void fade_to_summer() {}
    virtual void fade_to_winter() {}
    virtual void fade_to_toll() {}
    virtual void fade_to_noise() {}
    // The settlement-over overlay mutes the music while it is shown.
    virtual void set_muted(bool muted) { (void)muted; }
};

// Remembers what was asked, for tests that pin which sound a rule plays.
class RecordingSfx final : public Sfx {
public:
    std::vector<std::string> played;
    void play(std::string_view key) override { played.emplace_back(key); }
};

}  // namespace hx
