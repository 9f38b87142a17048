#pragma once
// A horizontal slider from min to max in steps. Dragged by the pointer, stepped by "ui_left" and
// "ui_right" while focused (which therefore do not move the focus away from it).
#include <functional>
#include <memory>
#include <optional>

#include "engine/control.h"
#include "engine/texture.h"

namespace hx::engine {

class Slider : public Control {
  public:
    Slider();
    void set_range(double min, double max);
    // 0 for a continuous slider.
    void set_step(double step) { step_ = step < 0 ? 0 : step; }
    // Clamped and snapped; emits value_changed when it changes.
    void set_value(double v);
    void set_value_no_signal(double v);
    double value() const { return value_; }
    double min() const { return min_; }
    double max() const { return max_; }
    // 0..1 along the track.
    double ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

    void set_colors(Color track, Color fill, Color grabber) {
        track_ = track;
        fill_ = fill;
        grabber_ = grabber;
    }
    // Draws the track instead of the flat colours: the room it runs along (the control's height,
    // between the grabber's centres at either end) and how far along it the value stands.
    using TrackPainter = std::function<void(DrawList& list, const Rect& room, double ratio)>;
    void set_track_painter(TrackPainter painter) { track_painter_ = std::move(painter); }
    void set_grabber_texture(std::shared_ptr<Texture> tex) { grabber_texture_ = std::move(tex); }
    // The mark round the grabber while focused; the fill colour unless set.
    void set_focus_color(Color c) { focus_ = c; }

    Signal<double> value_changed;
    // When a drag ends (or after a key step): a good moment to save a setting.
    Signal<> drag_ended;

    void gui_input(InputEvent& e) override;
    void draw(DrawList& list) override;

  protected:
    Vec2 content_minimum_size() const override { return {64, 24}; }

  private:
    double snapped(double v) const;
    double value_at(float local_x) const;
    float grabber_size() const { return size().y; }

    double min_ = 0;
    double max_ = 1;
    double step_ = 0.01;
    double value_ = 0;
    bool dragging_ = false;
    Color track_ = Color::rgba8(56, 19, 14, 120);
    Color fill_ = Color::rgba8(203, 129, 24);
    Color grabber_ = Color::rgba8(244, 246, 247);
    std::shared_ptr<Texture> grabber_texture_;
    TrackPainter track_painter_;
    std::optional<Color> focus_;
};

}  // namespace hx::engine
