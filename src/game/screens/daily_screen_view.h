#pragma once
// The daily screen: today's draw (buttons for the region, the clan and the daily trial, each explained
// in its tooltip), the time left
// until the next draw, the player's own result of today, today's board, play and back. The core
// daily model decides; this draws it and forwards input.
#include <memory>

#include "core/screens/daily_screen.h"
#include "game/screens/challenge_panels.h"
#include "game/screens/leaderboard_view.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

class DailyScreenView : public SagaFlowPage {
  public:
    explicit DailyScreenView(ScreenRouter& router);

    DailyScreen& model() { return *model_; }
    LeaderboardView* board() const { return board_; }
    ClanButton* clan_button() const { return clan_; }
    EffectsButton* trial_button() const { return trial_; }
    RegionButton* region_button() const { return region_; }
    TrLabel* time_left() const { return time_left_; }
    // Shown once today's daily has been recorded.
    TrLabel* result() const { return result_; }

    // The countdown, and at 00:00 UTC the new day's draw, result and board.
    void process(double delta) override;

  protected:
    void on_back() override;
    void on_main() override;

  private:
    void show_day();

    std::unique_ptr<DailyScreen> model_;
    LeaderboardView* board_ = nullptr;
    ClanButton* clan_ = nullptr;
    EffectsButton* trial_ = nullptr;
    RegionButton* region_ = nullptr;
    TrLabel* time_left_ = nullptr;
    TrLabel* result_ = nullptr;
    std::string shown_time_left_;
};

// The body of a challenge screen: the draw on the left, the board on the right.
struct ChallengeColumns {
    engine::VBoxContainer* left = nullptr;
    engine::VBoxContainer* right = nullptr;
};
ChallengeColumns add_challenge_columns(engine::Control* body);

}  // namespace hx::game
