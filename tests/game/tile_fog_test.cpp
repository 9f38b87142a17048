// Unknown land must read apart from explored land at a glance: every terrain's pictures, tinted by
// every region, in summer and under a full winter, composed explored and under the fog, compared by
// their mean lightness and colourfulness.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/config/buildings.h"
#include "core/config/terrain.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "game/ui/palette.h"
#include "game/world/tile_art.h"

namespace hx::game {
namespace {

// What a picture is reduced to for comparison, both from 0 to 1: lightness runs from black to
// white, saturation from grey to pure colour.
struct Look {
    double lightness = 0;
    double saturation = 0;
};

// Means over the picture's visible pixels, weighted by their cover.
Look measure(SDL_Surface* s) {
    // Each pixel adds its values times its alpha, and the sums are divided by the total alpha at
    // the end, so a half-covered edge pixel counts half as much as a solid one.
    double weight = 0, light = 0, sat = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by the pitch, which may be wider than the visible pixels. The reading
        // assumes four bytes a pixel in the order red, green, blue, alpha.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;
            const double a = p[3] / 255.0;
            if (a <= 0) continue;
            const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
            const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
            // For an opaque pixel of 200, 40, 40 this adds (59.8 + 23.48 + 4.56) / 255, about
            // 0.34.
            light += a * (0.299 * r + 0.587 * g + 0.114 * b);
            // Saturation is the spread of the channels over the highest one: 200, 40, 40 gives 160
            // / 200 = 0.8. Pure black has no highest channel to divide by and counts as 0.
            sat += a * (hi > 0 ? (hi - lo) / hi : 0);
            weight += a;
        }
    }
    // A wholly transparent picture has no weight to divide by and measures as zeros.
    if (weight == 0) return {};
    return {light / weight, sat / weight};
}

// A string_view need not end in a null, so it is copied into a string before its C pointer is
// taken.
engine::Color tint(std::string_view hex) {
    return engine::Color::hex(std::string(hex).c_str());
}

// Sets up tile drawing without a window: the renderer draws to a small surface in memory. Its size
// does not limit the tests, which read the surfaces that compose() returns and not this target.
class TileFogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // When this fails, GoogleTest skips the test body but still runs TearDown, which is why
        // the raw pointers start as null and are checked there.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = SDL_CreateSoftwareRenderer(target_);
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
        cache_ = std::make_unique<engine::TextureCache>(*renderer_);
        cache_->set_root(HEXSTEAD_BUILD_DIR);
        art_ = std::make_unique<TileArt>(*cache_);
    }
    void TearDown() override {
        // Taken down in the reverse order of building, as each object was given a reference to the
        // one before it. The cache has to go before SDL_DestroyRenderer, which frees the textures
        // of its renderer.
        art_.reset();
        cache_.reset();
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (target_) SDL_FreeSurface(target_);
        SDL_Quit();
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::TextureCache> cache_;
    std::unique_ptr<TileArt> art_;
};

TEST_F(TileFogTest, unexplored_land_differs_from_explored_in_every_terrain_region_and_season) {
    // Counts the pairs really measured, so that an empty table or a loop that skips too much
    // cannot pass unnoticed.
    int compared = 0;
    for (const Config::TerrainRecord& terrain : Config::terrains) {
        if (terrain.kind == TERRAIN_HOMESTEAD) continue;  // the homestead is never unexplored
        for (std::string_view variation : terrain.variations)
            for (std::size_t r = 0; r < Config::regions.size(); ++r) {
                const Config::RegionRecord& region = Config::regions[r];
                const TileTints tints{tint(region.land_modulate), tint(region.tree_modulate),
                                      tint(region.sea_modulate)};
                for (bool winter : {false, true}) {
                    // Deep in a later year's winter: every snow layer near its target, the wash full.
                    const WinterLook deep{
                        .progress = 0.98, .turn = 23, .wash = 1, .tint = palette::winter_tint};
                    // A null look is how compose() is asked for summer.
                    const WinterLook* look = winter ? &deep : nullptr;
                    const std::string comp(variation);
                    // White stands for no fog, as the mist test below shows. Both pictures share
                    // their tints and season, so the fog is all that can differ between them.
                    SDL_Surface* clear = art_->compose(comp, "", tints, engine::Color::white(), look);
                    SDL_Surface* fogged = art_->compose(comp, "", tints, TileArt::FOG, look);
                    ASSERT_NE(clear, nullptr) << comp << " has no picture";
                    ASSERT_NE(fogged, nullptr) << comp;
                    const Look a = measure(clear), b = measure(fogged);
                    // The surfaces are the caller's to free; from here on only the measured
                    // numbers are used.
                    SDL_FreeSurface(clear);
                    SDL_FreeSurface(fogged);
                    // The fog darkens and drains the land to its own cool grey: the two together
                    // must stand out, and the fogged picture is never the brighter one.
                    const double darker = a.lightness - b.lightness, drained = a.saturation - b.saturation;
                    const std::string where =
                        comp + " in region " + std::to_string(r) + (winter ? " in winter" : " in summer");
                    EXPECT_GT(darker, 0.0) << where;
                    // A grey mist: whatever colour the region gives its land, the fog keeps little of it.
                    EXPECT_LT(b.saturation, 0.25) << where;
                    // Either change may carry the difference, or both together: 0.10 darker with
                    // 0.07 drained gives about 0.122 and passes, while 0.08 of each gives about
                    // 0.113 and fails.
                    EXPECT_GT(std::hypot(darker, drained), 0.12)
                        << where << ": lightness " << a.lightness << " -> " << b.lightness << ", saturation "
                        << a.saturation << " -> " << b.saturation;
                    ++compared;
                }
            }
    }
    // Thirteen pictures, six regions and two seasons make 156 pairs. Adding a terrain variation or
    // a region means changing this figure too.
    EXPECT_EQ(compared, 13 * 6 * 2);
}

// Reads one layer straight from its file, apart from the tile art under test, as RGBA so that
// pixel() can index it. Gives nullptr when the file cannot be read; the caller frees the surface.
SDL_Surface* load_layer(const std::string& picture, const char* layer) {
    const std::string path = std::string(HEXSTEAD_BUILD_DIR) + "/assets/" + picture + "/" + layer + ".png";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Points at the four bytes of one pixel. There is no range check: x and y must lie within the
// surface, which must have four bytes a pixel.
const Uint8* pixel(SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

TEST_F(TileFogTest, buildings_stand_on_the_ground_snow_under_only_their_own_snow) {
    // Deep in a later year's winter, without the cold wash, so that only the snow can change a pixel.
    const WinterLook deep{.progress = 0.98, .turn = 23, .wash = 0, .tint = palette::winter_tint};
    const std::string ground = "tiles/compositions/grassland_1";
    int buildings = 0;
    for (const Config::BuildingRecord& b : Config::buildings) {
        // A building without a prefab has no picture to compose, and it is not counted below.
        if (b.prefab.empty()) continue;
        const std::string prefab(b.prefab);
        // The layers serve as masks: the props' alpha tells which pixels are the building itself,
        // and the snow's alpha which of those its own snow may cover.
        SDL_Surface* props = load_layer(prefab, "props");
        SDL_Surface* own_snow = load_layer(prefab, "snow");
        // The two pictures differ only in the winter look, so a pixel that changes between them
        // was changed by the snow.
        SDL_Surface* summer = art_->compose(ground, prefab, {}, engine::Color::white(), nullptr);
        SDL_Surface* winter = art_->compose(ground, prefab, {}, engine::Color::white(), &deep);
        ASSERT_NE(props, nullptr) << prefab;
        ASSERT_NE(summer, nullptr) << prefab;
        ASSERT_NE(winter, nullptr) << prefab;
        // The masks are read at the composed picture's coordinates, so the widths have to agree.
        ASSERT_EQ(props->w, winter->w) << prefab;
        int wall = 0, whitened = 0, ground_whitened = 0;
        for (int y = 0; y < winter->h; ++y)
            for (int x = 0; x < winter->w; ++x) {
                const Uint8 *w = pixel(winter, x, y), *s = pixel(summer, x, y);
                // The summed change of the three colour channels, from 0 to 765. A pixel going
                // from 90, 140, 60 to 150, 170, 120 scores 60 + 30 + 60 = 150.
                const int change = std::abs(w[0] - s[0]) + std::abs(w[1] - s[1]) + std::abs(w[2] - s[2]);
                // A missing snow layer is allowed, unlike the other surfaces, and then no pixel
                // counts as covered by it.
                const bool under_own_snow = own_snow != nullptr && pixel(own_snow, x, y)[3] > 0;
                // Only fully opaque pixels are judged as building and only fully clear ones as
                // ground. Soft edges blend the two and would show the ground's snow through them,
                // so they count as neither.
                if (pixel(props, x, y)[3] == 255 && !under_own_snow) {
                    ++wall;
                    // A change of up to 6 over the three channels is let through as rounding.
                    if (change > 6) ++whitened;
                } else if (pixel(props, x, y)[3] == 0 && change > 60) {
                    ++ground_whitened;
                }
            }
        // Walls, doors and timbers keep their summer colours; the land around them lies white.
        EXPECT_GT(wall, 200) << prefab << " shows too little of itself to judge";
        EXPECT_EQ(whitened, 0) << prefab << ": " << whitened << " of " << wall
                               << " pixels of the building are under the ground's snow";
        EXPECT_GT(ground_whitened, 1000) << prefab << ": the ground around it has no snow";
        for (SDL_Surface* s : {props, own_snow, summer, winter})
            if (s) SDL_FreeSurface(s);
        ++buildings;
    }
    EXPECT_GE(buildings, 10);
}

TEST(TileFogMist, white_leaves_pixels_alone_and_the_fog_drains_colour_but_not_cover) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto* p = static_cast<Uint8*>(s->pixels);
    // One row of three pixels: an opaque red, a half-covered green and a blue with no cover at
    // all.
    const Uint8 pixels[12] = {200, 40, 40, 255, 40, 200, 40, 128, 90, 90, 200, 0};
    std::copy(pixels, pixels + 12, p);
    TileArt::mist(s, engine::Color::white());
    // White must leave every byte as it was, so the fog below starts from the same pixels.
    EXPECT_TRUE(std::equal(pixels, pixels + 12, p));
    TileArt::mist(s, TileArt::FOG);
    for (int i = 0; i < 3; ++i) {
        const Uint8* q = p + i * 4;
        EXPECT_EQ(q[3], pixels[i * 4 + 3]) << "the fog changed the cover of pixel " << i;
        // A pixel without cover must keep all four bytes, its hidden colour included.
        if (q[3] == 0) {
            EXPECT_TRUE(std::equal(q, q + 4, pixels + i * 4)) << "a transparent pixel was painted";
            continue;
        }
        const int spread = std::max({q[0], q[1], q[2]}) - std::min({q[0], q[1], q[2]});
        const int before = std::max({pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]}) -
                           std::min({pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]});
        // Both visible pixels start with a spread of 200 - 40 = 160, and 160 / 3 is 53 in whole
        // numbers, so at most 52 may remain.
        EXPECT_LT(spread, before / 3) << "pixel " << i << " kept its colour";
    }
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace hx::game
