#pragma once
// Overlays of the router's table whose real panels come later (the monthly leaderboard, the tutorial
// steps): a closable panel that says so. The tutorial one still counts its step as shown, one frame
// after opening, so the step's screen does not ask for it again.
#include "game/overlays/ui_overlay.h"

namespace hx::game {

class PlaceholderOverlay : public UiOverlay {
  public:
    PlaceholderOverlay(ScreenRouter& router, std::string key, Json params);
    void input(engine::InputEvent& event) override;

  protected:
    void opened() override;
};

}  // namespace hx::game
