#pragma once
// The invitation to rate the game: yes closes it and asks the platform for its review prompt at the
// same time; back declines.
#include "game/overlays/ui_overlay.h"

namespace hx::game {

class ReviewOverlay : public UiOverlay {
  public:
    explicit ReviewOverlay(ScreenRouter& router);
    UiButton* yes_button() const { return yes_; }

  protected:
    void opened() override;

  private:
    UiButton* yes_ = nullptr;
};

}  // namespace hx::game
