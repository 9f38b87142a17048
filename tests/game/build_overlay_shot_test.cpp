// The build overlay over a settlement's map, drawn in a real window under Xvfb with the software
// renderer and compared with the reference picture in tests/game/reference/, block by block with a
// tolerance (fonts and antialiasing may move a pixel; a lost panel or button moves whole blocks).
// HEXSTEAD_UPDATE_REFERENCE=1 writes the picture as the new reference instead; HEXSTEAD_SHOT_ART=1
// (with HEXSTEAD_SHOT_OUT) draws the inner picture with the art, as the README shows it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/io/storage.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "engine/app.h"
#include "engine/text/text_system.h"
#include "game/controls.h"
#include "game/overlays/build_overlay_view.h"
#include "game/overlays/title_overlay.h"
#include "game/router.h"
#include "game/ui/palette.h"
#include "game/ui/ui_context.h"
#include "game/world/game_screen_view.h"
#include "game/world/world_view.h"

namespace hx::game {
namespace {

constexpr const char* SHOT_ENV = "HEXSTEAD_SHOT_OUT";
const std::string reference_png =
    std::string(HEXSTEAD_SOURCE_DIR) + "/tests/game/reference/build_overlay.png";

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
};

bool load(const std::string& path, Picture& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) return false;
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(static_cast<std::size_t>(out.w * out.h * 4));
    for (int y = 0; y < out.h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y * out.w * 4)],
                    static_cast<Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(out.w * 4));
    SDL_FreeSurface(s);
    return true;
}

// The share of 16 x 16 blocks whose mean colour differs by more than `tolerance` in some channel.
double differing_blocks(const Picture& a, const Picture& b, double tolerance) {
    const int block = 16;
    int blocks = 0, differing = 0;
    for (int by = 0; by + block <= a.h; by += block)
        for (int bx = 0; bx + block <= a.w; bx += block) {
            double sum[2][3] = {{0, 0, 0}, {0, 0, 0}};
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x)
                    for (int c = 0; c < 3; ++c) {
                        std::size_t i = static_cast<std::size_t>((y * a.w + x) * 4 + c);
                        sum[0][c] += a.rgba[i];
                        sum[1][c] += b.rgba[i];
                    }
            ++blocks;
            for (int c = 0; c < 3; ++c)
                if (std::abs(sum[0][c] - sum[1][c]) / (block * block) > tolerance) {
                    ++differing;
                    break;
                }
        }
    return blocks ? static_cast<double>(differing) / blocks : 1;
}

// Runs inside Xvfb, started by the test below: a settlement with the build overlay open, saved.
TEST(BuildOverlayScreenshot, draws_the_build_overlay_into_a_file) {
    const char* out = std::getenv(SHOT_ENV);
    if (out == nullptr) GTEST_SKIP() << "run by build_overlay_matches_the_reference_picture";
    hx::test::TempDir dir;
    FixedClock clock;
    clock.unix = 1767096000.0;
    clock.local_seconds = 3600;
    engine::App app;
    engine::AppConfig config;
    config.fullscreen = false;
    config.vsync = false;
    config.width = 1280;
    config.height = 720;
    ASSERT_TRUE(app.init(config)) << SDL_GetError();
    app.set_clear_color(palette::page);
    engine::text::TextSystem text;
    text.set_renderer(app.renderer().sdl(), app.renderer().alive());
    text.set_pixel_scale(app.canvas().scale());
    engine::text::set_text_system(&text);
#ifdef HEXSTEAD_BUILD_ASSETS
    // For a picture with the art (the README's), not for the reference: that one is drawn flat so the
    // art can change without moving it.
    const bool art = std::getenv("HEXSTEAD_SHOT_ART") != nullptr;
    if (art) {
        app.textures().set_root(std::filesystem::path(HEXSTEAD_BUILD_ASSETS).parent_path().string());
        text.set_image_provider([&app](std::string_view p) { return app.textures().get(std::string(p)); });
    }
#endif
    {
        auto session = std::make_unique<Session>(std::make_unique<DirStorage>(dir.path()), clock);
        session->data.profile.tutorial = TUTORIAL_STEP_COUNT;
        Controls controls(&session->logic);
        Controls::install_bindings(app.tree().input_map());
        auto* router = app.tree().root()->make_child<ScreenRouter>(*session, &controls);
#ifdef HEXSTEAD_BUILD_ASSETS
        if (art) ui_context().textures = &app.textures();
#endif
        router->boot();
        if (auto* title = dynamic_cast<TitleOverlay*>(router->top_overlay())) {
            title->advance();
            title->advance();
        }
        for (int i = 0; i < 60; ++i) app.step(1.0 / 60);
        session->logic.modes().start_saga();
        for (int i = 0; i < 40; ++i) app.step(1.0 / 60);
        session->logic.modes().select_difficulty(0);
        for (int i = 0; i < 40; ++i) app.step(1.0 / 60);
        session->data.game()->clan = 0;
        session->data.game()->region = 0;
        session->logic.modes().start_game();
        for (int i = 0; i < 6; ++i) app.step(1.0 / 60);
        for (int i = 0; i < 8 && session->router.top() != nullptr; ++i) {
            session->router.close_top();
            app.step(1.0 / 60);
        }
        auto* screen = dynamic_cast<GameScreenView*>(router->current_screen());
        ASSERT_NE(screen, nullptr);
        // The picture is of the overlay and the bars: the map under it has a reference of its own.
        screen->world()->hide();
        session->data.game()->currency = 12;
        session->logic.open_overlay(
            "build", nlohmann::ordered_json::array({nlohmann::ordered_json::array({1, -1, 0})}));
        for (int i = 0; i < 40; ++i) app.step(1.0 / 60);
        ASSERT_FALSE(screen->overlays().empty());
        app.screenshot_after(1, out, false);
        app.step(1.0 / 60);
        app.step(1.0 / 60);
        EXPECT_TRUE(app.screenshot_saved());
        app.tree().root()->remove_child(router);
    }
    engine::text::set_text_system(nullptr);
}

TEST(BuildOverlayScreenshot, build_overlay_matches_the_reference_picture) {
    if (std::getenv(SHOT_ENV) != nullptr) GTEST_SKIP() << "inside the picture run";
    if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("build_overlay.png");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        std::string("env -u SDL_VIDEODRIVER SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy ") + SHOT_ENV +
        "='" + shot + "' xvfb-run -a -s '-screen 0 1600x900x24' '" + self +
        "' --gtest_filter=BuildOverlayScreenshot.draws_the_build_overlay_into_a_file >'" +
        dir.file("log.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(std::filesystem::is_regular_file(shot));
    if (const char* update = std::getenv("HEXSTEAD_UPDATE_REFERENCE"); update && *update) {
        std::filesystem::copy_file(shot, reference_png, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written: " << reference_png;
    }
    Picture got, want;
    ASSERT_TRUE(load(shot, got));
    ASSERT_TRUE(load(reference_png, want)) << "no reference picture at " << reference_png;
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    EXPECT_LT(differing_blocks(got, want, 12), 0.02) << "see " << shot;
}

}  // namespace
}  // namespace hx::game
