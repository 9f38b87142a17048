// The game started for real under Xvfb: it opens, draws the main menu and saves what it drew.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "core/temp_dir.h"

namespace hx::game {
namespace {

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Distinct colours over a coarse grid of the picture: a blank or one-colour window has one or two.
std::size_t colours_in(const std::string& png, int& w, int& h) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return 0;
    w = rgba->w;
    h = rgba->h;
    std::set<Uint32> seen;
    auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4)
            seen.insert(*reinterpret_cast<const Uint32*>(pixels + y * rgba->pitch + x * 4));
    SDL_FreeSurface(rgba);
    return seen.size();
}

TEST(Screenshot, the_game_under_xvfb_draws_a_window_that_is_not_blank) {
#ifndef HEXSTEAD_GAME
    GTEST_SKIP() << "the hexstead executable is not part of this build";
#else
    if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("menu.png");
    const std::string command =
        std::string("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1600x900x24' '") +
        HEXSTEAD_GAME + "' --windowed --data-dir '" + dir.file("data") + "' --screenshot '" + shot +
        "' --screenshot-frames 40 --skip-title >'" + dir.file("log.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(std::filesystem::is_regular_file(shot));
    int w = 0, h = 0;
    const std::size_t colours = colours_in(shot, w, h);
    EXPECT_GE(w, 800);
    EXPECT_GE(h, 450);
    EXPECT_GT(colours, 20u) << "the window looks blank";
#endif
}

// The width and height xwininfo gives in `report`, or 0 where it gives none.
std::pair<int, int> window_size(const std::string& report) {
    auto field = [&](const std::string& name) {
        const std::size_t at = report.find(name);
        return at == std::string::npos ? 0 : std::atoi(report.c_str() + at + name.size());
    };
    return {field("Width:"), field("Height:")};
}

TEST(Screenshot, a_full_screen_start_opens_its_window_at_the_screens_own_size) {
#ifndef HEXSTEAD_GAME
    GTEST_SKIP() << "the hexstead executable is not part of this build";
#else
    if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    if (!have("xwininfo")) GTEST_SKIP() << "xwininfo is missing (install the x11-utils package to run this test)";
    // Xvfb has no window manager to grow a window to the screen: the game has to open it at that size
    // itself. SDL then believes the window fills the screen either way, so the window's size is asked
    // of the X server, while the game runs. A screen larger and one smaller than the windowed size
    // both show a wrong start.
    struct Screen {
        int w, h;
    };
    for (const Screen screen : {Screen{1920, 1080}, Screen{1024, 600}}) {
        hx::test::TempDir dir;
        const std::string size = std::to_string(screen.w) + "x" + std::to_string(screen.h);
        const std::string report = dir.file("window.txt");
        std::ofstream(dir.file("run.sh"))
            << "'" << HEXSTEAD_GAME << "' --data-dir '" << dir.file("data") << "' --screenshot '"
            << dir.file("start.png") << "' --screenshot-frames 60 --skip-title &\n"
            << "game=$!\n"
            << "while kill -0 $game 2>/dev/null; do\n"
            << "  xwininfo -name Hexstead >'" << report << ".new' 2>/dev/null && mv '" << report << ".new' '"
            << report << "'\n"
            << "  sleep 0.05\n"
            << "done\n"
            << "wait $game\n";
        const std::string command = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " +
                                    size + "x24' sh '" + dir.file("run.sh") + "' >'" + dir.file("log.txt") +
                                    "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(report);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << "the window was never seen on a screen of " << size;
        const auto [w, h] = window_size(text);
        EXPECT_EQ(w, screen.w) << "on a screen of " << size << ":\n" << text;
        EXPECT_EQ(h, screen.h) << "on a screen of " << size << ":\n" << text;
    }
#endif
}

TEST(CommandLine, version_and_help_answer_without_a_window_and_bad_options_fail) {
#ifndef HEXSTEAD_GAME
    GTEST_SKIP() << "the hexstead executable is not part of this build";
#else
    const std::string game = std::string("'") + HEXSTEAD_GAME + "'";
    EXPECT_EQ(std::system((game + " --version >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((game + " --help >/dev/null").c_str()), 0);
    EXPECT_NE(std::system((game + " --no-such-option 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((game + " --screenshot-frames zero 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((game + " --data-dir 2>/dev/null").c_str()), 0);
#endif
}

}  // namespace
}  // namespace hx::game
