#pragma once
// The landmark overlay: the current region's landmark, its story and what it grants the saga.
#include "game/overlays/event_overlay_view.h"

namespace hx::game {

class LandmarkOverlayView : public ExplorationOverlay {
  public:
    LandmarkOverlayView(ScreenRouter& router, Json params);
};

}  // namespace hx::game
