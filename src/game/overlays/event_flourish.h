#pragma once
// The short full-screen flourish before the overlay of an event that a tile held: a band of light
// sweeps across a darkened map while every input is swallowed; `done` runs once when it has ended.
#include <functional>

#include "engine/control.h"

namespace hx::game {

class EventFlourish : public engine::Control {
  public:
    static constexpr double SECONDS = 0.9;

    explicit EventFlourish(std::function<void()> done);
    double progress() const { return time_ / SECONDS; }

    void process(double delta) override;
    void draw(engine::DrawList& list) override;
    void gui_input(engine::InputEvent& event) override { event.accept(); }
    void unhandled_input(engine::InputEvent& event) override { event.accept(); }

  protected:
    // Holds the focus meanwhile, so no key reaches the map beneath.
    void on_ready() override { grab_focus(); }

  private:
    std::function<void()> done_;
    double time_ = 0;
};

}  // namespace hx::game
