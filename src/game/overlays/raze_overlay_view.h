#pragma once
// The raze overlay as the player sees it: the tile's terrain as its title, the details of the building
// standing there (with its yield), the refund it promises, the busy and disabled notices, and the raze
// button. What it shows and does is decided by the core RazeOverlay model.
#include <memory>

#include "core/screens/raze_overlay.h"
#include "game/overlays/build_details.h"
#include "game/overlays/ui_overlay.h"

namespace hx::game {

class RazeOverlayView : public UiOverlay {
  public:
    // params: [cube] as the request carries it.
    RazeOverlayView(ScreenRouter& router, Json params);

    const RazeOverlay& model() const { return *model_; }
    BuildingDetails* details() const { return details_; }
    TrRichLabel* refund_line() const { return refund_; }
    TrLabel* busy_notice() const { return busy_; }
    TrLabel* disabled_notice() const { return disabled_; }
    UiButton* raze_button() const { return raze_; }

    void raze();

  private:
    std::unique_ptr<RazeOverlay> model_;
    BuildingDetails* details_ = nullptr;
    TrRichLabel* refund_ = nullptr;
    TrLabel* busy_ = nullptr;
    TrLabel* disabled_ = nullptr;
    UiButton* raze_ = nullptr;
};

}  // namespace hx::game
