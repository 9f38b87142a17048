#pragma once
// Rasterises draw lists with SDL's renderer at the drawable size: logical coordinates go through the
// canvas scale, the bars around the canvas are cleared to the letterbox colour.
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "engine/draw_list.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace hx::engine {

class Renderer {
  public:
    // Does not own the SDL renderer.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Textures made for this renderer hold this, so they do not outlive it.
    std::weak_ptr<void> alive() const { return alive_; }

    void set_clear_color(Color c) { clear_ = c; }
    void set_letterbox_color(Color c) { letterbox_ = c; }

    void render(const DrawList& list, const Canvas& canvas);
    // The back buffer as it is now (call after render, before presenting) written to a PNG file.
    bool save_png(const std::string& path) const;
    // The back buffer as a 32-bit RGBA surface; the caller frees it. nullptr on failure.
    SDL_Surface* read_pixels() const;

  private:
    void set_clip(const DrawList& list, std::int32_t clip, const Canvas& canvas, std::int32_t& current);

    SDL_Renderer* sdl_;
    std::shared_ptr<int> alive_;
    Color clear_ = Color::black();
    Color letterbox_ = Color::black();
};

}  // namespace hx::engine
