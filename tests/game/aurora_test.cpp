// The aurora painted into its own picture looks as its veils drawn as triangles do, at the map's
// zooms and through their sway; a picture is painted again only when the veils have moved.
#include "game/world/aurora.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace hx::game {
namespace {

// A picture in memory with a software renderer drawing into it, so that pixels can be read back
// without a window. The surface is declared first because the renderer is made from it, and the
// destructor frees them in the opposite order.
struct Raster {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    Raster(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~Raster() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        SDL_Color c{};
        // The pitch counts bytes and a pixel takes four, so dividing by 4 gives the row's offset
        // in pixels: with a pitch of 416, pixel (3, 2) is at 2 * 416 / 4 + 3 = 211.
        SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format,
                   &c.r, &c.g, &c.b);
        return c;
    }
};

TEST(Aurora, the_painted_veils_look_as_the_triangles_do) {
    const int seeds[2] = {7, 31};
    for (const float scale : {0.5f, 1.0f, 2.0f})
        for (const double t : {0.0, 3.7, 11.2}) {
            const int w = static_cast<int>(std::ceil(AuroraVeils::REACH.w * scale));
            const int h = static_cast<int>(std::ceil(AuroraVeils::REACH.h * scale));
            Raster tri(w, h), pic(w, h);
            engine::Canvas canvas({static_cast<float>(w), static_cast<float>(h)});
            canvas.set_window({static_cast<float>(w), static_cast<float>(h)},
                              {static_cast<float>(w), static_cast<float>(h)});
            // Moves the upper left corner of the veils' reach to pixel (0, 0), so that the scaled
            // reach fills the raster exactly, apart from the rounding up of its size.
            const engine::Transform2D frame{{scale, scale},
                                            {-AuroraVeils::REACH.x * scale, -AuroraVeils::REACH.y * scale}};
            const engine::Color ground = engine::Color::rgba8(70, 80, 90);

            engine::Renderer by_triangles(tri.sdl);
            engine::DrawList a;
            a.rect({0, 0, static_cast<float>(w), static_cast<float>(h)}, ground);
            a.set_transform(frame);
            AuroraVeils::at(t, seeds).draw_triangles(a);
            by_triangles.render(a, canvas);

            engine::Renderer by_picture(pic.sdl);
            engine::TextureCache cache(by_picture);
            AuroraPicture picture;
            engine::DrawList b;
            b.rect({0, 0, static_cast<float>(w), static_cast<float>(h)}, ground);
            b.set_transform(frame);
            // Same ground, transform, time and seeds as the triangles above, so a difference
            // between the two rasters can come only from how the veils are painted.
            ASSERT_TRUE(picture.draw(b, cache, t, seeds, scale));
            by_picture.render(b, canvas);

            long total = 0, lit = 0, far = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const SDL_Color p = tri.at(x, y), q = pic.at(x, y);
                    // The largest difference among the three channels, so a shift in one colour
                    // isn't averaged away by the other two.
                    const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                    total += d;
                    far += d > 24;
                    // Counts the triangles' pixels that differ from the ground colour (70, 80,
                    // 90). This guards the comparison: two blank pictures would agree perfectly
                    // and prove nothing.
                    lit += p.r != 70 || p.g != 80 || p.b != 90;
                }
            EXPECT_GT(lit, static_cast<long>(w) * h / 3) << "the veils cover much of their reach";
            // The mean difference over the whole raster, in steps of 255, catches a faint overall
            // shift that no single pixel would show. The count of far pixels below catches the
            // opposite: with 10000 lit pixels, fewer than 200 may be off by more than 24.
            EXPECT_LT(static_cast<double>(total) / (static_cast<double>(w) * h), 2.0) << scale << " at " << t;
            // Only along the veils' edges, where a pixel's centre falls just in or out, may one differ.
            EXPECT_LT(far, lit / 50) << scale << " at " << t;
        }
}

TEST(Aurora, the_veils_sway_fade_in_from_the_top_and_keep_their_picture_while_time_stands) {
    const int seeds[2] = {3, 12};
    const AuroraVeils a = AuroraVeils::at(1.0, seeds), b = AuroraVeils::at(1.5, seeds);
    for (int k = 0; k < AuroraVeils::VEILS; ++k)
        for (int i = 0; i < AuroraVeils::BANDS; ++i) {
            const auto& band = a.bands[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
            EXPECT_LT(band.top0, band.bottom0);
            EXPECT_GT(band.alpha, 0.09f);
            EXPECT_LT(band.alpha, 0.35f);
            EXPECT_TRUE(AuroraVeils::REACH.contains({band.x0, band.top0}));
            // The right and lower edges are tested a hundredth inside, so a band that ends exactly
            // on the reach's border still counts as within it.
            EXPECT_TRUE(AuroraVeils::REACH.contains({band.x1 - 0.01f, band.bottom1 - 0.01f}));
        }
    EXPECT_NE(a.bands[0][3].top0, b.bands[0][3].top0) << "they sway with time";

    Raster r(104, 79);
    engine::Renderer renderer(r.sdl);
    engine::TextureCache cache(renderer);
    AuroraPicture picture;
    engine::DrawList list;
    ASSERT_TRUE(picture.draw(list, cache, 2.0, seeds, 0.5f));
    ASSERT_EQ(list.commands().size(), 1u);
    // The serial stands for the picture's content: if it is unchanged after the second draw, the
    // veils weren't painted again.
    const std::uint64_t first = list.commands()[0].serial;
    // Emptied so that the first command below is the second draw's and not the one already read.
    list.clear();
    ASSERT_TRUE(picture.draw(list, cache, 2.0, seeds, 0.5f));
    EXPECT_EQ(list.commands()[0].serial, first) << "the same picture while paused";
    // The list has no transform, and the width is the reach's own although the picture was painted
    // at scale 0.5: the scale sets the painted detail, not the place covered.
    EXPECT_EQ(list.commands()[0].dst.w, AuroraVeils::REACH.w) << "covering the veils' reach";
}

}  // namespace
}  // namespace hx::game
