/*
 * Ties the release of an SDL texture to its renderer through a weak pointer, and numbers each
 * Texture from one counter that has no locking.
 */
#include "engine/texture.h"

#include <SDL.h>

namespace hx::engine {

namespace {

// One thread makes textures.
std::uint64_t next_serial = 1;

}  // namespace

Texture::Texture(SDL_Texture* sdl, int width, int height, std::weak_ptr<void> renderer_alive)
    : sdl_(sdl),
      width_(width),
      height_(height),
      serial_(next_serial++),
      renderer_alive_(std::move(renderer_alive)) {}

Texture::~Texture() {
    if (sdl_ && !renderer_alive_.expired()) SDL_DestroyTexture(sdl_);
}

}  // namespace hx::engine
