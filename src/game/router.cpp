#include "game/router.h"

#include <algorithm>
#include <cstdio>

#include "core/config/enums.h"
#include "core/screens/page_table.h"
#include "core/session.h"
#include "engine/text/text_system.h"
#include "game/ui/translated.h"
#include "game/ui/ui_context.h"
#include "game/view_table.h"

namespace hx::game {

using engine::InputEvent;
using Json = nlohmann::ordered_json;

bool ScreenRouter::builds_overlay(const std::string& key) {
    const PageEntry* page = find_overlay_page(key);
    return page != nullptr && page->place == OverlayPlace::ROOT && find_overlay(key) != nullptr;
}

ScreenRouter::ScreenRouter(Session& session, Controls* controls, RouterHooks hooks)
    : session_(session), controls_(controls), hooks_(std::move(hooks)) {
    set_name("main");
    // The winter's panel ends its entry here, and only then starts its drum roll and its tutorial step.
    session_.winter_overlay.waits_for_entry = true;
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    screen_layer_ = make_child<engine::Control>();
    screen_layer_->set_name("screens");
    screen_layer_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    screen_layer_->set_mouse_filter(engine::MouseFilter::IGNORE);
    overlay_layer_ = make_child<engine::Control>();
    overlay_layer_->set_name("overlays");
    overlay_layer_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    overlay_layer_->set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(true);
    set_process_input(true);
    set_process_unhandled_input(true);

    // A page the game has without a view (or a view for none) is a fault of this build: said at once.
    for (const std::string& fault : page_view_faults()) std::fprintf(stderr, "%s\n", fault.c_str());

    ui_context().logic = &session_.logic;
    ui_context().controls = controls_;

    Logic& logic = session_.logic;
    screen_connection_ = logic.screen_changed.connect(
        [this](const std::string& key, int animation) { on_screen_changed(key, animation); });
    overlay_connection_ =
        logic.overlay_opened.connect([this](const std::string&, const Json&) { sync_overlays(); });
    // The title closing brings the count to 0 for the first time: from then on the window's focus counts.
    layers_connection_ = logic.layers_changed.connect([this](int layers) {
        if (layers != 0 || reached_menu_) return;
        reached_menu_ = true;
        layers_connection_.disconnect();
    });
    engine::text::text_system().set_language(session_.settings.current_locale());
    language_connection_ = session_.settings.language_changed.connect([this] {
        engine::text::text_system().set_language(session_.settings.current_locale());
        language_switched().emit();
    });
}

ScreenRouter::~ScreenRouter() {
    if (ui_context().logic == &session_.logic) ui_context() = {};
}

void ScreenRouter::boot() {
    session_.boot();
}

int ScreenRouter::screen_count() const {
    int n = 0;
    for (std::size_t i = 0; i < screen_layer_->child_count(); ++i) {
        auto* s = engine::as<Screen>(screen_layer_->child(i));
        if (s != nullptr && !s->is_queued_for_deletion()) ++n;
    }
    return n;
}

std::vector<OverlayView*> ScreenRouter::overlays() const {
    std::vector<OverlayView*> out;
    for (std::size_t i = 0; i < overlay_layer_->child_count(); ++i) {
        auto* o = engine::as<OverlayView>(overlay_layer_->child(i));
        if (o != nullptr && !o->is_queued_for_deletion()) out.push_back(o);
    }
    return out;
}

OverlayView* ScreenRouter::top_overlay() const {
    auto all = overlays();
    return all.empty() ? nullptr : all.back();
}

void ScreenRouter::set_window_focused(bool focused) {
    // The sound goes quiet from the very start; the game itself stops only once the menu was reached.
    session_.settings.set_window_focused(focused);
    if (!reached_menu_) return;
    suspended_ = !focused;
    if (hooks_.suspend) hooks_.suspend(suspended_);
}

void ScreenRouter::on_screen_changed(const std::string& key, int animation) {
    // The core router has already dropped every overlay (and shown a waiting notice): match it.
    sync_overlays();
    // A notice keeps the focus the new page is about to give its main action, so the focus is never
    // shown under a panel that takes every key: one that outlives the change, and one that the new
    // page's own start asks for (the awards of a finished saga). Any other overlay the new page opens
    // itself (a tutorial step) places its own focus.
    Screen* previous = current_.get();
    std::unique_ptr<Screen> made = make_screen(key);
    if (!made) {
        // A page the game has no view for: say so and go to the main menu on the next frame, once
        // every subscriber has heard of this change.
        std::fprintf(stderr, "no page for the screen %s\n", key.c_str());
        if (key != "menu") back_to_menu_ = true;
        return;
    }
    Screen* screen = screen_layer_->add_child(std::move(made));
    current_ = screen;
    if (OverlayView* top = top_overlay(); top != nullptr && Router::is_unlock(top->key()) && !top->closing())
        if (engine::SceneTree* t = tree())
            if (engine::Control* first = t->first_focusable_on_top()) first->grab_focus();
    if (previous == nullptr) return;
    engine::Ref<Screen> old(previous);
    auto remove_old = [this, old] {
        if (old) remove_screen(old.get());
    };
    if (animation == PAGE_NEXT) {
        screen_layer_->move_child(screen, previous->index_in_parent());
        previous->leave(remove_old);
    } else if (animation == PAGE_BACK) {
        screen->enter(remove_old);
    } else {
        remove_screen(previous);
    }
}

void ScreenRouter::remove_screen(Screen* screen) {
    if (screen != nullptr && !screen->is_queued_for_deletion()) screen->queue_free();
}

std::vector<Router::Overlay> ScreenRouter::wanted_overlays() const {
    std::vector<Router::Overlay> out;
    for (const auto& o : session_.router.overlays())
        if (builds_overlay(o.key)) out.push_back(o);
    return out;
}

void ScreenRouter::sync_overlays() {
    if (syncing_) return;
    syncing_ = true;
    // Copies of the core's entries, never pointers into its list: building a view may open another
    // overlay and so move that list. A pass that saw the list change runs again for the newcomers.
    for (int pass = 0; pass < MAX_SYNC_PASSES; ++pass) {
        const std::vector<Router::Overlay> wanted = wanted_overlays();
        std::vector<Entry> kept;
        std::size_t j = 0;
        for (auto& e : entries_) {
            OverlayView* view = e.view.get();
            if (view == nullptr) continue;
            if (j < wanted.size() && wanted[j].key == e.key) {
                kept.push_back(e);
                ++j;
                continue;
            }
            // Gone from the core without closing itself (a change of screen): removed at the end of the
            // frame.
            view->queue_free();
        }
        for (; j < wanted.size(); ++j) {
            auto view = make_overlay(wanted[j].key, wanted[j].params);
            if (!view) continue;
            OverlayView* added = overlay_layer_->add_child(std::move(view));
            kept.push_back({added->key(), added});
        }
        entries_ = std::move(kept);
        if (wanted_overlays() == wanted) break;
    }
    syncing_ = false;
}

void ScreenRouter::overlay_finished(OverlayView* view) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->view.get() == view) {
            entries_.erase(it);
            break;
        }
    }
    if (!view->is_queued_for_deletion()) view->queue_free();
}

void ScreenRouter::restore_focus() {
    engine::SceneTree* t = tree();
    if (t == nullptr || t->focus_owner() != nullptr) return;
    bool overlay_left = false;
    for (const auto& e : entries_)
        if (e.view && !e.view->is_queued_for_deletion()) overlay_left = true;
    if (!overlay_left) {
        // A page without a default (the map) leaves it free: its own keys know where to begin.
        if (current_screen() != nullptr)
            if (engine::Control* c = current_screen()->default_focus()) return_focus(c);
        return;
    }
    if (engine::Control* first = t->first_focusable_on_top()) first->grab_focus();
}

void ScreenRouter::release_core_overlay(const std::string& key) {
    session_.router.close(key);
    sync_overlays();
}

void ScreenRouter::process(double delta) {
    if (back_to_menu_) {
        back_to_menu_ = false;
        session_.logic.change_screen("menu", PAGE_BACK);
    }
    session_.logic.frame(delta);
    sync_overlays();
}

void ScreenRouter::input(InputEvent& event) {
    if (event.is_action_pressed("toggle_fullscreen")) {
        session_.settings.handle_action("toggle_fullscreen");
        event.accept();
    }
    // Taken whole, press and release, so the Space under it confirms nothing.
    if (event.is_action("toggle_time_pause")) {
        if (event.is_action_pressed("toggle_time_pause")) session_.logic.clock().toggle_paused_time_only();
        event.accept();
    }
}

void ScreenRouter::unhandled_input(InputEvent& event) {
    // Opens on the release of a press that reached the router too, so the release of the key that
    // just closed the in-game menu does not open it again.
    if (event.is_action_pressed("ui_settings")) {
        settings_armed_ = true;
        event.accept();
    } else if (event.is_action_released("ui_settings") && settings_armed_) {
        settings_armed_ = false;
        event.accept();
        session_.logic.open_overlay("menu");
    }
}

std::unique_ptr<Screen> ScreenRouter::make_screen(const std::string& key) {
    if (const ScreenEntry* e = find_screen(key)) return e->make(*this);
    return nullptr;
}

std::unique_ptr<OverlayView> ScreenRouter::make_overlay(const std::string& key, const Json& params) {
    if (const OverlayEntry* e = find_overlay(key)) return e->make(*this, params);
    return nullptr;
}

}  // namespace hx::game
