#pragma once
// The saga screen: the map with the settled regions, their clans and found landmarks (each a
// focusable icon whose tooltip shows below the map), the three places of perished clans, the score
// line that the progress sequence counts up region by region, and continue, back, the in-game menu,
// the monthly board, or, once the saga is over, the end button. The core saga model decides; this
// draws it and forwards input.
#include <array>
#include <memory>
#include <vector>

#include "core/screens/saga_screen.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

class SagaScreenView : public SagaFlowPage {
  public:
    // Seconds before the first beat of the progress sequence, and between beats.
    static constexpr double FIRST_BEAT = 0.6;
    static constexpr double BEAT = 0.5;

    explicit SagaScreenView(ScreenRouter& router);

    SagaScreen& model() { return *model_; }
    TrLabel* score_line() const { return score_; }
    UiButton* end_button() const { return end_; }
    UiButton* menu_button() const { return menu_; }
    UiButton* leaderboard_button() const { return leaderboard_; }
    // Focusable icons: a settled region's clan, a found landmark; nullptr where there is none.
    UiButton* clan_icon(int region) const { return clans_[static_cast<std::size_t>(region)]; }
    UiButton* landmark_icon(int region) const { return landmarks_[static_cast<std::size_t>(region)]; }
    TrRichLabel* tooltip() const { return tooltip_; }
    // How far each region's highlight has faded in (0 until its beat).
    float highlight(int region) const { return highlight_[static_cast<std::size_t>(region)]; }
    int beats_played() const { return beats_; }
    // The places of the perished clans, in slot order.
    engine::Control* perished_slot(int slot) const { return perished_[static_cast<std::size_t>(slot)]; }

    void process(double delta) override;

  protected:
    void on_ready() override;
    engine::Control* first_focus() const override;
    void on_back() override;
    void on_main() override;

  private:
    void beat();
    void show_score();
    UiButton* add_icon(engine::Control* map, const std::string& name, const std::string& icon,
                       const std::string& fallback, engine::Vec2 centre, std::function<std::string()> tip);

    std::unique_ptr<SagaScreen> model_;
    TrLabel* score_ = nullptr;
    TrRichLabel* tooltip_ = nullptr;
    UiButton* end_ = nullptr;
    UiButton* menu_ = nullptr;
    UiButton* leaderboard_ = nullptr;
    std::array<UiButton*, 6> clans_{};
    std::array<UiButton*, 6> landmarks_{};
    std::array<float, 6> highlight_{};
    std::array<float, 6> highlight_target_{};
    std::vector<engine::TextureRect*> perished_;
    double clock_ = 0;
    double next_beat_ = FIRST_BEAT;
    int beats_ = 0;
    bool left_ = false;
};

}  // namespace hx::game
