#pragma once
// A sound. With an open device it holds the PCM in the mixer's format; without one only its length is
// known, which is all the timing logic needs to run silently. A sound made from a file is decoded when
// it is first asked for its length or samples, so a start-up that names every sound decodes only those
// it plays.
#include <SDL_mixer.h>

#include <functional>
#include <string>

namespace hx::engine {

class Sound {
  public:
    struct Decoded {
        double length = 0;  // seconds; 0 when the file could not be decoded
        Mix_Chunk* chunk = nullptr;
        int frame_bytes = 4;
        int rate = 44100;
    };
    using Decoder = std::function<Decoded(const std::string& path)>;

    Sound(std::string path, double length, Mix_Chunk* chunk, int frame_bytes, int rate)
        : path_(std::move(path)), decoded_(true), data_{length, chunk, frame_bytes, rate} {}
    // Decoded by `decoder` when first needed.
    Sound(std::string path, Decoder decoder) : path_(std::move(path)), decoder_(std::move(decoder)) {}
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& path() const { return path_; }
    bool is_decoded() const { return decoded_; }
    // Seconds; 0 when the length could not be read.
    double length() const { return decoded().length; }
    // Null when no device is open.
    Mix_Chunk* chunk() const { return decoded().chunk; }
    // Bytes of one sample frame (all channels) and frames per second of chunk().
    int frame_bytes() const { return decoded().frame_bytes; }
    int rate() const { return decoded().rate; }

  private:
    const Decoded& decoded() const;

    std::string path_;
    mutable bool decoded_ = false;
    mutable Decoded data_;
    mutable Decoder decoder_;
};

}  // namespace hx::engine
