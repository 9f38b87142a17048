// The renown screen in a real window under Xvfb, with a clan bought and ranks of a favour: the picture
// must show the page, not a blank one. HEXSTEAD_UPDATE_REFERENCE=1 also writes it to docs/renown.png
// for the README.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/config/clans.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/screens/renown_screen_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

// Runs inside xvfb-run, started by the test below.
TEST(RenownScreenshot, capture) {
    const char* out = std::getenv("HEXSTEAD_RENOWN_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by the_renown_screen_under_xvfb_shows_its_favours";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.path()));
    test::run_frames(game, 60);
    Session& session = game.session();
    ProfileRecord& profile = session.data.profile;
    profile.tutorial = TUTORIAL_STEP_COUNT;
    profile.renown = 415;
    profile.clans_unlocked = {"T_CLAN_DEVOUT"};
    profile.perks.assign(Config::perks.size(), 0);
    profile.perks[0] = 3;
    profile.perks[5] = 1;
    session.logic.change_screen("renown", PAGE_NEXT);
    test::run_frames(game, 60);
    auto* renown = dynamic_cast<RenownScreenView*>(game.router().current_screen());
    ASSERT_NE(renown, nullptr);
    renown->next_page_button()->press();
    test::run_frames(game, 5);
    renown->favour_buttons()[0]->press();
    test::run_frames(game, 5);
    game.app().screenshot_after(1, out, false);
    test::run_frames(game, 2);
    EXPECT_TRUE(game.app().screenshot_saved());
}

TEST(RenownScreenshot, the_renown_screen_under_xvfb_shows_its_favours) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("renown.png");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software HEXSTEAD_RENOWN_SHOT='" +
        shot + "' xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
        "' --gtest_filter=RenownScreenshot.capture >'" + dir.file("log.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(std::filesystem::is_regular_file(shot));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    std::set<Uint32> colours;
    auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; y += 4)
        for (int x = 0; x < rgba->w; x += 4)
            colours.insert(*reinterpret_cast<const Uint32*>(pixels + y * rgba->pitch + x * 4));
    EXPECT_EQ(rgba->w, 1280);
    SDL_FreeSurface(rgba);
    // Twelve favour pictures, their dots and the details: far more than a page of text.
    EXPECT_GT(colours.size(), 20u) << "the renown screen looks blank";
    const char* update = std::getenv("HEXSTEAD_UPDATE_REFERENCE");
    if (update != nullptr && std::string(update) == "1") {
        const std::filesystem::path docs = std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "docs";
        std::filesystem::create_directories(docs);
        std::filesystem::copy_file(shot, docs / "renown.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace hx::game
