#pragma once
// Small pieces of the bars: a flat progress bar, the year dial with its four harvest marks, and a
// focusable anchor that opens a tooltip on the pointer or the focus (the gain opens the harvest
// tooltip, the toll the winter tooltip), so keyboard and controller players read them too.
#include <functional>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/artifacts/tooltip_panel.h"

namespace hx::game {

class ProgressBar : public engine::Control {
  public:
    ProgressBar();
    void set_value(double value);
    double value() const { return value_; }
    void set_fill_color(engine::Color c) { fill_ = c; }
    void draw(engine::DrawList& list) override;

  private:
    double value_ = 0;
    engine::Color fill_;
};

// The year so far, 0 to 12 moons, with the harvests of moons 1, 4, 7 and 10 marked along it.
class YearDial : public engine::Control {
  public:
    static constexpr int HARVEST_MOONS[4] = {1, 4, 7, 10};
    YearDial();
    void set_value(double moons) { value_ = moons; }
    double value() const { return value_; }
    // The harvest mark of that moon flashes.
    void pop_harvest(int moon);
    double harvest_flash(int index) const { return flash_[index]; }
    void process(double delta) override;
    void draw(engine::DrawList& list) override;

  private:
    double value_ = 0;
    double flash_[4] = {0, 0, 0, 0};
};

class TooltipAnchor : public engine::Button {
  public:
    TooltipAnchor();
    void set_host(TooltipHost* host) { host_ = host; }
    engine::Label* label() const { return label_; }
    void draw(engine::DrawList& list) override;

  protected:
    void on_mouse_enter() override;
    void on_focus_enter() override;
    void on_focus_exit() override;
    engine::Vec2 content_minimum_size() const override;

  private:
    TooltipHost* host_ = nullptr;
    engine::Label* label_ = nullptr;
};

// The emphasis a figure gets when it changes: it swells and settles back.
void pop_scale(engine::Control* control);

}  // namespace hx::game
