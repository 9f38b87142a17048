#pragma once
// What the root screen decides without drawing: which overlays are open, bottom to top, the queue that
// shows unlock notices one at a time, and the clean-up at every change of screen. The windowed router
// and the headless driver both keep their overlay stack here.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/signal.h"

namespace hx {

class Data;
class Logic;

class Router {
  public:
    using Json = nlohmann::ordered_json;

    struct Overlay {
        std::string key;
        Json params;  // the request's parameter list, or null
        friend bool operator==(const Overlay&, const Overlay&) = default;
    };

    Router(Logic& logic, Data& data);
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    // The overlays in the overlay layer, bottom to top.
    const std::vector<Overlay>& overlays() const { return overlays_; }
    // Unlock notices requested while another was showing, first in first out.
    const std::vector<Overlay>& unlock_queue() const { return unlock_queue_; }
    const Overlay* top() const { return overlays_.empty() ? nullptr : &overlays_.back(); }

    // The topmost overlay goes away (the player closed it): it calls Logic.close_overlay once, and a
    // waiting unlock notice takes its place. False when nothing is open.
    bool close_top();
    // The topmost overlay of that key goes away wherever it stands: an overlay whose own button opened
    // another one (a construction that completes the quest) closes itself, not the newer one. False when
    // none of that key is open.
    bool close(const std::string& key);

    // The main menu with its title overlay, as at start-up.
    void show_start();

    // [key, params...] of an overlay, as the driver reports it.
    static Json describe(const Overlay& overlay);
    // An achievement's or a clan's notice, shown one at a time from the queue.
    static bool is_unlock(const std::string& key);

  private:
    void on_screen_changed(const std::string& key);
    void on_overlay_opened(const std::string& key, const Json& params);
    void show_next_unlock();

    Logic& logic_;
    Data& data_;
    std::vector<Overlay> overlays_;
    std::vector<Overlay> unlock_queue_;
    bool showing_unlock_ = false;
    Connection screen_connection_;
    Connection overlay_connection_;
};

}  // namespace hx
