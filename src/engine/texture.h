#pragma once
// A texture on the window's renderer. It frees itself only while its renderer lives, since SDL frees
// every texture of a renderer with it.
#include <cstdint>
#include <memory>

#include "engine/geometry.h"

struct SDL_Texture;

namespace hx::engine {

class Texture {
  public:
    Texture(SDL_Texture* sdl, int width, int height, std::weak_ptr<void> renderer_alive);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return renderer_alive_.expired() ? nullptr : sdl_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Never the same for two textures of a run, though SDL may hand a freed one's address to the
    // next: what a kept picture was drawn from is told apart by this.
    std::uint64_t serial() const { return serial_; }
    // Texels every pixel of which is fully opaque (empty when not known), so that what it is drawn
    // over there need not be drawn.
    const Rect& opaque() const { return opaque_; }
    void set_opaque(const Rect& texels) { opaque_ = texels; }

  private:
    SDL_Texture* sdl_;
    int width_;
    int height_;
    std::uint64_t serial_;
    Rect opaque_;
    std::weak_ptr<void> renderer_alive_;
};

}  // namespace hx::engine
