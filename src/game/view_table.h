#pragma once
// The window's part of every screen and overlay of core/screens/page_table: how its view is built and
// how it is staged with representative content. Whether an overlay stands over any screen or over the
// settlement's map is the page table's to say; the router and the game screen each build theirs. The staging
// opens it the way play would (through Logic's requests) over records made for it, so the layout sweep and
// any review of the screens see what a player sees; a screen or overlay without one cannot be checked and
// fails the sweep.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hx {
class Session;
}

namespace hx::game {

class OverlayView;
class Screen;
class ScreenRouter;

// What a staging function may use: the session and a way to let frames pass (page animations,
// overlay entries, notices that open one after another).
struct StageKit {
    Session& session;
    std::function<void(int frames)> run;
    // Presses the shown button of this name on the topmost overlay, as a player would; false if none.
    std::function<bool(const std::string& name)> press;
};
using Stage = std::function<void(StageKit&)>;
// A further page of the same screen or overlay, reached from its first (the homestead's masteries).
struct StagedPage {
    std::string name;
    Stage stage;
};

struct ScreenEntry {
    std::string key;
    std::function<std::unique_ptr<Screen>(ScreenRouter&)> make;
    Stage stage;
};

struct OverlayEntry {
    std::string key;
    std::function<std::unique_ptr<OverlayView>(ScreenRouter&, const nlohmann::ordered_json&)> make;
    Stage stage;
    std::vector<StagedPage> pages = {};
};

// The views of the screens and of the overlays, each in the order of its table.
const std::vector<ScreenEntry>& screen_table();
const std::vector<OverlayEntry>& overlay_table();
// The view to build for a key (an override first); null for a key without one.
const ScreenEntry* find_screen(const std::string& key);
const OverlayEntry* find_overlay(const std::string& key);
// What is wrong between the page table and the views, one line each: a page without a view, a view
// whose key the game does not have, a key registered twice. Empty when they match.
std::vector<std::string> page_view_faults();

// While it lives, the overlay of its key is built by this maker instead (tests that need a view doing
// something at a given moment, such as opening another overlay while it is being built).
class OverlayViewOverride {
  public:
    using Maker = std::function<std::unique_ptr<OverlayView>(ScreenRouter&, const nlohmann::ordered_json&)>;
    OverlayViewOverride(std::string key, Maker make);
    ~OverlayViewOverride();
    OverlayViewOverride(const OverlayViewOverride&) = delete;
    OverlayViewOverride& operator=(const OverlayViewOverride&) = delete;

  private:
    std::string key_;
};

namespace staging {
// A saga begun past the tutorial at the first level: the clan screen shows.
void saga_begun(StageKit& kit);
// A settlement of that saga on screen, its arrival notices closed and its map shown.
void settlement(StageKit& kit);
// The notices that opened with the staging closed, as a player would close them.
void close_notices(StageKit& kit);
}  // namespace staging

}  // namespace hx::game
