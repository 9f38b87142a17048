#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera2d.h"
#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "engine/scene_tree.h"
#include "engine/widgets/panel.h"

namespace hx::engine {
namespace {

TEST(Camera2D, centre_limits_stop_the_position_at_the_edge) {
    Camera2D cam;
    cam.set_limits(-500, -300, 500, 300);
    cam.move({2000, 0});
    EXPECT_EQ(cam.position(), (Vec2{500, 0}));
    cam.move({-3000, -3000});
    EXPECT_EQ(cam.position(), (Vec2{-500, -300}));
    cam.clear_limits();
    cam.move({-100, 0});
    EXPECT_EQ(cam.position(), (Vec2{-600, -300}));
    // Bad input is ignored, not stored.
    cam.set_position({NAN, 0});
    cam.set_zoom(0);
    cam.set_zoom(-1);
    EXPECT_EQ(cam.position(), (Vec2{-600, -300}));
    EXPECT_FLOAT_EQ(cam.zoom(), 1);
}

TEST(Camera2D, edge_limits_keep_the_view_inside_and_centre_a_small_world) {
    Camera2D cam;
    cam.set_view_size({1920, 1080});
    cam.set_limit_mode(LimitMode::EDGES);
    cam.set_limits(0, 0, 4000, 800);
    cam.set_position({0, 0});
    EXPECT_EQ(cam.position(), (Vec2{960, 400}));  // x held by the left edge, y centred (world too short)
    cam.set_zoom(2);                              // the view covers 3840 world pixels
    cam.set_position({4000, 0});
    EXPECT_EQ(cam.position(), (Vec2{2080, 400}));
}

TEST(Camera2D, screen_and_world_round_trip_and_zoom_at_keeps_the_point_under_the_pointer) {
    Camera2D cam;
    cam.set_view_size({1920, 1080});
    cam.set_position({100, 50});
    cam.set_zoom(0.5f);  // the world twice as large
    EXPECT_EQ(cam.world_to_screen({100, 50}), (Vec2{960, 540}));
    EXPECT_EQ(cam.world_to_screen({110, 50}), (Vec2{980, 540}));
    for (Vec2 p : {Vec2{0, 0}, Vec2{1919, 1079}, Vec2{300, 800}}) {
        Vec2 back = cam.world_to_screen(cam.screen_to_world(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    Vec2 pointer{1500, 200};
    Vec2 under = cam.screen_to_world(pointer);
    cam.zoom_at(1.7f, pointer);
    Vec2 after = cam.screen_to_world(pointer);
    EXPECT_NEAR(after.x, under.x, 1e-3);
    EXPECT_NEAR(after.y, under.y, 1e-3);
    EXPECT_EQ(cam.world_to_screen_transform().apply(Vec2{under}).x, cam.world_to_screen(under).x);
}

TEST(CameraView, children_in_world_pixels_are_drawn_and_hit_through_the_camera) {
    SceneTree tree;
    auto* view = tree.root()->make_child<CameraView>();
    view->set_anchors_preset(AnchorPreset::FULL_RECT);
    auto* tile = view->make_child<Panel>();
    tile->set_rect({0, 0, 256, 208});
    tile->set_color(Color::white());
    tree.layout();
    view->camera().set_position({128, 104});
    view->camera().set_zoom(2);  // tile shows at half size, centred
    DrawList list;
    tree.draw(list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].dst, (Rect{896, 488, 128, 104}));
    bool got = false;
    auto c = tile->gui_event.connect([&](InputEvent&) { got = true; });
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {1000, 500}));
    EXPECT_TRUE(got);
}

TEST(Canvas, the_logical_canvas_fits_the_window_with_bars_and_maps_the_pointer_back) {
    struct Case {
        Vec2 window, drawable;
        float scale;
        Rect viewport;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, 1, {0, 0, 1920, 1080}},
        {{1280, 720}, {1280, 720}, 2.0f / 3, {0, 0, 1280, 720}},
        {{1280, 720}, {2560, 1440}, 4.0f / 3, {0, 0, 2560, 1440}},          // high-DPI: drawn at full pixels
        {{1000, 1000}, {1000, 1000}, 1000.0f / 1920, {0, 218, 1000, 563}},  // bars top and bottom
        {{3000, 1080}, {3000, 1080}, 1, {540, 0, 1920, 1080}},              // bars left and right
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.set_window(c.window, c.drawable);
        EXPECT_FLOAT_EQ(canvas.scale(), c.scale);
        EXPECT_EQ(canvas.viewport(), c.viewport);
        // The window's centre is the canvas's centre, whatever the density.
        Vec2 mid = canvas.window_to_logical(c.window / 2);
        EXPECT_NEAR(mid.x, 960, 2);  // the bars are whole pixels
        EXPECT_NEAR(mid.y, 540, 2);
        Rect ime = canvas.to_window().apply(Rect{0, 0, 1920, 1080});
        EXPECT_NEAR(ime.w * canvas.pixel_density().x, c.viewport.w, 1);
    }
}

// Draws into a software renderer the size of a window and reads the pixels back.
struct Raster {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    explicit Raster(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~Raster() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST(Renderer, draws_the_logical_canvas_scaled_letterboxed_and_clipped) {
    Raster r(960, 720);  // 4:3: the canvas is 960 x 540 with bars of 90 above and below
    ASSERT_NE(r.sdl, nullptr);
    Renderer renderer(r.sdl);
    renderer.set_clear_color(Color::rgba8(0, 0, 255));
    renderer.set_letterbox_color(Color::black());
    Canvas canvas;
    canvas.set_window({960, 720}, {960, 720});
    DrawList list;
    list.rect({0, 0, 200, 200}, Color::rgba8(255, 0, 0));
    Rect clip{1000, 0, 100, 100};
    list.set_canvas_clip(&clip);
    list.rect({900, 0, 400, 400}, Color::rgba8(0, 255, 0));  // only 1000..1100 x 0..100 shows
    list.set_canvas_clip(nullptr);
    renderer.render(list, canvas);
    auto eq = [](SDL_Color c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; };
    EXPECT_TRUE(eq(r.at(10, 10), 0, 0, 0)) << "bar above";
    EXPECT_TRUE(eq(r.at(10, 710), 0, 0, 0)) << "bar below";
    EXPECT_TRUE(eq(r.at(50, 95), 255, 0, 0)) << "logical 100,10 scaled by a half";
    EXPECT_TRUE(eq(r.at(150, 95), 0, 0, 255)) << "logical 300,10 is background";
    EXPECT_TRUE(eq(r.at(525, 110), 0, 255, 0)) << "inside the clip";
    EXPECT_TRUE(eq(r.at(470, 110), 0, 0, 255)) << "left of the clip";
    EXPECT_TRUE(eq(r.at(525, 160), 0, 0, 255)) << "below the clip";
}

// Four translucent bands round a hole, at scales that put their edges between pixels: every pixel
// outside the hole is darkened exactly once (a gap or an overlap would show as a line), and the hole
// is untouched.
TEST(Renderer, bands_sharing_edges_meet_without_a_gap_or_an_overlap_at_any_scale) {
    for (const auto [w, h] : {std::pair{1280, 720}, std::pair{1366, 768}, std::pair{1000, 700}}) {
        Raster r(w, h);
        ASSERT_NE(r.sdl, nullptr);
        Renderer renderer(r.sdl);
        Canvas canvas;
        canvas.set_window({static_cast<float>(w), static_cast<float>(h)},
                          {static_cast<float>(w), static_cast<float>(h)});
        const Rect hole{401.3f, 233.7f, 517.9f, 301.45f};
        const Color dark = Color::rgba8(56, 19, 14, 158);
        DrawList list;
        list.rect({0, 0, 1920, 1080}, Color::white());
        list.band({0, 0, 1920, hole.y}, dark);
        list.band({0, hole.y + hole.h, 1920, 1080 - hole.y - hole.h}, dark);
        list.band({0, hole.y, hole.x, hole.h}, dark);
        list.band({hole.x + hole.w, hole.y, 1920 - hole.x - hole.w, hole.h}, dark);
        renderer.render(list, canvas);
        const Rect vp = canvas.viewport();
        const float s = canvas.scale();
        // The hole in device pixels, a pixel more each side for its edges' rounding.
        const Rect in{vp.x + hole.x * s - 1, vp.y + hole.y * s - 1, hole.w * s + 2, hole.h * s + 2};
        const SDL_Color once = r.at(static_cast<int>(vp.x) + 2, static_cast<int>(vp.y) + 2);
        long untouched = 0, gaps = 0, other = 0;
        // Inside the canvas, clear of its edges, where the white fill lies under everything.
        for (int y = static_cast<int>(vp.y) + 2; y < static_cast<int>(vp.y + vp.h) - 2; ++y)
            for (int x = static_cast<int>(vp.x) + 2; x < static_cast<int>(vp.x + vp.w) - 2; ++x) {
                const SDL_Color c = r.at(x, y);
                const bool white = c.r == 255 && c.g == 255 && c.b == 255;
                if (white && in.contains({x + 0.5f, y + 0.5f}))
                    ++untouched;
                else if (white)
                    ++gaps;
                else if (c.r != once.r || c.g != once.g || c.b != once.b)
                    ++other;
            }
        EXPECT_EQ(gaps, 0) << w << "x" << h << ": pixels left undarkened outside the hole";
        EXPECT_EQ(other, 0) << w << "x" << h << ": pixels darkened twice, or dark inside the hole";
        EXPECT_NEAR(static_cast<double>(untouched), hole.w * s * hole.h * s, (hole.w + hole.h) * s * 2 + 4)
            << w << "x" << h;
    }
}

// A frame opening with an opaque fill of the whole canvas needs no clearing first; anything less and
// the clear colour must still come through, never what the frame before left.
TEST(Renderer, a_frame_is_cleared_unless_its_first_fill_covers_the_whole_canvas) {
    struct Case {
        const char* what;
        Rect first;
        Color colour;
        bool clipped;
        bool fill_at_corner;  // the canvas's bottom-right pixel is the fill's green, else cleared
    };
    const Color green = Color::rgba8(0, 255, 0);
    const Case cases[] = {
        {"whole canvas, opaque", {0, 0, 1920, 1080}, green, false, true},
        {"larger than the canvas", {-10, -10, 2000, 1200}, green, false, true},
        {"a column short", {0, 0, 1918, 1080}, green, false, false},
        {"translucent", {0, 0, 1920, 1080}, Color::rgba8(0, 255, 0, 128), false, false},
        {"clipped", {0, 0, 1920, 1080}, green, true, false},
    };
    for (const Case& c : cases) {
        Raster r(960, 540);
        ASSERT_NE(r.sdl, nullptr);
        Renderer renderer(r.sdl);
        renderer.set_clear_color(Color::rgba8(0, 0, 255));
        Canvas canvas;
        canvas.set_window({960, 540}, {960, 540});
        DrawList before;
        before.rect({0, 0, 1920, 1080}, Color::rgba8(255, 0, 0));
        renderer.render(before, canvas);
        DrawList list;
        const Rect clip{0, 0, 100, 100};
        if (c.clipped) list.set_canvas_clip(&clip);
        list.rect(c.first, c.colour);
        list.set_canvas_clip(nullptr);
        renderer.render(list, canvas);
        const SDL_Color got = r.at(959, 539);
        const bool fill = got.r == 0 && got.g == 255 && got.b == 0;
        // Cleared: the blue shows (under a translucent fill too), and none of the frame before's red.
        const bool cleared = got.r == 0 && got.b > 0;
        EXPECT_TRUE(c.fill_at_corner ? fill : cleared)
            << c.what << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST(DrawList, controls_record_through_scale_pivot_and_inherited_opacity) {
    SceneTree tree;
    auto* parent = tree.root()->make_child<Panel>();
    parent->set_rect({100, 100, 200, 200});
    parent->set_opacity(0.5f);
    parent->set_scale({2, 2});
    parent->set_pivot({100, 100});  // scales around its centre
    auto* child = parent->make_child<Panel>();
    child->set_rect({0, 0, 10, 10});
    child->set_color(Color::rgba8(255, 255, 255));
    child->set_self_modulate(Color{1, 0, 0, 1});
    tree.layout();
    DrawList list;
    tree.draw(list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].dst, (Rect{0, 0, 20, 20}));
    EXPECT_EQ(list.commands()[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(child->global_rect(), (Rect{0, 0, 20, 20}));
    parent->set_opacity(0);
    list.clear();
    tree.draw(list);
    EXPECT_TRUE(list.commands().empty());  // nothing invisible is sent to the rasteriser
}

}  // namespace
}  // namespace hx::engine
