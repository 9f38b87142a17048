#pragma once
// The map's pictures made once and drawn as one quad a tile: a composition's layers multiplied by the
// region's tints (and the fog of unexplored land), the building's picture on top, at the size the
// tile has on screen. Blending one picture per tile instead of five, without scaling or tinting at
// draw time, is what keeps the software renderer inside a frame.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "game/world/snow_cover.h"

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
// The winter's look on one frame: the year's progress and moon, for each snow layer's own opacity,
// and the cold tint at its strength.
struct WinterLook {
    double progress = 0;
    int turn = 0;
    float wash = 0;
    engine::Color tint = engine::Color::white().with_alpha(0);
};

struct TilePicture {
    const engine::Texture* texture = nullptr;
    engine::Rect box;
    std::weak_ptr<engine::Texture> owner;  // expires when the art lets the picture go
    bool stand_in = false;                 // another picture shown until the one asked for is made
    explicit operator bool() const { return texture != nullptr; }
};

class TileArt {
  public:
    // The winter look is kept in this many steps; each step's pictures are made anew, at most a few
    // milliseconds' worth a frame, the last step's standing in meanwhile.
    static constexpr int WINTER_STEPS = 16;
    static constexpr int WINTER_BUDGET_MS = 3;

    // The fog over unexplored land: how much of a pixel's colour goes to grey, then the cool tint
    // it is multiplied by.
    static constexpr float MIST_DRAIN = 0.85f;
    static constexpr engine::Color FOG{0.60f, 0.64f, 0.71f, 1};
    // Drains and tints every visible pixel of an RGBA32 surface by `fog` (white leaves it as it is).
    static void mist(SDL_Surface* canvas, engine::Color fog);

    explicit TileArt(engine::TextureCache& cache) : cache_(cache) {}
    ~TileArt();
    TileArt(const TileArt&) = delete;
    TileArt& operator=(const TileArt&) = delete;

    // The picture scale for a tile drawn at `screen_scale` device pixels a world pixel: the smallest
    // of 1/4, 1/2, 1 and 2 that is not smaller by more than 2 %, so pictures are only ever shrunk,
    // or drawn at their own size when the zoom rests a hair past a step.
    static float scale_for(float screen_scale);

    // Ground, tree, sea and props of the composition, then the building's props (empty for none; several
    // pictures joined by "+", such as a building and the props of the vacant land around it), tinted
    // and fogged; null when the composition has no ground picture.
    TilePicture base(const std::string& composition, const std::string& building, const TileTints& tints,
                     engine::Color fog, float scale);
    // The same under the winter: each snow layer laid over at its own opacity for the year's progress
    // and every pixel washed towards the tint by its alpha times the wash. Baked into one picture,
    // because the software renderer blends a picture drawn with an opacity or over a tint several
    // times slower than one without.
    TilePicture winter(const std::string& composition, const std::string& building, const TileTints& tints,
                       engine::Color fog, float scale, const WinterLook& look);
    // The snow layout of a layered picture (the defaults where it has none).
    const SnowLayout& snow_layout(const std::string& picture);
    // The snow layouts a tile's picture is finished with: the composition's, then each joined
    // picture's (as many as the winter levels hold). They live as long as the art.
    void snow_layouts(const std::string& composition, const std::string& building,
                      std::vector<const SnowLayout*>& out);
    // The winter levels of a picture with those layouts: the wash's step, then each layer's; the
    // picture winter() gives is named by them.
    static void winter_levels(const std::vector<const SnowLayout*>& layouts, const WinterLook& look,
                              std::vector<int>& out);
    // The picture base() (no `look`) or winter() makes, at the art's own size, as pixels (RGBA32) for
    // the caller to free; null when the composition has no picture.
    SDL_Surface* compose(const std::string& composition, const std::string& building, const TileTints& tints,
                         engine::Color fog, const WinterLook* look);
    // Opens the frame's time for making winter pictures and pictures between the zoom steps: the
    // time spent making pictures, not the frame's, so whatever else a frame draws leaves it whole.
    void begin_frame();
    // The zoom between the steps that pictures are being made for (0 for none); the pictures made for
    // another one are dropped. At any other scale than a step, base() and winter() make a picture
    // only within the frame's time and give none otherwise, so the caller draws the step's picture.
    void use_exact_scale(float scale);
    static bool is_step(float scale);
    // Frees the winter pictures and what they are made from (the winter has gone).
    void release_winter();
    std::size_t size() const { return made_.size(); }

  private:
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    static std::string base_key(const std::string& composition, const std::string& building,
                                const TileTints& tints, engine::Color fog, float scale);
    static std::optional<Box> visible_box(SDL_Surface* canvas);
    static SDL_Surface* crop_and_scale(SDL_Surface* canvas, const Box& box, float scale);
    // The art's width in the tile frame; layers come at that size and at twice it.
    static constexpr int ART_WIDTH = 256;
    static int density_for(float scale);
    static int density_of(SDL_Surface* canvas);
    static Box in_art_pixels(const Box& box, int density);
    SDL_Surface* load(const std::string& composition, const char* layer, int density) const;
    // Unfogged: the fog goes over the snow, so unknown land stays dim under the winter too.
    SDL_Surface* compose_ground(const std::string& composition, const TileTints& tints, int density) const;
    // The props of each picture joined in `building`, null where one has none.
    std::vector<SDL_Surface*> building_props(const std::string& building, int density) const;
    SDL_Surface* compose_base(const std::string& composition, const std::string& building,
                              const TileTints& tints, int density) const;
    std::vector<SDL_Surface*> snow_layers(const std::string& composition, const std::string& building,
                                          int density) const;
    // The steps of the wash, then of each snow layer (the composition's, then each picture's).
    std::vector<int> winter_levels(const std::string& composition, const std::string& building,
                                   const WinterLook& look);
    // The composition's snow, each building picture with its own snow, the winter's wash, then the
    // fog: the order every picture is finished in, over the composition's own layers in `pixels`.
    static void dress(SDL_Surface* pixels, const std::vector<SDL_Surface*>& pictures,
                      const std::vector<SDL_Surface*>& snow, const std::vector<int>& levels,
                      engine::Color tint, engine::Color fog);
    TilePicture make(const std::string& key, SDL_Surface* canvas, float scale);
    TilePicture upload(const std::string& key, SDL_Surface* pixels, const Box& box);
    bool within_budget() const;

    engine::TextureCache& cache_;
    struct Made {
        std::shared_ptr<engine::Texture> texture;
        engine::Rect box;
    };
    std::map<std::string, Made> made_;
    std::set<std::string> missing_;
    // What winter pictures are made from, at their scale, and the step each tile's picture has now.
    struct Source {
        SDL_Surface* ground = nullptr;       // the composition's layers, without the buildings
        std::vector<SDL_Surface*> pictures;  // each building picture's props; null where none
        std::vector<SDL_Surface*> snow;      // composition's first, then each picture's; null where none
        std::vector<SnowLayout> layouts;
        Box box;
    };
    void free_source(Source& s);
    std::map<std::string, Source> sources_;
    std::map<std::string, std::string> winter_level_;  // the levels of the winter picture kept
    std::map<std::string, SnowLayout> layouts_;
    // The time spent making pictures this frame, in performance counter ticks.
    unsigned long long spent_ = 0;
    struct Spending {
        explicit Spending(unsigned long long& spent);
        ~Spending();
        Spending(const Spending&) = delete;
        Spending& operator=(const Spending&) = delete;
        unsigned long long& spent_;
        unsigned long long start_;
    };
    float exact_scale_ = 0;
    std::vector<std::string> exact_keys_;  // made_ and sources_ keys at exact_scale_
};

}  // namespace hx::game
