#pragma once
// The notice of an unlocked achievement or clan, shown one at a time from the router's queue. While
// it is the topmost panel it takes every input; once it has shown itself a press of accept closes it.
// The focus is not given back: whatever lies beneath kept it.
#include "engine/widgets/panel.h"
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class UnlockOverlay : public PanelOverlay {
  public:
    UnlockOverlay(ScreenRouter& router, std::string key, Json params);

    // The texts shown: the name and the description (keys or composed text).
    const std::string& name_text() const { return name_; }
    void input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;
    void gui_input(engine::InputEvent& event) override;

  protected:
    void opened() override;
    void back_action() override {}

  private:
    std::string name_;
};

}  // namespace hx::game
