#include "engine/texture.h"

#include <SDL.h>

namespace hx::engine {

Texture::~Texture() {
    if (sdl_ && !renderer_alive_.expired()) SDL_DestroyTexture(sdl_);
}

}  // namespace hx::engine
