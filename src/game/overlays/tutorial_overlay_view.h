#pragma once
// One step of the tutorial: the screen darkened but for the highlighted control (or the tile in the
// middle), a border round it, and a text box with an arrow pointing at it and a bar of how far the
// tutorial has come. A pointing step has no text: only a press inside the highlight (or accept from
// a key or a controller) closes it. It takes every input event before anything else.
#include <string>

#include "core/screens/tutorial.h"
#include "game/overlay_view.h"

namespace hx::game {

class TrRichLabel;

class TutorialOverlayView : public OverlayView {
  public:
    static constexpr engine::Vec2 CENTRE_SIZE{256, 208};
    static constexpr float BOX_WIDTH = 720;
    static constexpr float GAP = 25;
    static constexpr float BORDER = 2;
    static constexpr float RING_OUTSET = 16;
    // A box that would reach below this line goes above its highlight instead.
    static constexpr float LOWEST = 800;

    // Where everything goes for a highlight on a canvas of the given size and a box of the given
    // size: the box below the highlight with the arrow on its top edge, or above it with the arrow
    // turned down when it would reach below LOWEST; moved left when it would leave the canvas.
    struct Layout {
        engine::Rect highlight, border, box;
        engine::Vec2 arrow;  // the arrow's tip
        bool arrow_down = false;
    };
    static Layout lay_out(const engine::Rect& highlight, engine::Vec2 canvas, engine::Vec2 box_size);

    TutorialOverlayView(ScreenRouter& router, Json params);

    const TutorialStep& step() const { return step_; }
    const Layout& layout() const { return layout_; }
    TrRichLabel* text() const { return text_; }
    // The name of the control highlighted; empty for the middle of the screen.
    const std::string& target() const { return target_; }

    void input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;
    void layout_children() override;

  protected:
    void opened() override;

  private:
    engine::Rect highlight_rect() const;

    TutorialStep step_;
    std::string target_;
    TrRichLabel* text_ = nullptr;
    engine::Control* box_ = nullptr;
    Layout layout_;
};

}  // namespace hx::game
