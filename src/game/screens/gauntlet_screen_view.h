#pragma once
// The weekly gauntlet's two screens. "gauntlet": the time left in the week, this week's attempts (a
// skull for a lost one; play closes after three) and the week's board. "gauntlet_select": the week's
// three missions as a group of toggles, the selected mission's quest, objective, region and clan,
// the run's progress and the fixed modifiers, and start. The core models decide.
#include <array>
#include <memory>

#include "core/screens/gauntlet_screen.h"
#include "core/screens/gauntlet_select.h"
#include "game/screens/challenge_panels.h"
#include "game/screens/leaderboard_view.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

class GauntletScreenView : public SagaFlowPage {
  public:
    static constexpr const char* SKULL = "assets/icons/icon_hagalaz_0.png";

    explicit GauntletScreenView(ScreenRouter& router);

    GauntletScreen& model() { return *model_; }
    LeaderboardView* board() const { return board_; }
    TrLabel* time_left() const { return time_left_; }
    // The attempt slot's text: its moons, "" under a skull, "–" for an attempt not yet made.
    TrLabel* attempt_label(int i) const { return attempt_labels_[static_cast<std::size_t>(i)]; }
    bool attempt_skull(int i) const;

  protected:
    void on_back() override;
    void on_main() override;

  private:
    std::unique_ptr<GauntletScreen> model_;
    LeaderboardView* board_ = nullptr;
    TrLabel* time_left_ = nullptr;
    std::array<TrLabel*, GAUNTLET_ATTEMPTS_PER_WEEK> attempt_labels_{};
    std::array<engine::TextureRect*, GAUNTLET_ATTEMPTS_PER_WEEK> skulls_{};
};

class GauntletSelectView : public SagaFlowPage {
  public:
    static constexpr const char* DONE_DOT = "assets/ui/dot_filled.png";
    static constexpr const char* GAUNTLET_ICON = "assets/icons/icon_challenge.png";
    // The illustrations are drawn at this size; the quest's frame shows them at it.
    static constexpr engine::Vec2 ILLUSTRATION_SIZE{720, 240};

    explicit GauntletSelectView(ScreenRouter& router);

    GauntletSelect& model() { return *model_; }
    UiButton* mission_button(int m) const { return missions_[static_cast<std::size_t>(m)]; }
    TrLabel* quest_name() const { return quest_name_; }
    TrRichLabel* objective() const { return objective_; }
    engine::TextureRect* illustration() const { return illustration_; }
    // The picture the selected mission's illustration was loaded from.
    const std::string& illustration_path() const { return illustration_path_; }
    TrLabel* progress() const { return progress_; }
    RegionButton* region_button() const { return region_; }
    ClanButton* clan_button() const { return clan_; }
    EffectsButton* modifiers() const { return modifiers_; }

    void select(int mission);

  protected:
    void on_back() override;
    void on_main() override;
    void on_cycle(int step) override;

  private:
    void refresh();

    std::unique_ptr<GauntletSelect> model_;
    std::array<UiButton*, GAUNTLET_MISSIONS> missions_{};
    TrLabel* quest_name_ = nullptr;
    TrLabel* narrative_ = nullptr;
    engine::TextureRect* illustration_ = nullptr;
    std::string illustration_path_;
    TrRichLabel* objective_ = nullptr;
    TrLabel* progress_ = nullptr;
    RegionButton* region_ = nullptr;
    ClanButton* clan_ = nullptr;
    EffectsButton* modifiers_ = nullptr;
};

}  // namespace hx::game
