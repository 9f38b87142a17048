#pragma once
// The homestead overlay: the home page with the four upgrades (threshold, name, new buildings,
// reward, dot), or the completion panel at the last upgrade of an upgrade quest; and the mastery page
// with the points, the tree of five masteries with their rank marks, the selected mastery's tiers and
// the choose button. The page button switches pages; back closes. The core homestead model decides;
// this draws it and forwards input.
#include <array>
#include <vector>

#include "core/screens/home_overlay.h"
#include "game/overlays/ui_overlay.h"

namespace hx::game {

class UiButtonTooltipBuilding;

class HomeOverlayView : public UiOverlay {
  public:
    HomeOverlayView(ScreenRouter& router, Json params);

    HomeOverlay& model() const { return model_; }
    UiButton* page_button() const { return page_button_; }
    UiButton* choose_button() const { return choose_; }
    UiButton* end_button() const { return end_; }
    UiButton* mastery_button(int index) const { return masteries_[static_cast<std::size_t>(index)]; }
    engine::Control* home_page() const { return home_page_; }
    engine::Control* mastery_page() const { return mastery_page_; }
    engine::Control* completion_panel() const { return completion_; }
    TrLabel* points_line() const { return points_; }
    TrLabel* badge() const { return badge_; }
    TrLabel* rank_line() const { return rank_; }
    // The buttons of the buildings each upgrade opens, in the order of the rows.
    const std::vector<UiButtonTooltipBuilding*>& building_buttons() const { return building_buttons_; }

    static constexpr double PULSE_DELAY = 0.15;
    static constexpr double PULSE_SECONDS = 0.2;
    static constexpr double TIER_PULSE_SECONDS = 0.15;

    void switch_page();
    void process(double delta) override;
    // The building icons still to pulse (those of the level just taken in).
    std::size_t pulses_left() const { return pulsing_.size(); }
    // The tier whose dot pulses after a choice; -1 for none.
    int tier_pulse() const { return tier_pulse_; }
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void opened() override;
    void back_action() override;
    // The model took its entry out of the core stack already.
    void release_layer() override {}

  private:
    void build_home_page();
    void build_mastery_page();
    void refresh();
    void choose();
    void end();

    HomeOverlay& model_;
    UiButton* page_button_ = nullptr;
    TrLabel* badge_ = nullptr;
    engine::Control* home_page_ = nullptr;
    engine::Control* rows_ = nullptr;
    engine::Control* completion_ = nullptr;
    UiButton* end_ = nullptr;
    engine::Control* mastery_page_ = nullptr;
    TrLabel* points_ = nullptr;
    std::array<UiButton*, 5> masteries_{};
    TrLabel* mastery_name_ = nullptr;
    TrLabel* rank_ = nullptr;
    std::array<TrRichLabel*, 3> tiers_{};
    UiButton* choose_ = nullptr;
    std::vector<engine::Control*> building_icons_;  // one row per upgrade
    std::vector<UiButtonTooltipBuilding*> building_buttons_;
    std::vector<engine::Ref<engine::Control>> pulsing_;
    double pulse_time_ = 0;
    std::array<engine::Control*, 3> tier_dots_{};
    int tier_pulse_ = -1;
    double tier_time_ = 0;
};

}  // namespace hx::game
