/*
 * Reads the curiosity's index from the first parameter and hands its picture and effects to the
 * shared exploration panel.
 */
#include "game/overlays/curiosity_overlay_view.h"

#include "core/config/curiosities.h"

namespace hx::game {

CuriosityOverlayView::CuriosityOverlayView(ScreenRouter& router, Json params)
    : ExplorationOverlay(router, "curiosity", params, "T_UI_CURIOSITY") {
    sound = "landmark";
    if (params.is_array() && !params.empty() && params[0].is_number_integer()) index_ = params[0].get<int>();
    const auto* found = Config::curiosities.at(index_);
    // An index without a record, such as the initial -1, leaves the panel with its title alone.
    if (found == nullptr) return;
    const Artifact* artifact = found->effects.artifact();
    set_icon(artifact ? artifact->icon : "assets/font/icon_landmark.png");
    set_effects(&found->effects);
}

}  // namespace hx::game
