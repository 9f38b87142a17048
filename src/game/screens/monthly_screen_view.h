#pragma once
// The monthly saga board, as the "monthly" screen (back from the main menu, continue after a finished
// saga, both to the main menu) and as the "monthly" overlay above the saga screens. Neither offers a
// refresh: on a failed load the board keeps waiting.
#include <memory>

#include "core/screens/leaderboard_rows.h"
#include "core/screens/monthly_screen.h"
#include "game/overlays/ui_overlay.h"
#include "game/screens/leaderboard_view.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

class MonthlyScreenView : public SagaFlowPage {
  public:
    explicit MonthlyScreenView(ScreenRouter& router);
    MonthlyScreen& model() { return *model_; }
    LeaderboardView* board() const { return board_; }

  protected:
    engine::Control* first_focus() const override;
    void on_back() override;
    void on_main() override;

  private:
    std::unique_ptr<MonthlyScreen> model_;
    LeaderboardView* board_ = nullptr;
};

class MonthlyOverlay : public UiOverlay {
  public:
    MonthlyOverlay(ScreenRouter& router, Json params);
    LeaderboardView* board() const { return board_; }

  private:
    std::unique_ptr<LeaderboardColumn> column_;
    LeaderboardView* board_ = nullptr;
};

}  // namespace hx::game
