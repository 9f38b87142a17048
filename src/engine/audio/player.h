#pragma once
// One voice on a reserved mixer channel. Position and end are kept by our own clock (advanced each
// frame), so they read the same with a real device, the dummy driver or no device at all.
#include <SDL_mixer.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/sound.h"

namespace hx::engine {

class AudioEngine;
class Bus;

class Player {
  public:
    Player(AudioEngine& engine, const Bus& bus, int channel)
        : engine_(&engine), bus_(&bus), channel_(channel) {}
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Changing the sound stops the player.
    void set_sound(std::shared_ptr<const Sound> sound);
    const std::shared_ptr<const Sound>& sound() const { return sound_; }
    // A looping player wraps to the start at the end and never finishes.
    void set_loop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    // Starts from `from` seconds (clamped into the sound; wrapped for a looping player). Without a
    // sound nothing plays. A sound not yet decoded is decoded on a worker: the player's clock runs at
    // once and the mixer joins in at the clock's position when the samples are in.
    void play(double from = 0);
    void stop();
    bool is_playing() const { return playing_; }
    // Playing by the clock while the samples are being decoded: nothing heard yet.
    bool waiting_for_samples() const { return waiting_; }
    // Seconds into the sound while playing; 0 when stopped.
    double position() const { return playing_ ? position_ : 0; }
    double length() const { return sound_ ? sound_->length() : 0; }

    void set_volume_db(double db);
    double volume_db() const { return volume_db_; }
    // What reaches the speakers: the player's level times its buses, linear.
    double gain() const;
    const Bus& bus() const { return *bus_; }
    int channel() const { return channel_; }
    // Bytes of samples the player holds of its own: the turned copy of a loop started part way.
    std::size_t own_bytes() const { return turned_.capacity(); }

    // Called when a non-looping sound plays to its end (not on stop()).
    std::function<void()> on_finished;

  private:
    friend class AudioEngine;
    void advance(double seconds);
    void apply_volume();
    void start_device(double from);
    void join_when_ready();
    void halt_device();

    AudioEngine* engine_;
    const Bus* bus_;
    int channel_;
    std::shared_ptr<const Sound> sound_;
    bool loop_ = false;
    bool playing_ = false;
    double position_ = 0;
    double volume_db_ = 0;
    // A start part-way in: a one-shot plays a view of the rest of the sound; a loop plays a copy of
    // the sound turned to begin there, which the mixer loops by itself, seamlessly.
    Mix_Chunk* tail_ = nullptr;
    std::vector<Uint8> turned_;
    bool waiting_ = false;  // playing by the clock, for the samples to be decoded
};

}  // namespace hx::engine
