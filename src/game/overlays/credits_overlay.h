#pragma once
// Who made the game, with a link to the maker's page. Closes on cancel or a click on the backdrop.
#include "game/overlays/panel_overlay.h"

namespace hx::game {

inline constexpr const char* MAKER_URL = "https://hexstead.invalid/";

class CreditsOverlay : public PanelOverlay {
  public:
    explicit CreditsOverlay(ScreenRouter& router);
    UiButton* link_button() const { return link_; }

  protected:
    void backdrop_released() override { close(); }

  private:
    UiButton* link_ = nullptr;
};

}  // namespace hx::game
