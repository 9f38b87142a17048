/*
 * Puts off decoding a sound until it is needed and caches the outcome. The decoder is used up
 * once, by prepare() on a worker or by decoded() on the spot, and take() stores the result for
 * good. The const methods change shared state without a lock, so they belong on one thread.
 */
#include "engine/audio/sound.h"

#include <chrono>

namespace hx::engine {

Sound::~Sound() {
    // A job under way must hand over its chunk first, or the chunk would never be freed.
    settle();
    if (data_.chunk != nullptr) Mix_FreeChunk(data_.chunk);
}

double Sound::length() const {
    if (decoded_) return data_.length;
    if (probe_) {
        probed_ = probe_(path_);
        probe_ = nullptr;
    }
    // When the probe cannot tell, this falls back to a full decode and blocks for it.
    return probed_ >= 0 ? probed_ : decoded().length;
}

void Sound::take(Decoded d) const {
    data_ = d;
    decoded_ = true;
    decoder_ = nullptr;
}

void Sound::prepare() const {
    if (decoded_ || pending_.valid() || !decoder_) return;
    Job job = decoder_(path_);
    decoder_ = nullptr;
    // No job counts as decoded with length 0, so it is not tried again.
    if (!job) return take({});
    pending_ = std::async(std::launch::async, std::move(job));
}

bool Sound::ready() const {
    if (decoded_) return true;
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    take(pending_.get());
    return true;
}

void Sound::settle() const {
    if (pending_.valid()) take(pending_.get());
}

const Sound::Decoded& Sound::decoded() const {
    if (decoded_) return data_;
    if (pending_.valid()) {
        take(pending_.get());
    } else {
        Job job = decoder_ ? decoder_(path_) : Job{};
        take(job ? job() : Decoded{});
    }
    return data_;
}

}  // namespace hx::engine
