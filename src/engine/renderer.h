#pragma once
// Rasterises draw lists with SDL's renderer at the drawable size: logical coordinates go through the
// canvas scale, the bars around the canvas are cleared to the letterbox colour. On SDL's software
// renderer a list's kept layers are drawn through their kept pictures (retained_layer.h).
#include <SDL_render.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/layer_plan.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace hx::engine {

class RetainedLayer;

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
    // Whether kept layers are drawn through kept pictures (on by default with the software renderer,
    // where blending is what a frame costs); off, every command is drawn every frame.
    void set_keep_layers(bool on) { keep_layers_ = on; }
    bool keeps_layers() const { return keep_layers_; }

    void render(const DrawList& list, const Canvas& canvas);
    // The back buffer as it is now (call after render, before presenting) written to a PNG file.
    bool save_png(const std::string& path) const;
    // The back buffer as a 32-bit RGBA surface; the caller frees it. nullptr on failure.
    SDL_Surface* read_pixels() const;

  private:
    // Where commands land: the canvas to the target's pixels and the target's own bounds.
    struct Pass {
        Transform2D px;
        SDL_Rect bound{};
    };
    // An item of a kept layer: a command, or some of a large geometry's triangles.
    struct ItemRef {
        std::uint32_t command = 0;
        std::uint32_t first_triangle = 0, triangles = 0;
    };

    void set_clip_rect(const SDL_Rect& r);
    SDL_Rect clip_of(const DrawList& list, const DrawCommand& c, const Pass& pass, const SDL_Rect* cut) const;
    // Draws `c` (or `triangles` of its triangles from `first_triangle`; 0 for all) cut to `cut`.
    void draw(const DrawList& list, const DrawCommand& c, const Pass& pass, const SDL_Rect* cut = nullptr,
              std::uint32_t first_triangle = 0, std::uint32_t triangles = 0);
    void draw_items(const DrawList& list, const std::uint32_t* items, std::size_t count, const Pass& pass,
                    const SDL_Rect* cut);

    void draw_section(const DrawList& list, const DrawSection& s, const Canvas& canvas, const Pass& screen);
    // The layer's items, in pixels of the screen; false when the layer cannot be drawn kept (its
    // first command does not fill it, or a still picture is stretched).
    bool collect_items(const DrawList& list, const DrawSection& s, const Pass& screen, const SDL_Rect& area);
    // Whether the still commands are those the kept picture was drawn from; if not, they are noted.
    bool same_still(const DrawList& list, const DrawSection& s, const Canvas& canvas);
    bool make_kept(const DrawList& list, const DrawSection& s, const Canvas& canvas, const Pass& screen);

    SDL_Renderer* sdl_;
    std::shared_ptr<int> alive_;
    Color clear_ = Color::black();
    Color letterbox_ = Color::black();
    bool keep_layers_ = false;
    SDL_Rect clip_now_{};
    bool clip_set_ = false;
    std::vector<SDL_Vertex> verts_;
    std::vector<LayerItem> items_;
    std::vector<ItemRef> refs_;
    LayerPlanner planner_;
    LayerPlan plan_;
};

}  // namespace hx::engine
