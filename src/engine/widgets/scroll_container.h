#pragma once
// Shows a part of its first child control, which may be larger than itself. Scrolls by the wheel,
// by trackpad pans, by dragging its bar or (on touch) its content, and to keep the focused control
// in view.
#include <algorithm>
#include <functional>

#include "engine/control.h"

namespace hx::engine {

class ScrollContainer : public Control {
  public:
    ScrollContainer();

    void set_horizontal_enabled(bool on) { horizontal_ = on; }
    void set_vertical_enabled(bool on) { vertical_ = on; }
    Vec2 scroll() const { return scroll_; }
    // Clamped to what the content allows.
    void set_scroll(Vec2 offset);
    Vec2 max_scroll() const;
    void scroll_by(Vec2 delta) { set_scroll(scroll_ + delta); }
    // Scrolls just enough for the descendant to be wholly visible.
    void ensure_visible(const Control* descendant);
    void set_wheel_step(float px) { wheel_step_ = px; }
    void set_bar_color(Color c) { bar_color_ = c; }
    // Draws the bar instead of the flat colour: the whole height it runs in and the part that shows
    // where the view is, both in the container's coordinates.
    using BarPainter = std::function<void(DrawList& list, const Rect& track, const Rect& thumb)>;
    void set_bar_painter(BarPainter painter) { bar_painter_ = std::move(painter); }
    void set_bar_width(float w) { bar_width_ = std::max(1.0f, w); }
    Control* content() const;

    Signal<Vec2> scrolled;

    void layout_children() override;
    Transform2D child_transform() const override { return Transform2D::translation(-scroll_); }
    void gui_input(InputEvent& e) override;
    void draw(DrawList& list) override;

  protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    // Along an axis that does not scroll the content needs all of its length; along one that
    // scrolls, nothing.
    Vec2 content_minimum_size() const override;

  private:
    Rect vertical_bar() const;
    Vec2 scroll_;
    Vec2 content_size_;
    bool horizontal_ = false;
    bool vertical_ = true;
    float wheel_step_ = 80;
    float bar_width_ = 8;
    Color bar_color_ = Color::rgba8(56, 19, 14, 140);
    BarPainter bar_painter_;
    bool dragging_bar_ = false;
    bool dragging_content_ = false;
    Connection focus_watch_;
};

}  // namespace hx::engine
