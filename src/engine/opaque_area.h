#pragma once
// The largest upright rectangle of a picture's pixels that are all fully opaque, so a renderer may
// skip what lies under it.
#include "engine/geometry.h"

struct SDL_Surface;

namespace hx::engine {

// In the surface's pixels; empty when no pixel is opaque or the surface has no alpha of 32 bits.
Rect largest_opaque_rect(const SDL_Surface* surface);

}  // namespace hx::engine
