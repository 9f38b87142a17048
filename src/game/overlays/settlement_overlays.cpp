#include "game/overlays/settlement_overlays.h"

#include "game/overlays/curiosity_overlay_view.h"
#include "game/overlays/event_overlay_view.h"
#include "game/overlays/home_overlay_view.h"
#include "game/overlays/landmark_overlay_view.h"
#include "game/overlays/settlement_over_view.h"
#include "game/overlays/winter_overlay_view.h"
#include "game/world/game_screen_view.h"

namespace hx::game {

namespace {

template <class View>
void register_view(const char* key) {
    GameScreenView::register_overlay(key, [](ScreenRouter& router, const nlohmann::ordered_json& params) {
        return std::unique_ptr<OverlayView>(std::make_unique<View>(router, params));
    });
}

}  // namespace

void register_settlement_overlays() {
    register_view<WinterOverlayView>("winter");
    register_view<HomeOverlayView>("home");
    register_view<EventOverlayView>("event");
    register_view<CuriosityOverlayView>("curiosity");
    register_view<LandmarkOverlayView>("landmark");
    register_view<SettlementOverView>("settlement_over");
}

}  // namespace hx::game
