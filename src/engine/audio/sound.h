#pragma once
// A sound. With an open device it holds the PCM in the mixer's format; without one only its length is
// known, which is all the timing logic needs to run silently. A sound made from a file is decoded when
// it is first asked for its samples, so a start-up that names every sound decodes only those it plays;
// its length alone comes from the file's pages where it can, without decoding it.
// A track takes a quarter of a second to decode: prepare() decodes it on a worker of its own, so that
// no frame waits for it, and ready() tells, without waiting, when its samples are in.
#include <SDL_mixer.h>

#include <functional>
#include <future>
#include <string>

namespace hx::engine {

class Sound {
  public:
    struct Decoded {
        double length = 0;  // seconds; 0 when the file could not be decoded
        Mix_Chunk* chunk = nullptr;
        int frame_bytes = 4;
        int rate = 44100;
        bool ok = false;  // false: not a sound that can be read
    };
    // The decoding itself. It may run on a worker, so it reads nothing that the main thread changes.
    using Job = std::function<Decoded()>;
    // Called on the main thread when the decoding starts; gives the job that decodes the file.
    using Decoder = std::function<Job(const std::string& path)>;
    // Seconds from the file alone, without decoding; negative when it cannot tell.
    using Probe = std::function<double(const std::string& path)>;

    Sound(std::string path, double length, Mix_Chunk* chunk, int frame_bytes, int rate)
        : path_(std::move(path)), decoded_(true), data_{length, chunk, frame_bytes, rate, true} {}
    // Decoded by `decoder` when first needed; `probe` answers for the length until then.
    Sound(std::string path, Decoder decoder, Probe probe = {})
        : path_(std::move(path)), decoder_(std::move(decoder)), probe_(std::move(probe)) {}
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& path() const { return path_; }
    // Whether the samples are in (a decoding that finished meanwhile counts).
    bool is_decoded() const { return ready(); }
    // Starts decoding on a worker, unless it is decoded or under way.
    void prepare() const;
    // True once the samples are in; never waits.
    bool ready() const;
    // Waits for a decoding under way (the mixer must outlive it); starts none.
    void settle() const;
    // Seconds; 0 when the length could not be read.
    double length() const;
    // Null when no device is open. Waits for the samples, or decodes them here, if they are not in.
    Mix_Chunk* chunk() const { return decoded().chunk; }
    // Bytes of one sample frame (all channels) and frames per second of chunk().
    int frame_bytes() const { return decoded().frame_bytes; }
    int rate() const { return decoded().rate; }

  private:
    const Decoded& decoded() const;
    void take(Decoded d) const;

    std::string path_;
    mutable bool decoded_ = false;
    mutable Decoded data_;
    mutable Decoder decoder_;
    mutable Probe probe_;
    mutable double probed_ = -1;
    mutable std::future<Decoded> pending_;
};

}  // namespace hx::engine
