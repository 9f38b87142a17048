/*
 * Shows a fixed heading and one centred line of text, whatever key the overlay is opened under.
 */
#include "game/overlays/placeholder_overlay.h"

namespace hx::game {

PlaceholderOverlay::PlaceholderOverlay(ScreenRouter& router, std::string key, Json params)
    : UiOverlay(router, key, std::move(params), "T_UI_NOT_YET_BUILT", {900, 420}, true, false) {
    add_text(body(), "T_UI_NOT_YET_BUILT_DESC")->set_align(engine::text::Align::CENTER);
}

}  // namespace hx::game
