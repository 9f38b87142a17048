#include "core/screens/router.h"

#include <iterator>

#include "core/data.h"
#include "core/logic/logic.h"
#include "core/run/run_tap.h"
#include "core/screens/page_table.h"

namespace hx {

Router::Router(Logic& logic, Data& data) : logic_(logic), data_(data) {
    // The overlay stack is the rules' own: a step that opens an overlay finds it on the stack at once.
    screen_connection_ =
        logic_.screen_changed.connect_immediate([this](const std::string& key, int) { on_screen_changed(key); });
    overlay_connection_ = logic_.overlay_opened.connect_immediate(
        [this](const std::string& key, const Json& params) { on_overlay_opened(key, params); });
}

bool Router::is_unlock(const std::string& key) {
    const PageEntry* page = find_overlay_page(key);
    return page != nullptr && page->queued;
}

void Router::on_screen_changed(const std::string& key) {
    // Overlays go with the screen without closing themselves, so the layer count is set here, quietly
    // and without lifting the pause. Unlock notices are asked for in the same step as the change that
    // follows a won settlement: the one on display is shown again over the new screen ahead of the
    // queue, and every notice still to be seen keeps its layer.
    if (!overlays_.empty()) {
        std::vector<Overlay> notices;
        for (auto& o : overlays_)
            if (is_unlock(o.key)) notices.push_back(std::move(o));
        overlays_.clear();
        unlock_queue_.insert(unlock_queue_.begin(), std::make_move_iterator(notices.begin()),
                             std::make_move_iterator(notices.end()));
        showing_unlock_ = false;
        logic_.keep_layers(static_cast<int>(unlock_queue_.size()));
        show_next_unlock();
    }
    if (key == "menu") data_.unload();
}

void Router::on_overlay_opened(const std::string& key, const Json& params) {
    Overlay overlay{key, params};
    if (is_unlock(key) && showing_unlock_) {
        unlock_queue_.push_back(std::move(overlay));
        return;
    }
    if (is_unlock(key)) showing_unlock_ = true;
    overlays_.push_back(std::move(overlay));
}

void Router::show_next_unlock() {
    if (showing_unlock_ || unlock_queue_.empty()) return;
    overlays_.push_back(std::move(unlock_queue_.front()));
    unlock_queue_.erase(unlock_queue_.begin());
    showing_unlock_ = true;
}

bool Router::close_top() {
    if (overlays_.empty()) return false;
    nlohmann::ordered_json op{{"op", "close"}, {"key", overlays_.back().key}};
    run_tap::Request request(&op);
    Overlay closed = std::move(overlays_.back());
    overlays_.pop_back();
    if (is_unlock(closed.key)) {
        showing_unlock_ = false;
        show_next_unlock();
    }
    logic_.close_overlay();
    return true;
}

bool Router::close(const std::string& key) {
    for (std::size_t i = overlays_.size(); i-- > 0;) {
        if (overlays_[i].key != key) continue;
        nlohmann::ordered_json op{{"op", "close"}, {"key", key}};
        run_tap::Request request(&op);
        Overlay closed = std::move(overlays_[i]);
        overlays_.erase(overlays_.begin() + static_cast<std::ptrdiff_t>(i));
        if (is_unlock(closed.key)) {
            showing_unlock_ = false;
            show_next_unlock();
        }
        logic_.close_overlay();
        return true;
    }
    return false;
}

void Router::show_start() {
    logic_.change_screen("menu", PAGE_NONE);
    logic_.open_overlay("title");
}

Router::Json Router::describe(const Overlay& overlay) {
    Json out = Json::array({overlay.key});
    if (overlay.params.is_array()) {
        for (const auto& p : overlay.params) out.push_back(p);
    } else if (!overlay.params.is_null()) {
        out.push_back(overlay.params);
    }
    return out;
}

}  // namespace hx
