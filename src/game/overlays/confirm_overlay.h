#pragma once
// A yes-or-back question. Yes disables both buttons, closes, and once the closing has ended runs the
// asker's operation (through the core confirmation model, after the layer was lowered). Back, or a
// release of cancel, closes without running anything; the backdrop does nothing.
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class ConfirmOverlay : public PanelOverlay {
  public:
    ConfirmOverlay(ScreenRouter& router, Json params);

    UiButton* confirm_button() const { return confirm_; }
    TrLabel* description() const { return description_; }
    void confirm();
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void release_layer() override;

  private:
    UiButton* confirm_ = nullptr;
    TrLabel* description_ = nullptr;
    bool confirmed_ = false;
};

}  // namespace hx::game
