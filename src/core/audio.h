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
    // Starts a sound that repeats until it is switched off (the winter's drum roll); one at a time.
    virtual void set_looping(std::string_view key, bool on) { (void)key, (void)on; }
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
    std::string looping;  // the key repeating now, "" for none
    void play(std::string_view key) override { played.emplace_back(key); }
    void set_looping(std::string_view key, bool on) override {
        if (on)
            looping = key;
        else if (looping == key)
            looping.clear();
    }
};

}  // namespace hx
