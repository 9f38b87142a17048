#include "game/overlays/placeholder_overlay.h"

#include "core/session.h"

namespace hx::game {

PlaceholderOverlay::PlaceholderOverlay(ScreenRouter& router, std::string key, Json params)
    : UiOverlay(router, key, std::move(params), "T_UI_NOT_YET_BUILT", {900, 420}, true, false) {
    add_text(body(), "T_UI_NOT_YET_BUILT_DESC")->set_align(engine::text::Align::CENTER);
}

void PlaceholderOverlay::opened() {
    UiOverlay::opened();
    if (key() != "tutorial") return;
    engine::Ref<PlaceholderOverlay> self(this);
    logic_.scheduler.next_frame([self] {
        if (!self) return;
        auto& data = self->session_.data;
        data.profile.tutorial += 1;
        data.save_profile();
    });
}

void PlaceholderOverlay::input(engine::InputEvent& event) {
    UiOverlay::input(event);
    // A tutorial step closes on any press of accept, wherever it lands.
    if (key() == "tutorial" && event.is_action_pressed("ui_accept")) {
        event.accept();
        if (!animating() && !closing()) close();
    }
}

}  // namespace hx::game
