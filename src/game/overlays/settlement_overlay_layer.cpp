/*
 * Keeps a list of entries in step with those overlays of the core router that shows() names. The
 * work is done in sync(), which keeps entries that still match, frees those no longer asked for
 * and builds what is new. Two core signals call it at once when something opens or the screen
 * changes; process() calls it each frame too, which catches requests that have simply gone.
 */
#include "game/overlays/settlement_overlay_layer.h"

#include "core/session.h"
#include "game/overlays/curiosity_overlay_view.h"
#include "game/overlays/event_flourish.h"
#include "game/overlays/event_overlay_view.h"
#include "game/overlays/home_overlay_view.h"
#include "game/overlays/landmark_overlay_view.h"
#include "game/overlays/settlement_over_view.h"
#include "game/overlays/winter_overlay_view.h"
#include "game/router.h"

namespace hx::game {

using Json = nlohmann::ordered_json;

bool SettlementOverlayLayer::shows(const std::string& key) {
    return key == "winter" || key == "home" || key == "event" || key == "curiosity" || key == "landmark" ||
           key == "settlement_over";
}

// Must cover the same keys as shows(). For a key found only there, sync() would get nullptr, make
// no entry and try again on its next run.
std::unique_ptr<OverlayView> SettlementOverlayLayer::make(ScreenRouter& router, const std::string& key,
                                                          const Json& params) {
    if (key == "winter") return std::make_unique<WinterOverlayView>(router, params);
    if (key == "home") return std::make_unique<HomeOverlayView>(router, params);
    if (key == "event") return std::make_unique<EventOverlayView>(router, params);
    if (key == "curiosity") return std::make_unique<CuriosityOverlayView>(router, params);
    if (key == "landmark") return std::make_unique<LandmarkOverlayView>(router, params);
    if (key == "settlement_over") return std::make_unique<SettlementOverView>(router, params);
    return nullptr;
}

SettlementOverlayLayer::SettlementOverlayLayer(ScreenRouter& router) : router_(router) {
    set_name("settlement_overlays");
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(true);
    Logic& logic = router.session().logic;
    opened_ = logic.overlay_opened.connect([this](const std::string&, const Json&) { sync(); });
    screen_ = logic.screen_changed.connect([this](const std::string&, int) { sync(); });
}

// An entry whose flourish is still running has no view yet and is left out.
std::vector<OverlayView*> SettlementOverlayLayer::views() const {
    std::vector<OverlayView*> out;
    for (const auto& e : entries_)
        if (OverlayView* v = e.view.get(); v != nullptr && !v->is_queued_for_deletion()) out.push_back(v);
    return out;
}

OverlayView* SettlementOverlayLayer::top() const {
    auto all = views();
    return all.empty() ? nullptr : all.back();
}

EventFlourish* SettlementOverlayLayer::flourish() const {
    for (const auto& e : entries_)
        if (EventFlourish* f = e.flourish.get(); f != nullptr && !f->is_queued_for_deletion()) return f;
    return nullptr;
}

void SettlementOverlayLayer::process(double) {
    sync();
}

void SettlementOverlayLayer::sync() {
    // Building or adding a view can raise signals that lead back here; a nested run would change
    // entries_ while the outer one walks it.
    if (syncing_) return;
    syncing_ = true;
    std::vector<const Router::Overlay*> wanted;
    for (const auto& o : router_.session().router.overlays())
        if (shows(o.key)) wanted.push_back(&o);
    std::vector<Entry> kept;
    std::size_t j = 0;
    for (auto& e : entries_) {
        OverlayView* view = e.view.get();
        EventFlourish* flourish = e.flourish.get();
        // Both are gone, so the entry is dropped; if its request still stands, it is built anew
        // below.
        if (view == nullptr && flourish == nullptr) continue;
        // A view whose model already took it out of the core stack plays its hiding to the end.
        if (view != nullptr && view->closing()) {
            // Does not use up a wanted request: if the same key is asked for again meanwhile, it
            // gets a new view of its own.
            kept.push_back(e);
            continue;
        }
        // Entries and requests are matched in order and by key alone. With winter and event held
        // and only event wanted, winter fails the match and is freed, then event matches and is
        // kept.
        if (j < wanted.size() && wanted[j]->key == e.key) {
            kept.push_back(e);
            ++j;
            continue;
        }
        if (view != nullptr) view->queue_free();
        if (flourish != nullptr) flourish->queue_free();
    }
    for (; j < wanted.size(); ++j) {
        const std::string key = wanted[j]->key;
        // The flourish's callback needs the params long after this call, so they are copied out of
        // the router's list.
        const Json params = wanted[j]->params;
        Entry entry{key, {}, {}};
        if (key == "event" && EventOverlayView::has_flourish(params)) {
            // The overlay comes once the flourish has ended, if its request still stands then.
            auto* f = add_child(std::make_unique<EventFlourish>([this, params] {
                // Looks the entry up when the flourish ends, as sync() replaces entries_ in the
                // meantime. If the request was withdrawn, no entry is found and no view is made.
                for (auto& e : entries_) {
                    if (e.key != "event" || e.view || !e.flourish) continue;
                    e.flourish = nullptr;
                    if (auto view = make(router_, "event", params)) e.view = add_child(std::move(view));
                    break;
                }
            }));
            entry.flourish = f;
        } else {
            auto view = make(router_, key, params);
            if (!view) continue;
            entry.view = add_child(std::move(view));
        }
        kept.push_back(std::move(entry));
    }
    entries_ = std::move(kept);
    syncing_ = false;
}

}  // namespace hx::game
