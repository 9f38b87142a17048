#pragma once
// Containers place their visible child controls themselves (anchors of those children are not used)
// and need at least what their children need.
#include <array>

#include "engine/control.h"

namespace hx::engine {

class Container : public Control {
  public:
    Container() { set_mouse_filter(MouseFilter::PASS); }

  protected:
    // The visible child controls, in order.
    std::vector<Control*> visible_children() const;
    // Puts a child into a slot, honouring its size flags (fill, or shrink to begin/centre/end).
    void fit_in_slot(Control* child, const Rect& slot);
};

enum class BoxAlign { BEGIN, CENTER, END };

class BoxContainer : public Container {
  public:
    explicit BoxContainer(bool vertical) : vertical_(vertical) {}
    void set_separation(float px) { separation_ = px; }
    float separation() const { return separation_; }
    // Where the children sit along the box when none expands.
    void set_alignment(BoxAlign a) { align_ = a; }
    void layout_children() override;

  protected:
    Vec2 content_minimum_size() const override;

  private:
    bool vertical_;
    float separation_ = 4;
    BoxAlign align_ = BoxAlign::BEGIN;
};

class HBoxContainer : public BoxContainer {
  public:
    HBoxContainer() : BoxContainer(false) {}
};

class VBoxContainer : public BoxContainer {
  public:
    VBoxContainer() : BoxContainer(true) {}
};

// Children row by row, `columns` to a row; a column is as wide as its widest child, a row as tall as
// its tallest; expanding columns and rows share the spare room.
class GridContainer : public Container {
  public:
    void set_columns(int columns) { columns_ = columns < 1 ? 1 : columns; }
    int columns() const { return columns_; }
    void set_separation(float h, float v) {
        h_sep_ = h;
        v_sep_ = v;
    }
    void layout_children() override;

  protected:
    Vec2 content_minimum_size() const override;

  private:
    void measure(std::vector<float>& widths, std::vector<float>& heights) const;
    int columns_ = 1;
    float h_sep_ = 4;
    float v_sep_ = 4;
};

// Each child at its minimum size, centred.
class CenterContainer : public Container {
  public:
    void layout_children() override;

  protected:
    Vec2 content_minimum_size() const override;
};

// Each child fills the rectangle less the margins.
class MarginContainer : public Container {
  public:
    void set_margins(float left, float top, float right, float bottom) {
        margins_ = {left, top, right, bottom};
    }
    void layout_children() override;

  protected:
    Vec2 content_minimum_size() const override;

  private:
    std::array<float, 4> margins_{0, 0, 0, 0};
};

}  // namespace hx::engine
