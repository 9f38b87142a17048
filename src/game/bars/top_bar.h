#pragma once
// The top bar of the settlement: heart on hand and its cap (with the house notice when a harvest would
// pass it), the gain of the next harvest (opening the harvest tooltip), the year dial, the coming
// toll (opening the winter tooltip), the progress toward the next upgrade and toward the quest, and the
// artifact icons. The tooltips are stepped through with "ui_cycle_left" and "ui_cycle_right". It only
// reads the records and listens to Logic; it keeps no game state.
#include <map>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/animation.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/label.h"
#include "game/artifacts/artifact_icon.h"
#include "game/bars/bar_widgets.h"
#include "game/bars/figure_tooltip.h"
#include "game/bars/harvest_tooltip.h"
#include "game/bars/winter_tooltip.h"
#include "game/ui/input_icon.h"

namespace hx {
class Data;
class Logic;
}  // namespace hx

namespace hx::game {

class TopBar : public engine::Control {
  public:
    static constexpr float HEIGHT = 104;
    static constexpr const char* QUEST_ICON = "assets/icons/icon_quest.png";

    TopBar(Data& data, Logic& logic);

    // --- What it shows ---
    const std::string& heart_text() const { return heart_->text(); }
    const std::string& cap_text() const { return cap_->text(); }
    const std::string& gain_text() const { return gain_->label()->text(); }
    const std::string& toll_text() const { return toll_->label()->text(); }
    const std::string& upgrade_label() const { return upgrade_label_->text(); }
    double upgrade_fill() const { return upgrade_->value(); }
    const std::string& quest_label() const { return quest_label_->text(); }
    double quest_fill() const { return quest_->value(); }
    double year_value() const { return dial_->value(); }
    bool house_notice_shown() const { return house_shown_; }
    bool toll_jittering() const { return jitter_; }
    int heart_pops() const { return heart_pops_; }
    int excess_particles() const { return excess_; }

    TooltipAnchor* gain_anchor() const { return gain_; }
    // The figures that explain themselves on the pointer or the focus, each with its tooltip.
    TooltipAnchor* heart_anchor() const { return heart_tip_; }
    TooltipAnchor* year_anchor() const { return year_tip_; }
    TooltipAnchor* upgrade_anchor() const { return upgrade_tip_; }
    TooltipAnchor* quest_anchor() const { return quest_tip_; }
    FigureTooltip* heart_tooltip() const { return heart_tooltip_; }
    FigureTooltip* year_tooltip() const { return year_tooltip_; }
    FigureTooltip* upgrade_tooltip() const { return upgrade_tooltip_; }
    FigureTooltip* quest_tooltip() const { return quest_tooltip_; }
    TooltipAnchor* toll_anchor() const { return toll_; }
    HarvestTooltip* harvest_tooltip() const { return harvest_; }
    WinterTooltip* winter_tooltip() const { return winter_; }
    engine::Control* heart_block() const { return heart_block_; }
    YearDial* year_dial() const { return dial_; }
    ProgressBar* upgrade_bar() const { return upgrade_; }
    // The keys or buttons of "ui_cycle_left" and "ui_cycle_right", at the bar's two ends.
    const std::vector<InputIcon*>& cycle_icons() const { return cycle_icons_; }
    // The artifact icons, left group then right group, without those on their way out.
    std::vector<ArtifactIcon*> icons() const;
    ArtifactIcon* icon_for(const std::string& id) const;

    // --- The tooltip cycle ---
    // The elements in cycle order: left icons, harvest tooltip, right icons, winter tooltip.
    std::vector<TooltipHost*> cycle() const;
    int cycle_index() const { return index_; }
    // The one shown by the cycle, or nullptr.
    TooltipHost* cycled() const;
    void cycle_step(int step);

    void unhandled_input(engine::InputEvent& event) override;
    void process(double delta) override;
    void draw(engine::DrawList& list) override;
    void layout_children() override;
    // Its band reaches down from the window's edge through the safe area's inset.
    bool has_point(engine::Vec2 local) const override;
    // The top inset of the window's safe area, in canvas units.
    float safe_top() const;

  private:
    void on_artifact_gained(const std::string& name);
    void on_artifact_lost(const std::string& name);
    void rebuild_cycle();
    void refresh_heart(bool emphasis);
    void refresh_cap();
    void refresh_gain();
    void refresh_toll();
    void refresh_quest();
    void refresh_upgrade();
    void refresh_dial();
    void overflow_check();
    void set_house_notice(bool shown);
    void maybe_tutorial();

    Data& data_;
    Logic& logic_;
    engine::HBoxContainer* row_ = nullptr;
    engine::HBoxContainer* left_ = nullptr;
    engine::HBoxContainer* right_ = nullptr;
    engine::Control* heart_block_ = nullptr;
    TooltipAnchor* heart_tip_ = nullptr;
    TooltipAnchor* year_tip_ = nullptr;
    TooltipAnchor* upgrade_tip_ = nullptr;
    TooltipAnchor* quest_tip_ = nullptr;
    FigureTooltip* heart_tooltip_ = nullptr;
    FigureTooltip* year_tooltip_ = nullptr;
    FigureTooltip* upgrade_tooltip_ = nullptr;
    FigureTooltip* quest_tooltip_ = nullptr;
    engine::Label* heart_ = nullptr;
    engine::Label* cap_ = nullptr;
    engine::Label* house_ = nullptr;
    TooltipAnchor* gain_ = nullptr;
    YearDial* dial_ = nullptr;
    TooltipAnchor* toll_ = nullptr;
    ProgressBar* upgrade_ = nullptr;
    engine::Label* upgrade_label_ = nullptr;
    ProgressBar* quest_ = nullptr;
    engine::Label* quest_label_ = nullptr;
    HarvestTooltip* harvest_ = nullptr;
    WinterTooltip* winter_ = nullptr;
    engine::AnimationPlayer* animations_ = nullptr;
    // Icon per category ("saga", "settlement") or per artifact name (blessings, curses).
    std::map<std::string, engine::Ref<ArtifactIcon>> made_;
    std::vector<engine::Ref<engine::Control>> cycle_;
    std::vector<InputIcon*> cycle_icons_;
    int index_ = -1;
    bool house_shown_ = false;
    bool jitter_ = false;
    double jitter_time_ = 0;
    int heart_pops_ = 0;
    int excess_ = 0;
    bool set_up_ = false;
    bool tutorial_ = false;
    std::vector<Connection> connections_;
};

}  // namespace hx::game
