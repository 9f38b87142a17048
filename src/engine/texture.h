#pragma once
// A texture on the window's renderer. It frees itself only while its renderer lives, since SDL frees
// every texture of a renderer with it.
#include <memory>

struct SDL_Texture;

namespace hx::engine {

class Texture {
  public:
    Texture(SDL_Texture* sdl, int width, int height, std::weak_ptr<void> renderer_alive)
        : sdl_(sdl), width_(width), height_(height), renderer_alive_(std::move(renderer_alive)) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return renderer_alive_.expired() ? nullptr : sdl_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    SDL_Texture* sdl_;
    int width_;
    int height_;
    std::weak_ptr<void> renderer_alive_;
};

}  // namespace hx::engine
