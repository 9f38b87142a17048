#pragma once
// A decoded sound. With an open device it holds the PCM in the mixer's format; without one only its
// length is known, which is all the timing logic needs to run silently.
#include <SDL_mixer.h>

#include <string>

namespace hx::engine {

class Sound {
  public:
    Sound(std::string path, double length, Mix_Chunk* chunk, int frame_bytes, int rate)
        : path_(std::move(path)), length_(length), chunk_(chunk), frame_bytes_(frame_bytes), rate_(rate) {}
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& path() const { return path_; }
    // Seconds; 0 when the length could not be read.
    double length() const { return length_; }
    // Null when no device is open.
    Mix_Chunk* chunk() const { return chunk_; }
    // Bytes of one sample frame (all channels) and frames per second of chunk().
    int frame_bytes() const { return frame_bytes_; }
    int rate() const { return rate_; }

  private:
    std::string path_;
    double length_;
    Mix_Chunk* chunk_;
    int frame_bytes_;
    int rate_;
};

}  // namespace hx::engine
