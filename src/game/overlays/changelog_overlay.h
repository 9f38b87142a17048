#pragma once
// The packaged change log as rich text in a scrolling area, scrolled by the page keys (or the right
// stick) at the fixed rate.
#include "engine/widgets/scroll_container.h"
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class ChangelogOverlay : public PanelOverlay {
  public:
    static constexpr float SCROLL_PER_STEP = 20;

    explicit ChangelogOverlay(ScreenRouter& router);
    engine::ScrollContainer* scroller() const { return scroll_; }
    // The text file's contents ("" when it is missing).
    static std::string load_changelog();

    void fixed_process(double step) override;
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void backdrop_released() override { close(); }

  private:
    engine::ScrollContainer* scroll_ = nullptr;
};

}  // namespace hx::game
