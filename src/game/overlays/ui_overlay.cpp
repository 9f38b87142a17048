#include "game/overlays/ui_overlay.h"

#include "core/logic/logic.h"
#include "engine/text/text_system.h"

namespace hx::game {

using engine::InputEvent;

UiOverlay::UiOverlay(ScreenRouter& router, std::string key, Json params, std::string heading_key,
                     engine::Vec2 page_size, bool closable, bool minimizable)
    : PanelOverlay(router, std::move(key), std::move(params), std::move(heading_key), page_size),
      closable_(closable),
      minimizable_(minimizable) {
    set_process_input(true);
    UiButton* b = back_button();
    const bool usable = closable_ || minimizable_;
    b->set_visible(usable);
    b->disable(!usable);
    if (minimizable_) {
        b->set_text_key("T_UI_SHOW_MAP");
        auto* eye = b->make_child<engine::TextureRect>();
        eye->set_texture(engine::text::text_system().image(EYE_ICON));
        eye->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        eye->set_expand(true);
        eye->set_anchors(0, 0, 0, 1);
        eye->set_offsets(8, 8, 56, -8);
        eye->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    engine::Animation show_map(SHOW_MAP_SECONDS);
    show_map.track<float>([this](float p) { peek_progress_ = p; },
                          {{0, 0.0f, engine::Trans::CUBIC, engine::Ease::IN_OUT}, {SHOW_MAP_SECONDS, 1.0f}});
    animations().add_animation("show_map", std::move(show_map));
}

float UiOverlay::peek_top(float half_height, float panel_height, float progress) {
    return half_height - panel_height / 2 + (half_height + panel_height / 2 - PEEK_OVERLAP) * progress;
}

float UiOverlay::page_top(const engine::Rect& room, float page_height) const {
    // Centred in the room at rest; slid down, its top edge stays PEEK_OVERLAP above the window's
    // bottom whatever the page's height.
    const float rest = PanelOverlay::page_top(room, page_height);
    const float peeked = size().y - PEEK_OVERLAP;
    return rest + (peeked - rest) * peek_progress_;
}

void UiOverlay::back_action() {
    if (animating() || closing()) return;
    if (closable_) {
        close();
    } else if (minimizable_) {
        toggle_map();
    }
}

void UiOverlay::backdrop_released() {
    if (closable_ && !map_shown_) close();
}

void UiOverlay::toggle_map() {
    if (!map_shown_) {
        logic_.notify_overlay_minimized(true);
        set_mouse_filter(engine::MouseFilter::IGNORE);
        animations().play("show_map");
    } else {
        logic_.notify_overlay_minimized(false);
        set_mouse_filter(engine::MouseFilter::STOP);
        animations().play_backwards("show_map");
    }
    back_button()->grab_focus();
    map_shown_ = !map_shown_;
}

void UiOverlay::input(InputEvent& /*event*/) {
    // With the map showing, whatever the player does brings the focus back to the way out.
    if (map_shown_ && logic_.modal_layers() == 1 && back_button()->is_visible_in_tree() &&
        !back_button()->has_focus())
        back_button()->grab_focus();
}

void UiOverlay::gui_input(InputEvent& event) {
    if (map_shown_) return;
    PanelOverlay::gui_input(event);
}

void UiOverlay::unhandled_input(InputEvent& event) {
    // The back action comes first, so a key bound to both it and the menu (Escape) goes back here
    // rather than open the in-game menu over this overlay.
    const bool has_back = closable_ || minimizable_;
    if (has_back && event.is_action("ui_cancel")) {
        if (event.is_action_pressed("ui_cancel")) back_action();
        event.accept();
        return;
    }
    if (map_shown_) {
        // The pause key does nothing over a shown map; the map gets everything else.
        if (event.is_action("ui_pause")) event.accept();
        return;
    }
    // The settings action goes on to the router, so the in-game menu opens above this overlay.
    if (event.is_action("ui_settings")) return;
    event.accept();
}

}  // namespace hx::game
