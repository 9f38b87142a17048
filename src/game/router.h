#pragma once
// The root screen: one current screen in the screen layer, the overlays above it in the overlay
// layer, both carried out from Logic's requests. The core router keeps which overlays are open and
// the queue of unlock notices; this one builds and removes their views to match, runs the page
// animations of screen changes, suspends the game while the window is away (once the main menu was
// reached), opens the in-game menu on the settings action and drives Logic's frame step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/screens/router.h"
#include "core/signal.h"
#include "engine/control.h"
#include "game/overlay_view.h"
#include "game/screen.h"

namespace hx {
class Session;
}

namespace hx::game {

class Controls;

struct RouterHooks {
    std::function<void(bool)> suspend;  // stop or resume frame updates, the clock, animations, timers
    std::function<void()> quit;
    std::function<void(const std::string&)> open_url;
};

class ScreenRouter : public engine::Control {
  public:
    ScreenRouter(Session& session, Controls* controls, RouterHooks hooks = {});
    ~ScreenRouter() override;

    // The start-up once the router is in the tree: records loaded, the main menu shown, the title
    // overlay requested over it.
    void boot();

    Session& session() { return session_; }
    Controls* controls() const { return controls_; }
    const RouterHooks& hooks() const { return hooks_; }

    Screen* current_screen() const { return current_.get(); }
    // Screens in the layer that are not on their way out: 2 while a page animation runs.
    int screen_count() const;
    // The overlay views, bottom to top, closing ones included.
    std::vector<OverlayView*> overlays() const;
    OverlayView* top_overlay() const;
    engine::Control* screen_layer() const { return screen_layer_; }
    engine::Control* overlay_layer() const { return overlay_layer_; }

    bool reached_main_menu() const { return reached_menu_; }
    // The window's focus notice.
    void set_window_focused(bool focused);
    bool suspended() const { return suspended_; }

    // Overlay keys the router builds views for.
    static bool builds_overlay(const std::string& key);

    // Called by an overlay once its hiding has ended.
    void overlay_finished(OverlayView* view);
    // When nothing holds the focus: the topmost overlay's first control, or the page's default.
    void restore_focus();
    // Lowers the layer of the topmost core entry of this key.
    void release_core_overlay(const std::string& key);
    // Brings the views in line with the core router's overlays (new requests, unlocks taken from the
    // queue, entries closed by someone else). Runs after every request and once a frame.
    void sync_overlays();

    void process(double delta) override;
    void input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;

  private:
    // A view that opens an overlay while being built, again and again, stops here; the rest waits a frame.
    static constexpr int MAX_SYNC_PASSES = 8;
    std::vector<Router::Overlay> wanted_overlays() const;
    void on_screen_changed(const std::string& key, int animation);
    std::unique_ptr<Screen> make_screen(const std::string& key);
    std::unique_ptr<OverlayView> make_overlay(const std::string& key, const nlohmann::ordered_json& params);
    void remove_screen(Screen* screen);

    Session& session_;
    Controls* controls_;
    RouterHooks hooks_;
    engine::Control* screen_layer_ = nullptr;
    engine::Control* overlay_layer_ = nullptr;
    engine::Ref<Screen> current_;
    struct Entry {
        std::string key;
        engine::Ref<OverlayView> view;
    };
    std::vector<Entry> entries_;
    bool reached_menu_ = false;
    bool suspended_ = false;
    bool settings_armed_ = false;
    bool back_to_menu_ = false;
    bool syncing_ = false;
    Connection screen_connection_;
    Connection overlay_connection_;
    Connection layers_connection_;
    Connection language_connection_;
};

}  // namespace hx::game
