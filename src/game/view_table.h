#pragma once
// Every screen and overlay the window can show, each registered with how it is built and how it is
// staged with representative content. The staging opens it the way play would (through Logic's
// requests) over records made for it, so the layout sweep and any review of the screens see what a
// player sees; a screen or overlay without one cannot be checked and fails the sweep.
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

// The router's screens and overlays, in the order of its tables.
const std::vector<ScreenEntry>& screen_table();
const std::vector<OverlayEntry>& overlay_table();
const ScreenEntry* find_screen(const std::string& key);
const OverlayEntry* find_overlay(const std::string& key);

namespace staging {
// A saga begun past the tutorial at the first level: the clan screen shows.
void saga_begun(StageKit& kit);
// A settlement of that saga on screen, its arrival notices closed and its map shown.
void settlement(StageKit& kit);
// The notices that opened with the staging closed, as a player would close them.
void close_notices(StageKit& kit);
}  // namespace staging

}  // namespace hx::game
