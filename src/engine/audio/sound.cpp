#include "engine/audio/sound.h"

namespace hx::engine {

Sound::~Sound() {
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

}  // namespace hx::engine
