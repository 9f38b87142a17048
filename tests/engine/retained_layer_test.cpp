// A kept layer drawn through its kept picture gives exactly the pixels of drawing every command in
// order, with SDL's own software renderer, frame after frame while its moving parts move; a still
// part that changes is drawn whole once and kept again after.
#include "engine/retained_layer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/opaque_area.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace hx::engine {
namespace {

// Gives a test a renderer that paints into memory, so its result can be read back without a
// window. The surface is declared first because members are initialised in declaration order and
// the renderer is built on it.
struct Raster {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    Raster(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~Raster() {
        // The renderer goes before the surface it paints into.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::vector<Uint32> pixels() const {
        std::vector<Uint32> out(static_cast<std::size_t>(surface->w * surface->h));
        // Rows are copied one at a time because pitch counts bytes and may exceed width * 4; the
        // result is tightly packed, so pixel (x, y) is at y * w + x.
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(out.data() + y * surface->w,
                        static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                        static_cast<std::size_t>(surface->w) * 4);
        return out;
    }
};

// A picture with soft edges and an opaque middle, like a tile's; its opaque part is noted.
std::shared_ptr<Texture> picture(TextureCache& cache, int w, int h, Uint8 r, Uint8 g, Uint8 b, bool note) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest side: alpha climbs 0, 40, ... 200 over the outer six pixels
            // and is 255 from the seventh on. A 260 x 300 picture is thus opaque in {6, 6, 248,
            // 288}.
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const Uint8 a = edge >= 6 ? 255 : static_cast<Uint8>(edge * 40);
            // Red changes with x and green with y, wrapping past 255 in the cast, so a picture
            // drawn a pixel off does not match by accident as a flat colour could.
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(r + x), static_cast<Uint8>(g + y), b, a);
        }
    const Rect opaque = largest_opaque_rect(s);
    std::shared_ptr<Texture> t = cache.from_surface(s);
    // Without the note the texture carries no word of its opaque part; the moving sprite is made
    // that way.
    if (t && note) t->set_opaque(opaque);
    return t;
}

// Both the kept and the plain path draw through this type, so they record the same commands for
// the same t and changed. The draw list is given raw texture pointers, so the scene must outlive
// the rendering of its list.
struct Scene {
    std::shared_ptr<Texture> tile, other, sprite;
    RetainedLayer layer;
    std::vector<Vertex> verts;

    // A map-like frame at moment t: ground, a grid of tiles with outlines and moving parts, stars,
    // and a panel after the layer. `changed` swaps one tile's picture.
    void draw(DrawList& list, int t, bool changed) {
        list.clear();
        list.begin_retained(layer);
        // The fully opaque ground covers the whole layer; the next test shows that a translucent
        // one stops the layer from being kept.
        list.rect({0, 0, 1920, 1080}, Color::rgba8(30, 60, 80));
        {
            // Commands recorded while this scope lives are the moving parts. The extra braces end
            // it before the tiles, which have to count as still.
            DrawList::LiveScope live(list);
            verts.clear();
            for (int i = 0; i < 40; ++i) {
                const float x = static_cast<float>((i * 347) % 1900),
                            y = static_cast<float>((i * 211) % 1060);
                // Stars stay in place and only their alpha moves with t: star 0 goes from 0.30 at
                // t 0 to 0.36 at t 6.
                const Color c{0.9f, 0.9f, 1.0f, 0.3f + 0.01f * static_cast<float>((i + t) % 50)};
                // Two triangles make one diamond, six vertices a star.
                for (Vec2 p : {Vec2{x, y - 3}, Vec2{x + 3, y}, Vec2{x, y + 3}, Vec2{x, y - 3}, Vec2{x, y + 3},
                               Vec2{x - 3, y}})
                    verts.push_back({p, c, {}});
            }
            list.geometry(nullptr, verts);
        }
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 8; ++col) {
                // Tiles are 260 x 300 but stand 200 apart in rows 150 apart, so they overlap. A
                // later still tile can cover an earlier tile's moving sprite, so painting all
                // moving parts on top of the still ones would give wrong pixels.
                const float x = 100.0f + col * 200.0f + (row % 2) * 100.0f, y = 60.0f + row * 150.0f;
                const Texture* pic = changed && row == 2 && col == 3 ? other.get() : tile.get();
                list.texture(pic,
                             {x, y, static_cast<float>(pic->width()), static_cast<float>(pic->height())});
                list.line({x, y + 200}, {x + 230, y + 10}, Color::rgba8(250, 240, 220, 120), 3);
                // Opened after the tile and its line, and closed at the end of each pass, so the
                // next tile is still again.
                DrawList::LiveScope live(list);
                // A stretched sprite, a puff and a glow that move with t.
                const float dx = static_cast<float>((t * 7 + col * 13) % 40);
                // Scaling a 48 x 40 picture to a fractional size is fine for a moving part; a
                // still one scaled like this would keep the layer from being kept.
                list.texture(sprite.get(), {x + 60 + dx, y + 150 - dx / 2, 37.5f, 29.3f});
                list.polygon({{x + 120, y + 120 + dx}, {x + 150, y + 140 + dx}, {x + 130, y + 175 + dx}},
                             Color::rgba8(240, 230, 200, 150));
                list.rect({x + 20 + dx, y + 20, 24, 18}, Color::rgba8(255, 200, 80, 90));
            }
        list.end_retained();
        // Recorded outside the layer and translucent, so the layer's pixels show through and must
        // be right under it too.
        list.rect({300, 800, 900, 200}, Color::rgba8(40, 20, 10, 180));
    }
};

// Makes the reference pixels for one moment. Renderer, cache and scene are all new, so nothing
// from earlier frames can leak in, and the pictures are built with the same arguments as in the
// test.
std::vector<Uint32> drawn_whole(int w, int h, int t, bool changed) {
    Raster r(w, h);
    Renderer renderer(r.sdl);
    renderer.set_keep_layers(false);
    TextureCache cache(renderer);
    Scene copy;
    copy.tile = picture(cache, 260, 300, 120, 90, 60, true);
    copy.other = picture(cache, 260, 300, 60, 120, 90, true);
    copy.sprite = picture(cache, 48, 40, 200, 180, 40, false);
    Canvas canvas;
    canvas.set_window({static_cast<float>(w), static_cast<float>(h)},
                      {static_cast<float>(w), static_cast<float>(h)});
    DrawList list;
    copy.draw(list, t, changed);
    renderer.render(list, canvas);
    // Confirms that the reference really took the plain path.
    EXPECT_EQ(copy.layer.counts().drawn_whole, 1u);
    return r.pixels();
}

TEST(RetainedLayer, frames_through_the_kept_picture_match_every_command_drawn_in_order) {
    // 1920 x 1080 fills the window; 1920 x 1200 letterboxes it, so the picture sits 60 pixels down.
    for (const auto [w, h] : {std::pair{1920, 1080}, std::pair{1920, 1200}}) {
        Raster r(w, h);
        ASSERT_NE(r.sdl, nullptr);
        Renderer renderer(r.sdl);
        ASSERT_TRUE(renderer.keeps_layers()) << "the software renderer keeps layers";
        TextureCache cache(renderer);
        // Lives across all steps, since its layer carries the kept picture and the counts from
        // frame to frame.
        Scene scene;
        scene.tile = picture(cache, 260, 300, 120, 90, 60, true);
        scene.other = picture(cache, 260, 300, 60, 120, 90, true);
        scene.sprite = picture(cache, 48, 40, 200, 180, 40, false);
        Canvas canvas;
        canvas.set_window({static_cast<float>(w), static_cast<float>(h)},
                          {static_cast<float>(w), static_cast<float>(h)});
        DrawList list;
        // The counts are running totals, not per frame. A picture is made on the second frame with
        // unchanged still parts: the change at t 4 raises only drawn_whole to 2, and t 5 then
        // raises kept_made to 2.
        struct Step {
            int t;
            bool changed;
            RetainedLayer::Counts after;
        };
        const Step steps[] = {
            {0, false, {1, 0, 0}},                        // first seen: drawn whole
            {1, false, {1, 1, 0}},                        // held: kept
            {2, false, {1, 1, 1}},                        // reused while the parts move
            {3, false, {1, 1, 2}}, {4, true, {2, 1, 2}},  // a tile changed: whole again
            {5, true, {2, 2, 2}},                         // kept anew
            {6, true, {2, 2, 3}},
        };
        for (const Step& s : steps) {
            scene.draw(list, s.t, s.changed);
            renderer.render(list, canvas);
            const RetainedLayer::Counts& c = scene.layer.counts();
            EXPECT_EQ(c.drawn_whole, s.after.drawn_whole) << w << "x" << h << " t " << s.t;
            EXPECT_EQ(c.kept_made, s.after.kept_made) << w << "x" << h << " t " << s.t;
            EXPECT_EQ(c.kept_reused, s.after.kept_reused) << w << "x" << h << " t " << s.t;
            const std::vector<Uint32> want = drawn_whole(w, h, s.t, s.changed);
            const std::vector<Uint32> got = r.pixels();
            std::size_t differing = 0, first = got.size();
            // The mask drops the top byte, alpha in ARGB8888, so only colour is compared.
            for (std::size_t i = 0; i < got.size(); ++i)
                if ((got[i] & 0xffffff) != (want[i] & 0xffffff)) {
                    ++differing;
                    first = std::min(first, i);
                }
            // Turns the index back into x,y: in a 1920 wide window, 115205 is 5,60.
            EXPECT_EQ(differing, 0u) << w << "x" << h << " t " << s.t << ": first at " << first % w << ","
                                     << first / w;
        }
        EXPECT_TRUE(scene.layer.holds_picture());
    }
}

TEST(RetainedLayer, a_layer_that_cannot_be_kept_is_drawn_whole_and_holds_no_picture) {
    Raster r(1920, 1080);
    Renderer renderer(r.sdl);
    TextureCache cache(renderer);
    std::shared_ptr<Texture> tile = picture(cache, 260, 300, 120, 90, 60, true);
    Canvas canvas;
    canvas.set_window({1920, 1080}, {1920, 1080});
    struct Case {
        const char* why;
        bool ground, stretched, keep;
    };
    const Case cases[] = {
        {"no opaque ground under it", false, false, true},
        {"a still picture stretched", true, true, true},
        {"the renderer keeps none", true, false, false},
    };
    // Each case has a new layer, so its counts start at zero, but the renderer is shared and its
    // keep setting must be set every time.
    for (const Case& c : cases) {
        RetainedLayer layer;
        renderer.set_keep_layers(c.keep);
        DrawList list;
        // Three identical frames are enough: a layer that can be kept would have its picture made
        // on the second.
        for (int frame = 0; frame < 3; ++frame) {
            list.clear();
            list.begin_retained(layer);
            list.rect({0, 0, 1920, 1080}, Color::rgba8(30, 60, 80, c.ground ? 255 : 200));
            // The picture is 260 x 300, so a width of 300 stretches it and 260 draws it at its own
            // size.
            list.texture(tile.get(), {100, 100, c.stretched ? 300.0f : 260.0f, 300});
            list.end_retained();
            renderer.render(list, canvas);
        }
        EXPECT_EQ(layer.counts().drawn_whole, 3u) << c.why;
        EXPECT_FALSE(layer.holds_picture()) << c.why;
    }
}

TEST(OpaqueArea, the_largest_rectangle_of_fully_opaque_pixels) {
    struct Case {
        const char* what;
        std::vector<const char*> rows;  // '#' opaque, '+' half, '.' clear
        Rect want;
    };
    // The third case is a tie, as each side of the ring has area 3, and the top row is expected.
    // In the hexagon, 4 x 4 = 16 beats the two full rows, 6 x 2 = 12.
    const Case cases[] = {
        {"all clear", {"...", "..."}, {}},
        {"a solid block", {"....", ".##.", ".##.", "...."}, {1, 1, 2, 2}},
        {"half opaque does not count", {"###", "#+#", "###"}, {0, 0, 3, 1}},
        {"the wide band beats the tall post", {"..#...", "######", "######", "..#..."}, {0, 1, 6, 2}},
        {"a hexagon's middle", {"..##..", ".####.", "######", "######", ".####.", "..##.."}, {1, 1, 4, 4}},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(std::strlen(c.rows[0])), h = static_cast<int>(c.rows.size());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char k = c.rows[static_cast<std::size_t>(y)][x];
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, 10, 20, 30,
                                                                                    k == '#'   ? 255
                                                                                    : k == '+' ? 128
                                                                                               : 0);
            }
        const Rect got = largest_opaque_rect(s);
        // Areas are compared first; for an all-clear picture that is the whole check, as the
        // position of an empty rectangle does not matter.
        EXPECT_EQ(got.w * got.h, c.want.w * c.want.h) << c.what;
        if (c.want.w * c.want.h > 0) EXPECT_EQ(got, c.want) << c.what;
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace hx::engine
