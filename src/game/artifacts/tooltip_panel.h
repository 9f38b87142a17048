#pragma once
// The pieces every tooltip shares: the two operations the top bar's cycle and the focus call, a
// parchment panel that plays "show" when it appears, hides again on any pointer event outside its
// owner, and sits shifted sideways toward the middle of the screen so it never hangs off an edge.
#include "engine/animation.h"
#include "engine/geometry.h"
#include "engine/widgets/containers.h"

namespace hx::game {

// Something the player can ask to explain itself: an artifact icon, the harvest and winter tooltips.
class TooltipHost {
  public:
    virtual ~TooltipHost() = default;
    virtual void show_tooltip() = 0;
    virtual void hide_tooltip() = 0;
    virtual bool tooltip_shown() const = 0;
};

class TooltipPanel : public engine::MarginContainer, public TooltipHost {
  public:
    static constexpr double SHOW_SECONDS = 0.15;
    static constexpr float WIDTH = 460;

    TooltipPanel();

    // The rows of the tooltip go here.
    engine::VBoxContainer* content() const { return content_; }
    // The control whose rectangle keeps the tooltip open (the icon or button it explains); a pointer
    // event outside both that and the panel hides it. Without one only the panel's own counts.
    void set_owner(engine::Control* owner) { owner_ = owner; }
    engine::Control* owner() const { return owner_.get(); }

    void show_tooltip() override;
    void hide_tooltip() override;
    bool tooltip_shown() const override { return shown_; }
    engine::AnimationPlayer& animations() { return *animations_; }

    // The sideways offset that brings a panel of this width toward the middle of the canvas from an
    // owner whose horizontal centre is at `owner_center_x`.
    static float offset_toward_middle(float canvas_width, float owner_center_x, float panel_width);

    void input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;
    void layout_children() override;

  private:
    engine::VBoxContainer* content_ = nullptr;
    engine::AnimationPlayer* animations_ = nullptr;
    engine::Ref<engine::Control> owner_;
    bool shown_ = false;
};

}  // namespace hx::game
