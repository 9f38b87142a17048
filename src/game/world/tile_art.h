#pragma once
// The map's pictures made once and drawn as one quad a tile: a composition's layers multiplied by the
// region's tints (and the fog of unexplored land), the building's picture on top, at the size the
// tile has on screen. Blending one picture per tile instead of five, without scaling or tinting at
// draw time, is what keeps the software renderer inside a frame.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/geometry.h"

struct SDL_Surface;

namespace hx::engine {
class Texture;
class TextureCache;
}  // namespace hx::engine

namespace hx::game {

struct TileTints {
    engine::Color ground = engine::Color::white();
    engine::Color tree = engine::Color::white();
    engine::Color sea = engine::Color::white();
};

// A composed picture and where it sits in the layers' frame (art pixels, 0,0 at the frame's top-left):
// the transparent margins are cut away, since blending them costs as much as blending the picture.
struct TilePicture {
    const engine::Texture* texture = nullptr;
    engine::Rect box;
    explicit operator bool() const { return texture != nullptr; }
};

class TileArt {
  public:
    explicit TileArt(engine::TextureCache& cache) : cache_(cache) {}

    // The picture scale for a tile drawn at `screen_scale` device pixels a world pixel: the smallest
    // of 1/4, 1/2, 1 and 2 that is not smaller by more than 2 %, so pictures are only ever shrunk,
    // or drawn at their own size when the zoom rests a hair past a step.
    static float scale_for(float screen_scale);

    // Ground, tree, sea and props of the composition, then the building's props (empty for none),
    // tinted and fogged; null when the composition has no ground picture.
    TilePicture base(const std::string& composition, const std::string& building, const TileTints& tints,
                     engine::Color fog, float scale);
    // The snow of both, untinted; null when there is none.
    TilePicture snow(const std::string& composition, const std::string& building, float scale);
    std::size_t size() const { return made_.size(); }

  private:
    SDL_Surface* load(const std::string& composition, const char* layer) const;
    TilePicture make(const std::string& key, SDL_Surface* canvas, float scale);

    engine::TextureCache& cache_;
    struct Made {
        std::shared_ptr<engine::Texture> texture;
        engine::Rect box;
    };
    std::map<std::string, Made> made_;
    std::set<std::string> missing_;
};

}  // namespace hx::game
