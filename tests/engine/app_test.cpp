/*
 * Runs the whole application object for a few frames with fixed time steps and checks what comes
 * out: the number of fixed updates, the pixels of a saved screenshot, the mapping from canvas to
 * window, and the signal that announces the picture. Each test builds its own App and must
 * initialise it before it touches the tree or steps a frame. Vertical sync is off, so the frames
 * do not wait for a display.
 */
#include "engine/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/widgets/panel.h"

namespace hx::engine {
namespace {

// HEXSTEAD_TEST_TMP overrides the system's temporary directory. The directory is created when
// missing and is not removed afterwards.
std::filesystem::path temp_dir() {
    const char* env = std::getenv("HEXSTEAD_TEST_TMP");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path() / "hexstead-engine-tests";
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs under whatever SDL_VIDEODRIVER says (ctest sets dummy); the frame loop and the screenshot
// must work the same there as under a real window.
TEST(App, runs_frames_with_fixed_steps_and_saves_a_screenshot_of_the_window) {
    App app;
    AppConfig cfg;
    cfg.fullscreen = false;
    cfg.width = 960;
    cfg.height = 540;
    cfg.vsync = false;
    ASSERT_TRUE(app.init(cfg)) << SDL_GetError();
    auto* panel = app.tree().root()->make_child<Panel>();
    panel->set_rect({0, 0, 960, 540});  // the canvas's top-left quarter
    panel->set_color(Color::rgba8(203, 129, 24));

    struct Counter : Node {
        int fixed = 0;
        Counter() { set_fixed_process(true); }
        void fixed_process(double) override { ++fixed; }
    };
    auto* counter = app.tree().root()->make_child<Counter>();
    auto path = (temp_dir() / "app_screenshot.png").string();
    // A picture left by an earlier run would otherwise let the load below succeed even if nothing
    // was saved.
    std::filesystem::remove(path);
    app.screenshot_after(3, path, true);
    // The count of 10 only stops the loop if the app never quits. The frame that quits returns
    // false and is not counted.
    int frames = 0;
    while (app.step(0.05) && frames < 10) ++frames;
    EXPECT_EQ(frames, 2);  // the third frame saved the picture and quit
    EXPECT_TRUE(app.screenshot_saved());
    EXPECT_EQ(counter->fixed, 9);  // 0.15 s of frames at 60 steps a second

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    // Compared with the drawable size and not with 960, because a high-density display can have
    // more pixels than the window has units.
    EXPECT_EQ(rgba->w, static_cast<int>(app.canvas().drawable_size().x));
    auto px = [&](int x, int y) {
        // Rows are pitch bytes apart, which may be more than width times 4.
        auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    // The panel ends halfway across and down, so a point at one quarter lies inside it and a point
    // at three quarters lies outside. In a 960 by 540 picture these are (240, 135) and (720, 405).
    SDL_Color in = px(rgba->w / 4, rgba->h / 4), out = px(rgba->w * 3 / 4, rgba->h * 3 / 4);
    EXPECT_EQ(in.r, 203);
    EXPECT_EQ(in.g, 129);
    EXPECT_EQ(out.r, 0);
    SDL_FreeSurface(rgba);
}

TEST(App, the_canvas_follows_the_drawable_size_and_the_ime_box_follows_the_canvas) {
    App app;
    AppConfig cfg;
    cfg.fullscreen = false;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.vsync = false;
    ASSERT_TRUE(app.init(cfg));
    // Dividing by the pixel density leaves the scale in window units: 1280 of 1920, about 0.667.
    EXPECT_NEAR(app.canvas().scale() / app.canvas().pixel_density().x, 1280.0f / 1920, 1e-4);
    Rect window = app.tree().canvas_to_window().apply(Rect{0, 0, 1920, 1080});
    EXPECT_NEAR(window.w, 1280, 1);
    EXPECT_NEAR(window.h, 720, 1);
    app.set_fullscreen(false);  // already windowed: nothing happens, nothing breaks
    EXPECT_FALSE(app.is_fullscreen());
}

TEST(App, the_picture_is_announced_once_and_only_after_its_frames_are_drawn) {
    App app;
    AppConfig cfg;
    cfg.fullscreen = false;
    cfg.vsync = false;
    ASSERT_TRUE(app.init(cfg));
    int announced = 0;
    auto connection = app.picture_shown.connect([&] { ++announced; });
    EXPECT_EQ(announced, 0) << "nothing is on screen before the first frame";
    // Stops one frame short of the threshold, so the single step after the loop is the one that
    // must announce.
    for (int frame = 1; frame < App::SHOWN_AFTER_FRAMES; ++frame) {
        ASSERT_TRUE(app.step(0.016));
        EXPECT_EQ(announced, 0) << "frame " << frame;
    }
    ASSERT_TRUE(app.step(0.016));
    EXPECT_EQ(announced, 1);
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(app.step(0.016));
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace hx::engine
