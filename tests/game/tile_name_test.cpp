// The tile's name panel holds every name the map can show, in every language, with the real fonts:
// the line inside its panel and the panel within its tile, so two tiles in a row never share their
// words. The map at zoom 1 with the longest names is left in build/<preset>/tile-names/ for review.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/enums.h"
#include "core/config/terrain.h"
#include "core/hex.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "core/text/translation.h"
#include "engine/app.h"
#include "engine/text_painter.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/ui/translated.h"
#include "game/world/game_screen_view.h"
#include "game/world/map_camera.h"
#include "game/world/tile_view.h"
#include "game/world/world_view.h"

namespace hx::game {
namespace {

namespace fs = std::filesystem;

// Every text a tile's name panel can show in the language on display.
std::vector<std::string> panel_names() {
    std::vector<std::string> out{tr("T_UI_UNEXPLORED")};
    for (const auto& c : Config::curiosities) out.push_back(tr(std::string(c.name)));
    for (const auto& r : Config::regions) out.push_back(tr(std::string(r.landmark.name)));
    for (const auto& label : Config::homestead_labels) out.push_back(tr(std::string(label)));
    for (const auto& t : Config::terrains) {
        out.push_back(tr(std::string(t.name)));
        // Every terrain is paired with every building without asking which may stand where, so the
        // list may hold more than a map can show but misses no pairing.
        for (const auto& b : Config::buildings)
            out.push_back(tr(std::string(t.name)) + " \u2013 " + tr(std::string(b.name)));
    }
    return out;
}

// The name that measures longest at one given size; the first wins among equals. The list must not
// be empty, as the result is read without a check, and a text painter must be installed.
std::string widest(const std::vector<std::string>& names, int size) {
    engine::TextPainter* painter = engine::text_painter();
    return *std::max_element(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return painter->measure(a, size) < painter->measure(b, size);
    });
}

class TileNames : public ::testing::Test {
  protected:
    // The driver variables are set before start(), because SDL reads them when it initialises; the
    // whole game then runs with no display and no sound.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        GameOptions options;
        options.windowed = true;
        options.vsync = false;
        options.skip_title = true;
        options.width = 1280;
        options.height = 720;
        options.data_dir = dir.file("data");
        ASSERT_TRUE(game.start(options));
        run(2);
    }
    // The language is process-wide and would carry over into the next test.
    void TearDown() override { translation().set_locale("en"); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) game.frame(1.0 / 60);
    }
    // Changing the locale alters what tr() gives; the signal then tells views that already hold
    // their texts.
    void speak(const std::string& locale) {
        ASSERT_TRUE(translation().set_locale(locale));
        language_switched().emit();
    }
    // Declared before the game, so it is destroyed after it and the data folder outlives its user.
    hx::test::TempDir dir;
    GameApp game;
};

TEST_F(TileNames, every_name_stays_in_its_panel_and_its_panel_in_its_tile) {
    ASSERT_NE(engine::text_painter(), nullptr);
    for (const auto& locale : Config::locales) {
        // An entry with an empty key names no locale to load.
        if (locale.key.empty()) continue;
        speak(std::string(locale.key));
        SCOPED_TRACE(locale.key);
        engine::TextPainter* painter = engine::text_painter();
        for (const std::string& name : panel_names()) {
            // The layout picks the text size, the panel's box and where the text starts inside it.
            // A size of 0 would make the measurements below meaningless, so that ends the test.
            const TileView::NameLayout at = TileView::name_layout(name, false);
            ASSERT_GT(at.size, 0) << name;
            EXPECT_LE(at.box.w, TileView::NAME_ROOM) << name << " meets the next tile's panel";
            // The name is measured again with the painter at the chosen size, so the layout is
            // held against the real font and not against its own arithmetic.
            const float w = painter->measure(name, at.size), h = painter->line_height(at.size);
            EXPECT_GE(at.text_at.x, at.box.x) << name;
            EXPECT_LE(at.text_at.x + w, at.box.x + at.box.w) << name;
            EXPECT_GE(at.text_at.y, at.box.y) << name;
            EXPECT_LE(at.text_at.y + h, at.box.y + at.box.h) << name << " stands out of its panel";
            EXPECT_LE(at.box.y + at.box.h, TileView::HEIGHT) << name;
        }
        // A short name keeps the panel's own size: only the long ones are set smaller.
        EXPECT_EQ(TileView::name_layout(tr("T_UI_UNEXPLORED"), false).size, TileView::NAME_SIZE);
    }
}

TEST_F(TileNames, the_longest_names_on_the_map_at_zoom_one_are_pictured) {
    const fs::path pictures = fs::path(HEXSTEAD_BUILD_DIR) / "tile-names";
    fs::create_directories(pictures);
    Session& s = game.session();
    // With the tutorial counted as done, its steps do not come into the picture.
    s.data.profile.tutorial = TUTORIAL_STEP_COUNT;
    s.logic.modes().start_saga();
    run(40);
    s.logic.modes().select_difficulty(0);
    run(40);
    // The region is chosen after the difficulty has made a game record and before start_game()
    // builds on it.
    s.data.game()->region = 0;
    s.logic.modes().start_game();
    run(3);
    while (s.router.top() != nullptr) s.router.close_top();
    auto* screen = dynamic_cast<GameScreenView*>(game.router().current_screen());
    ASSERT_NE(screen, nullptr);
    screen->world()->appear_now();
    for (const char* locale : {"de", "ja", "ru", "fr"}) {
        SCOPED_TRACE(locale);
        speak(locale);
        // The homestead's row: its two neighbours and the tiles beyond them hold the widest names.
        GameRecord& g = *s.data.game();
        // The longest curiosity name differs from language to language, so it is looked for again
        // in each one. Only a strictly wider name replaces the current one, and the comma puts
        // both assignments under the same condition.
        int widest_curiosity = 0;
        float most = 0;
        for (std::size_t i = 0; i < Config::curiosities.size(); ++i) {
            const float w = engine::text_painter()->measure(tr(std::string(Config::curiosities[i].name)), 20);
            if (w > most) most = w, widest_curiosity = static_cast<int>(i);
        }
        // Cube coordinates add up to 0, as in -2 + 0 + 2. The middle of the row, 0, 0, 0, is the
        // homestead and is left as it is.
        const Cube row[] = {{-2, 0, 2}, {-1, 0, 1}, {1, 0, -1}, {2, 0, -2}};
        for (const Cube& c : row) {
            TileRecord* t = g.world.find(c);
            // A place with no tile in this world is passed over.
            if (t == nullptr) continue;
            t->state = STATE_UNIQUE;
            t->unique = widest_curiosity;
        }
        // One neighbour shows the region's landmark instead, so that both kinds of name stand in
        // the same row. Its state stays unique from the loop above; only the index changes.
        if (TileRecord* t = g.world.find(Cube{1, 0, -1})) t->unique = UNIQUE_LANDMARK;
        screen->world()->camera().set_zoom(1.0f);
        screen->world()->camera().camera().set_position({128, 104});
        screen->bars_layer()->hide();
        // The changed tiles and camera are drawn before the picture is asked for.
        run(2);
        const std::vector<std::string> names = panel_names();
        // The widest name is chosen at the panel's full size, before any shrinking, and must still
        // fit once laid out.
        EXPECT_LE(TileView::name_layout(widest(names, TileView::NAME_SIZE), false).box.w,
                  TileView::NAME_ROOM);
        const fs::path png = pictures / (std::string(locale) + ".png");
        // The picture is asked for ahead of time and taken while frames run, so the result can
        // only be checked after the next two.
        game.app().screenshot_after(1, png.string(), false);
        run(2);
        EXPECT_TRUE(game.app().screenshot_saved()) << png;
    }
}

}  // namespace
}  // namespace hx::game
