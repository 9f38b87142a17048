#pragma once
// The difficulty screen ("hagalaz"): the five levels with their dots, the level's name, icon and
// effects, previous and next that wrap, start (the saga's or the expedition's label) and back. The
// core difficulty model decides; this draws it and forwards input.
#include <array>
#include <memory>

#include "core/screens/difficulty_screen.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

class DifficultyScreenView : public SagaFlowPage {
  public:
    explicit DifficultyScreenView(ScreenRouter& router);

    DifficultyScreen& model() { return *model_; }
    TrLabel* level_name() const { return name_; }
    TrRichLabel* effects() const { return effects_; }
    UiButton* previous_button() const { return previous_; }
    UiButton* next_button() const { return next_; }
    bool dot_filled(int level) const { return dots_[static_cast<std::size_t>(level)]; }

    void select(int level);

  protected:
    void on_back() override;
    void on_main() override;
    void on_cycle(int step) override;

  private:
    void refresh();

    std::unique_ptr<DifficultyScreen> model_;
    TrLabel* name_ = nullptr;
    TrRichLabel* effects_ = nullptr;
    engine::TextureRect* icon_ = nullptr;
    UiButton* previous_ = nullptr;
    UiButton* next_ = nullptr;
    std::array<bool, DIFFICULTY_LEVELS> dots_{};
};

}  // namespace hx::game
