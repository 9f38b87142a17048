// Every screen and overlay the window has, staged with representative content and rendered headless
// with the software renderer: in every language of the game at 1280 x 720 and 1920 x 1080, and in
// English, German and the language whose texts run longest at all five window sizes. A control that leaves
// its panel or the safe window, two sibling controls that overlap, or a text larger than its box or clipped
// fails; each staging leaves a picture in build/<preset>/layout-sweep/ for review. In every language but
// English, each staging's drawn texts are also read back and any English among them fails.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/rng.h"
#include "core/screens/page_table.h"
#include "core/session.h"
#include "core/text/translation.h"
#include "engine/app.h"
#include "engine/text/text_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text_field.h"
#include "english_leaks.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/ui/translated.h"
#include "game/view_table.h"
#include "game/world/game_screen_view.h"
#include "game/world/world_view.h"
#include "layout_rules.h"

namespace hx::game {
namespace {

namespace fs = std::filesystem;

struct Size {
    int w, h;
};
constexpr Size sizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1080}, {3840, 2160}};
// The sizes most players have, where every language is swept.
bool every_language_at(const Size& s) {
    return (s.w == 1280 && s.h == 720) || (s.w == 1920 && s.h == 1080);
}

enum class Layer { SCREEN, ROUTER_OVERLAY, SETTLEMENT_OVERLAY };

struct Staged {
    std::string name;  // for the test's name and the picture's
    std::string key;
    Layer layer;
    Stage stage;
};

void add_overlay(std::vector<Staged>& out, const OverlayEntry& e, Layer layer, const char* prefix) {
    out.push_back({std::string(prefix) + e.key, e.key, layer, e.stage});
    for (const auto& page : e.pages)
        out.push_back({std::string(prefix) + e.key + "_" + page.name, e.key, layer, page.stage});
}

// Every page of the game, as the page table has it: a page without a view is staged with nothing and
// fails, so none is left out of the sweep unnoticed.
std::vector<Staged> everything() {
    std::vector<Staged> out;
    for (const PageEntry& page : page_table()) {
        const std::string key(page.key);
        if (page.kind == PageKind::SCREEN) {
            const ScreenEntry* e = find_screen(key);
            out.push_back({"screen_" + key, key, Layer::SCREEN, e != nullptr ? e->stage : Stage{}});
            continue;
        }
        const OverlayEntry* e = find_overlay(key);
        const OverlayEntry none{key, {}, {}};
        if (page.place == OverlayPlace::SETTLEMENT)
            add_overlay(out, e != nullptr ? *e : none, Layer::SETTLEMENT_OVERLAY, "settlement_");
        else
            add_overlay(out, e != nullptr ? *e : none, Layer::ROUTER_OVERLAY, "overlay_");
    }
    return out;
}

std::string test_tmp() {
    // Under the build folder, not the shared temporary one: sweeps of two checkouts run side by side.
    const char* t = std::getenv("HEXSTEAD_TEST_TMP");
    return t ? t : (fs::path(HEXSTEAD_BUILD_DIR) / "test-tmp").string();
}

fs::path picture_dir() {
    return fs::path(HEXSTEAD_BUILD_DIR) / "layout-sweep";
}

int locale_index(const std::string& key) {
    for (std::size_t i = 0; i < Config::locales.size(); ++i)
        if (Config::locales[i].key == key) return static_cast<int>(i);
    return -1;
}

// The three languages: English, German and, of the rest, the one whose texts are longest against
// the English ones of the same keys (read from the .po files, so it follows the translations).
std::vector<std::string> sweep_languages() {
    std::vector<std::string> out{"en", "de"};
    const fs::path dir = fs::path(HEXSTEAD_SOURCE_DIR) / "assets/i18n";
    const auto english = test::po_texts(dir / "en.po");
    std::string longest;
    double most = 0;
    for (const auto& loc : Config::locales) {
        const std::string key(loc.key);
        if (key.empty() || key == "en" || key == "de") continue;
        const double ratio = test::length_ratio(test::po_texts(dir / (key + ".po")), english);
        if (ratio > most) {
            most = ratio;
            longest = key;
        }
    }
    // While no other translation is under way, the key names stand in as the long texts.
    out.push_back(longest.empty() ? "keys" : longest);
    return out;
}

std::vector<std::string> all_languages() {
    std::vector<std::string> out;
    for (const auto& loc : Config::locales)
        if (!loc.key.empty()) out.emplace_back(loc.key);
    return out;
}

struct Case {
    Staged staged;
    Size size;
    std::string language;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.staged.name << " at " << c.size.w << "x" << c.size.h << " in " << c.language;
}

std::string case_name(const Case& c) {
    return c.staged.name + "_" + std::to_string(c.size.w) + "x" + std::to_string(c.size.h) + "_" + c.language;
}

std::string param_name(const ::testing::TestParamInfo<Case>& info) {
    return case_name(info.param);
}

std::vector<Case> cases() {
    std::vector<Case> out;
    const std::vector<std::string> few = sweep_languages(), all = all_languages();
    for (const auto& s : everything())
        for (const Size& size : sizes)
            for (const std::string& language : every_language_at(size) ? all : few)
                out.push_back({s, size, language});
    return out;
}

class LayoutSweep : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
    }
};

engine::Control* find_named(engine::Control* root, const std::string& name) {
    if (root == nullptr || !root->is_visible()) return nullptr;
    if (root->name() == name) return root;
    for (std::size_t i = 0; i < root->child_count(); ++i)
        if (auto* c = dynamic_cast<engine::Control*>(root->child(i)))
            if (engine::Control* hit = find_named(c, name)) return hit;
    return nullptr;
}

GameScreenView* game_screen(GameApp& game) {
    return dynamic_cast<GameScreenView*>(game.router().current_screen());
}

// What the staging opened, or null when it did not show.
engine::Control* staged_view(GameApp& game, const Staged& s) {
    switch (s.layer) {
        case Layer::SCREEN: {
            Screen* screen = game.router().current_screen();
            return screen != nullptr && screen->key() == s.key ? screen : nullptr;
        }
        case Layer::ROUTER_OVERLAY: {
            OverlayView* top = game.router().top_overlay();
            return top != nullptr && top->key() == s.key ? top : nullptr;
        }
        case Layer::SETTLEMENT_OVERLAY: {
            GameScreenView* screen = game_screen(game);
            if (screen == nullptr) return nullptr;
            auto all = screen->overlays();
            return !all.empty() && all.back()->key() == s.key ? all.back() : nullptr;
        }
    }
    return nullptr;
}

engine::Control* topmost_overlay(GameApp& game) {
    if (OverlayView* top = game.router().top_overlay()) return top;
    if (GameScreenView* screen = game_screen(game)) {
        auto all = screen->overlays();
        if (!all.empty()) return all.back();
    }
    return nullptr;
}

void run_frames(GameApp& game, int frames) {
    for (int i = 0; i < frames; ++i) game.frame(1.0 / 60);
}

// Starts the game in the case's window and language and opens its staging; the view it shows, or
// null when it did not show.
engine::Control* stage(GameApp& game, const Case& c, const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    GameOptions options;
    options.windowed = true;
    options.vsync = false;
    options.skip_title = true;
    options.width = c.size.w;
    options.height = c.size.h;
    options.data_dir = data;
    if (!game.start(options)) {
        ADD_FAILURE() << "the game did not start";
        return nullptr;
    }
    process_rng().seed(20261230);
    game.app().set_rasterising(false);
    auto run = [&game](int frames) { run_frames(game, frames); };
    run(2);
    if (const int index = locale_index(c.language); index >= 0) {
        game.session().settings.save("general", "locale", index);
    } else {
        translation().set_locale(c.language);
        language_switched().emit();
    }
    StageKit kit{game.session(), run, [&game](const std::string& name) {
                     auto* b = dynamic_cast<engine::Button*>(find_named(topmost_overlay(game), name));
                     // A staging that presses a button the page no longer has would sweep the
                     // wrong page without a word.
                     if (b == nullptr) {
                         ADD_FAILURE() << "the staging pressed \"" << name << "\", which the page lacks";
                         return false;
                     }
                     b->press();
                     return true;
                 }};
    c.staged.stage(kit);
    run(2);
    return staged_view(game, c.staged);
}

TEST_P(LayoutSweep, fits_its_panel_and_the_window_in_every_language) {
    const Case& c = GetParam();
    ASSERT_TRUE(c.staged.stage) << c.staged.name
                                << " is registered without a staging: it cannot be reviewed or checked";
    const fs::path pictures = picture_dir();
    fs::create_directories(pictures);
    const fs::path data = fs::path(test_tmp()) / ("sweep-" + case_name(c));
    {
        GameApp game;
        engine::Control* view = stage(game, c, data);
        ASSERT_NE(view, nullptr) << "the staging did not show " << c.staged.key;

        const engine::Rect safe = test::safe_window(*view->tree());
        std::vector<std::string> faults = test::layout_faults(view, safe);
        const fs::path png = pictures / (case_name(c) + ".png");
        game.app().set_rasterising(true);
        game.app().screenshot_after(1, png.string(), false);
        run_frames(game, 1);
        EXPECT_TRUE(game.app().screenshot_saved()) << png;
        std::ostringstream all;
        for (std::size_t i = 0; i < faults.size() && i < 25; ++i) all << "\n  " << faults[i];
        if (faults.size() > 25) all << "\n  ... and " << faults.size() - 25 << " more";
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults (picture: " << png
                                    << "):" << all.str();
    }
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Every, LayoutSweep, ::testing::ValuesIn(cases()), param_name);

// Every staging in every language but English, at the commonest size: what the frame draws is read
// back from the text layer, so a text made outside the translations is caught as well as a key.
std::vector<Case> foreign_cases() {
    std::vector<Case> out;
    for (const auto& s : everything())
        for (const std::string& language : all_languages())
            if (language != "en") out.push_back({s, {1280, 720}, language});
    return out;
}

class LanguageSweep : public LayoutSweep {};

TEST_P(LanguageSweep, draws_no_english_where_the_language_has_its_own_words) {
    const Case& c = GetParam();
    ASSERT_TRUE(c.staged.stage);
    const test::EnglishLeaks leaks(fs::path(HEXSTEAD_SOURCE_DIR) / "assets/i18n", c.language);
    const fs::path data = fs::path(test_tmp()) / ("words-" + case_name(c));
    std::set<std::string> faults;
    {
        GameApp game;
        engine::Control* view = stage(game, c, data);
        ASSERT_NE(view, nullptr) << "the staging did not show " << c.staged.key;
        std::vector<std::string> drawn;
        engine::text::text_system().set_drawn_text_observer(
            [&drawn](const engine::text::TextLayout& layout) { drawn.push_back(test::drawn_text(layout)); });
        run_frames(game, 1);
        EXPECT_FALSE(drawn.empty()) << "nothing was drawn: the check would pass blind";
        // The settlement's tooltips open one by one on the cycle key, as a player on a pad reads them.
        if (c.staged.key == "game")
            for (int i = 0; i < 24; ++i) {
                view->tree()->input(engine::InputEvent::action("ui_cycle_right", true));
                view->tree()->input(engine::InputEvent::action("ui_cycle_right", false));
                run_frames(game, 20);
            }
        engine::text::text_system().set_drawn_text_observer({});
        for (const std::string& text : drawn) {
            for (std::string& f : leaks.faults(text)) faults.insert(std::move(f));
        }
    }
    fs::remove_all(data);
    std::ostringstream all;
    for (const auto& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " English texts:" << all.str();
}

INSTANTIATE_TEST_SUITE_P(Every, LanguageSweep, ::testing::ValuesIn(foreign_cases()), param_name);

}  // namespace
}  // namespace hx::game
