#pragma once
// The northern lights over an unexplored unique tile: two veils of light, each a row of bands that
// fade in from nothing at the top and sway each by its own pattern. Headless they are drawn as
// triangles; in the window they are painted into a picture of their own, because SDL's software
// renderer fills a triangle of changing colour pixel by pixel with divisions, which made a few
// auroras the dearest thing on the map.
#include <array>
#include <memory>
#include <vector>

#include "engine/geometry.h"

struct SDL_Surface;

namespace hx::engine {
class DrawList;
class Texture;
class TextureCache;
}  // namespace hx::engine

namespace hx::game {

struct AuroraVeils {
    static constexpr int VEILS = 2;
    static constexpr int BANDS = 8;
    // Where the veils may reach in the tile's frame, swaying included.
    static constexpr engine::Rect REACH{24, -74, 208, 158};
    struct Band {
        float x0 = 0, x1 = 0;
        float top0 = 0, top1 = 0;        // the top edge at x0 and x1, where the light is nothing
        float bottom0 = 0, bottom1 = 0;  // the bottom edge, where it is `alpha`
        float alpha = 0;
    };
    std::array<engine::Color, VEILS> colour;
    std::array<std::array<Band, BANDS>, VEILS> bands;

    // The veils at `t` seconds of their loop, each with its own pattern.
    static AuroraVeils at(double t, const int seeds[VEILS]);
    // As triangles in the tile's frame, each band a quad from its clear top to its bottom.
    void draw_triangles(engine::DrawList& list) const;
    // Painted into `canvas` (RGBA32), which covers REACH at `scale` pixels a tile pixel: the second
    // veil over the first, as the triangles are drawn.
    void paint(SDL_Surface* canvas, float scale) const;
};

// One tile's aurora picture, painted anew whenever the veils have moved.
class AuroraPicture {
  public:
    AuroraPicture();
    ~AuroraPicture();
    AuroraPicture(const AuroraPicture&) = delete;
    AuroraPicture& operator=(const AuroraPicture&) = delete;

    // Draws the veils at `t` over REACH in the list's frame, at `scale` device pixels a tile pixel;
    // false when no picture could be made (the caller draws the triangles).
    bool draw(engine::DrawList& list, engine::TextureCache& cache, double t, const int seeds[2], float scale);

  private:
    std::shared_ptr<engine::Texture> texture_;
    SDL_Surface* canvas_ = nullptr;
    double painted_at_ = -1;
};

}  // namespace hx::game
