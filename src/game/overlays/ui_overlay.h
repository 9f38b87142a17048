#pragma once
// The overlay base of the game's panels: closable (the back action and a click on the backdrop close
// it) and/or minimisable (the back action slides the panel down to show the map, and back again).
// While the map shows, the overlay keeps only the pause key and lets the rest through to the map.
#include <string>

#include "game/overlays/panel_overlay.h"

namespace hx::game {

class UiOverlay : public PanelOverlay {
  public:
    static constexpr float PEEK_OVERLAP = 120;
    static constexpr double SHOW_MAP_SECONDS = 0.35;
    static constexpr const char* EYE_ICON = "assets/icons/icon_toggle_on.png";

    UiOverlay(ScreenRouter& router, std::string key, Json params, std::string heading_key,
              engine::Vec2 page_size, bool closable, bool minimizable);

    bool is_closable() const { return closable_; }
    bool is_minimizable() const { return minimizable_; }
    float peek_progress() const { return peek_progress_; }
    bool map_shown() const { return map_shown_; }

    // Top edge of the panel for the half height of the window, the panel height and a peek progress.
    static float peek_top(float half_height, float panel_height, float progress);

    void back() { back_action(); }
    void toggle_map();

    void input(engine::InputEvent& event) override;
    void gui_input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    float page_top(const engine::Rect& room, float page_height) const override;
    void back_action() override;
    void backdrop_released() override;
    float backdrop_share() const override { return 1 - peek_progress_; }

  private:
    bool closable_;
    bool minimizable_;
    float peek_progress_ = 0;
    bool map_shown_ = false;
};

}  // namespace hx::game
