// The saga map in a real window under Xvfb, after two settled regions (one with its landmark) and a
// perished clan, the progress sequence played out: the picture must show the map, not a blank page.
// HEXSTEAD_UPDATE_REFERENCE=1 also writes it to docs/saga_map.png for the README.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/rng.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/screens/saga_screen_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

void add_game(SagaRecord& saga, int result, int region, int clan, int turn, bool landmark) {
    SettlementSummary g;
    g.result = result;
    g.region = region;
    g.clan = clan;
    g.turn = turn;
    g.landmark = landmark;
    saga.games.push_back(g);
}

// Runs inside xvfb-run, started by the test below.
TEST(SagaScreenshot, capture) {
    const char* out = std::getenv("HEXSTEAD_SAGA_SHOT");
    if (out == nullptr) GTEST_SKIP() << "run by the_saga_map_under_xvfb_shows_its_regions_and_score";
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.path()));
    auto frames = [&](int n) { test::run_frames(game, n); };
    test::begin_saga(game, 1);
    Session& session = game.session();
    add_game(*session.data.saga, GAME_WON, 0, 0, 64, true);
    add_game(*session.data.saga, GAME_LOST, 2, 3, 30, false);
    add_game(*session.data.saga, GAME_WON, 1, 5, 71, false);
    session.logic.change_screen("saga", PAGE_NONE);
    frames(150);
    auto* saga = dynamic_cast<SagaScreenView*>(game.router().current_screen());
    ASSERT_NE(saga, nullptr);
    ASSERT_EQ(saga->beats_played(), 3);
    saga->clan_icon(0)->grab_focus();
    frames(5);
    game.app().screenshot_after(1, out, false);
    frames(2);
    EXPECT_TRUE(game.app().screenshot_saved());
}

TEST(SagaScreenshot, the_saga_map_under_xvfb_shows_its_regions_and_score) {
    if (!test::have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing (install the xvfb package to run this test)";
    hx::test::TempDir dir;
    const std::string shot = dir.file("saga.png");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software HEXSTEAD_SAGA_SHOT='" +
        shot + "' xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
        "' --gtest_filter=SagaScreenshot.capture >'" + dir.file("log.txt") + "' 2>&1";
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
    EXPECT_GT(colours.size(), 20u) << "the saga map looks blank";
    const char* update = std::getenv("HEXSTEAD_UPDATE_REFERENCE");
    if (update != nullptr && std::string(update) == "1") {
        const std::filesystem::path docs = std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "docs";
        std::filesystem::create_directories(docs);
        std::filesystem::copy_file(shot, docs / "saga_map.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace hx::game
