#include "engine/audio/sound.h"

namespace hx::engine {

Sound::~Sound() {
    if (data_.chunk != nullptr) Mix_FreeChunk(data_.chunk);
}

double Sound::length() const {
    if (decoded_) return data_.length;
    if (probe_) {
        probed_ = probe_(path_);
        probe_ = nullptr;
    }
    return probed_ >= 0 ? probed_ : decoded().length;
}

const Sound::Decoded& Sound::decoded() const {
    if (!decoded_) {
        decoded_ = true;
        if (decoder_) data_ = decoder_(path_);
        decoder_ = nullptr;
    }
    return data_;
}

}  // namespace hx::engine
