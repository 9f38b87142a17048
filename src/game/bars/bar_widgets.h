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

// A figure of the bar that explains itself: a label of its own, or any content put in it.
class TooltipAnchor : public engine::Button {
  public:
    explicit TooltipAnchor(bool with_label = true);
    void set_host(TooltipHost* host) { host_ = host; }
    TooltipHost* host() const { return host_; }
    engine::Label* label() const { return label_; }
    // What the anchor holds and frames instead of a label.
    template <class T, class... Args>
    T* make_content(Args&&... args) {
        T* c = make_child<T>(std::forward<Args>(args)...);
        content_ = c;
        c->minimum_size_changed.connect([this] { update_minimum_size(); }).release();
        return c;
    }
    void layout_children() override;
    void draw(engine::DrawList& list) override;

  protected:
    void on_mouse_enter() override;
    void on_focus_enter() override;
    void on_focus_exit() override;
    engine::Vec2 content_minimum_size() const override;

  private:
    TooltipHost* host_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Control* content_ = nullptr;
};

// The emphasis a figure gets when it changes: it swells and settles back.
void pop_scale(engine::Control* control);

}  // namespace hx::game
