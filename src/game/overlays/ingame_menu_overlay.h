#pragma once
// The in-game menu: save and quit, the abandons, the tutorial reset and the settings, shown as the
// core menu model decides when it opens; every destructive action asks the confirmation first.
#include <memory>
#include <vector>

#include "core/screens/ingame_menu.h"
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class IngameMenuOverlay : public PanelOverlay {
  public:
    explicit IngameMenuOverlay(ScreenRouter& router);

    IngameMenu& model() { return *model_; }
    // The button of an action, or nullptr when it is not shown.
    UiButton* button(MenuAction action) const;
    static const char* label_of(MenuAction action);

    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void backdrop_released() override { close(); }

  private:
    std::unique_ptr<IngameMenu> model_;
    std::vector<std::pair<MenuAction, UiButton*>> buttons_;
};

}  // namespace hx::game
