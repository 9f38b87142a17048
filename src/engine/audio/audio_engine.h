#pragma once
// The mixer: the buses "Master", "Music" and "SFX" (both under "Master"), players on reserved channels,
// the sound cache and the fade timeline. When the device cannot be opened (no sound card) it runs
// silently with the same timing, so the game and its tests behave alike with or without sound.
// The device may be opened after the engine is made (open_device()), so that a slow or missing sound
// server never holds up the first picture: sounds decoded from then on are heard.
// Call update() once a frame with the real seconds since the last one. SDL_mixer is process-wide:
// keep one engine at a time, and let it outlive the players' owners.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/bus.h"
#include "engine/audio/fade_timeline.h"
#include "engine/audio/player.h"
#include "engine/audio/sound.h"

namespace hx::engine {

class AudioEngine {
  public:
    static constexpr std::string_view BUS_MASTER = "Master";
    static constexpr std::string_view BUS_MUSIC = "Music";
    static constexpr std::string_view BUS_SFX = "SFX";

    struct Options {
        bool open_device = true;  // false: silent until open_device(), as without a sound card
        int frequency = 44100;
        int chunk_size = 1024;
    };
    AudioEngine() : AudioEngine(Options{}) {}
    explicit AudioEngine(Options options);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Whether a device is open and sound is heard.
    bool is_open() const { return open_; }
    // Opens the device if it is not open (false when there is none). Sounds decoded before it opened
    // stay silent; open it before the players get their sounds.
    bool open_device();

    // Null for a name that is no bus.
    const Bus* bus(std::string_view name) const;
    // False for an unknown bus. Minus infinity silences it.
    bool set_bus_volume_db(std::string_view bus, double db);
    bool set_bus_mute(std::string_view bus, bool muted);

    // A new player on its own reserved channel, on the named bus ("Master" for an unknown name).
    // It lives as long as the engine.
    Player& create_player(std::string_view bus);

    // The sound of a file, decoded once (WAV always; OGG and MP3 where the mixer can): an Ogg Vorbis
    // file when it first plays (on a worker: the player joins in once the samples are in), others at
    // once. Null when there is no such file or it is no sound.
    // The sound lives as long as someone holds it: a decoded track is tens of megabytes, so a region's
    // music goes with the settlement that played it, and is read again when it is asked for again.
    std::shared_ptr<const Sound> load(const std::filesystem::path& path);
    // Starts decoding a sound ahead of its first play, on a worker, so that the play finds it ready
    // (nothing while no device is open).
    void prepare(const std::shared_ptr<const Sound>& sound) const;
    // Sounds loaded and still held by someone.
    std::size_t live_sounds() const;

    FadeTimeline& timeline() { return timeline_; }

    // Advances every player and the fade timeline.
    void update(double seconds);

  private:
    friend class Player;
    Bus* find_bus(std::string_view name);
    void refresh_volumes();
    struct Format {
        bool open = false;
        int frame_bytes = 4;
        int rate = 44100;
    };
    // Reads nothing of the engine: it runs on a decoding worker too.
    static Sound::Decoded decode(const std::string& path, Format format);

    Options options_;
    bool open_ = false;
    bool sdl_audio_ = false;
    int frame_bytes_ = 4;
    int rate_ = 44100;
    std::vector<std::unique_ptr<Bus>> buses_;
    std::vector<std::unique_ptr<Player>> players_;
    std::unordered_map<std::string, std::weak_ptr<const Sound>> sounds_;
    // A sound decoded on its first play may outlive the engine in its holder's hands; it then stays
    // silent instead of reaching into a mixer that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    FadeTimeline timeline_;
};

}  // namespace hx::engine
