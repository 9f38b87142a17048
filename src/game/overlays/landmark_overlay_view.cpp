/*
 * Fills the exploration overlay with the landmark of the current game's region, all in the
 * constructor.
 */
#include "game/overlays/landmark_overlay_view.h"

#include "core/config/terrain.h"
#include "core/session.h"
#include "game/router.h"

namespace hx::game {

LandmarkOverlayView::LandmarkOverlayView(ScreenRouter& router, Json params)
    : ExplorationOverlay(router, "landmark", std::move(params), {}) {
    sound = "landmark";
    const GameRecord* game = router.session().data.game();
    const Config::RegionRecord* region = game ? Config::regions.at(game->region) : nullptr;
    // Without a region the overlay keeps its sound but gets no heading, description, icon or
    // effects from here.
    if (region == nullptr) return;
    heading()->set_key(std::string(region->landmark.name));
    set_description(std::string(region->landmark.desc));
    const Artifact* artifact = region->landmark.effects.artifact();
    // An artifact among the effects lends its own icon.
    set_icon(artifact ? artifact->icon : "assets/font/icon_landmark.png");
    set_effects(&region->landmark.effects);
}

}  // namespace hx::game
