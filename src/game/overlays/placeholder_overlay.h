#pragma once
// Overlays of the router's table whose real panels come later (the monthly leaderboard): a closable
// panel that says so.
#include "game/overlays/ui_overlay.h"

namespace hx::game {

class PlaceholderOverlay : public UiOverlay {
  public:
    PlaceholderOverlay(ScreenRouter& router, std::string key, Json params);
};

}  // namespace hx::game
