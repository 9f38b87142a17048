#pragma once
// The achievements screen: sagas and settlements won, the count held of all, the four difficulty
// icons lit up to the best won saga's level, and one tooltip button per achievement with its medal,
// name and description, faded while the profile does not hold it. Back leads to the main menu.
#include <memory>
#include <vector>

#include "core/screens/achievements_screen.h"
#include "game/artifacts/tooltip_button.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

// An achievement's button: its medal drawn on the button, at 0.3 opacity while not held (the button
// and its tooltip stay fully readable).
class AchievementButton : public UiButtonTooltip {
  public:
    AchievementButton(std::string icon, bool held);
    bool held() const { return held_; }
    float icon_opacity() const { return held_ ? 1.0f : 0.3f; }
    void draw(engine::DrawList& list) override;

  private:
    std::string icon_;
    bool held_ = false;
};

class AchievementsScreenView : public SagaFlowPage {
  public:
    static constexpr int DIFFICULTY_ICONS = 4;

    explicit AchievementsScreenView(ScreenRouter& router);

    AchievementsScreen& model() { return *model_; }
    const std::vector<AchievementButton*>& buttons() const { return buttons_; }
    TrLabel* count() const { return count_; }
    TrLabel* sagas_won() const { return sagas_; }
    TrLabel* settlements_won() const { return settlements_; }
    engine::TextureRect* difficulty_icon(int i) const { return difficulty_[static_cast<std::size_t>(i)]; }

    engine::Control* default_focus() const override { return back_button(); }

  protected:
    engine::Control* first_focus() const override { return back_button(); }
    void on_back() override;
    void on_main() override {}

  private:
    std::unique_ptr<AchievementsScreen> model_;
    std::vector<AchievementButton*> buttons_;
    std::vector<engine::TextureRect*> difficulty_;
    TrLabel* count_ = nullptr;
    TrLabel* sagas_ = nullptr;
    TrLabel* settlements_ = nullptr;
};

}  // namespace hx::game
