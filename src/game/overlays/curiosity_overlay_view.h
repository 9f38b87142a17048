#pragma once
// The curiosity overlay: the effects of the curiosity's artifact under the settlement-effect line.
// Its name shows on the tile, not here.
#include "game/overlays/event_overlay_view.h"

namespace hx::game {

class CuriosityOverlayView : public ExplorationOverlay {
  public:
    CuriosityOverlayView(ScreenRouter& router, Json params);
    int curiosity() const { return index_; }

  private:
    int index_ = -1;
};

}  // namespace hx::game
