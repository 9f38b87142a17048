#pragma once
// The region screen: the map's six regions (settled ones show their picture and clan and cannot be
// chosen), the route to the selected region, the region details, continue (which starts the
// settlement), back, the in-game menu and (in a saga) the monthly board. The core region model
// decides; this draws it and forwards input.
#include <array>
#include <memory>

#include "core/screens/region_screen.h"
#include "game/screens/region_details.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

class RegionScreenView : public SagaFlowPage {
  public:
    explicit RegionScreenView(ScreenRouter& router);

    RegionScreen& model() const { return *model_; }
    RegionDetails* details() const { return details_; }
    // The input area of a region; hidden for a settled one.
    UiButton* region_button(int region) const { return places_[static_cast<std::size_t>(region)]; }
    UiButton* menu_button() const { return menu_; }
    UiButton* leaderboard_button() const { return leaderboard_; }
    // The region whose route marker shows; -1 for none.
    int route_shown() const { return route_; }

    void select(int region);
    void draw(engine::DrawList& list) override;

  protected:
    void on_back() override;
    void on_main() override;
    void on_cycle(int step) override;

  private:
    void refresh();

    std::unique_ptr<RegionScreen> model_;
    engine::Control* map_ = nullptr;
    std::array<UiButton*, 6> places_{};
    RegionDetails* details_ = nullptr;
    UiButton* menu_ = nullptr;
    UiButton* leaderboard_ = nullptr;
    int route_ = -1;
};

}  // namespace hx::game
