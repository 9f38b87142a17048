#pragma once
// The pieces every tooltip shares: the two operations the top bar's cycle and the focus call, a
// parchment panel that plays "show" when it appears, hides again on any pointer event outside its
// owner, and sits next to its owner, inside the window, above everything else of its page.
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

    // Which side of its owner the panel prefers; it takes the other when the window has no room.
    enum class Side { BELOW, RIGHT };
    void set_side(Side side) { side_ = side; }
    static constexpr float GAP = 8;     // between the owner and the panel
    static constexpr float MARGIN = 8;  // kept clear along the window's edges
    // Where a panel of `size` goes beside an owner at `owner` (both on the canvas) in a window of
    // `window`: below it and centred on it (or to its right, level with its top), kept inside the
    // window; on the other side when the preferred one has no room.
    static engine::Rect placement(const engine::Rect& owner, engine::Vec2 size, engine::Vec2 window,
                                  Side side = Side::BELOW);

    void input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;
    void layout_children() override;

  private:
    engine::VBoxContainer* content_ = nullptr;
    engine::AnimationPlayer* animations_ = nullptr;
    void place_beside_owner();

    engine::Ref<engine::Control> owner_;
    Side side_ = Side::BELOW;
    bool shown_ = false;
};

}  // namespace hx::game
