/*
 * Counts time up to a fixed length, drawing a dimmed screen and a moving band from it, then frees
 * itself and calls back.
 */
#include "game/overlays/event_flourish.h"

#include <cmath>

#include "engine/draw_list.h"
#include "game/ui/palette.h"

namespace hx::game {

EventFlourish::EventFlourish(std::function<void()> done) : done_(std::move(done)) {
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_mouse_filter(engine::MouseFilter::STOP);
    set_process(true);
    set_process_unhandled_input(true);
    set_focus_mode(engine::FocusMode::CLICK);
}

void EventFlourish::process(double delta) {
    if (!done_) return;
    time_ += delta;
    if (time_ < SECONDS) return;
    // Emptying done_ first makes later process calls return at once, so the callback cannot run
    // twice.
    auto done = std::move(done_);
    done_ = nullptr;
    queue_free();
    done();
}

void EventFlourish::draw(engine::DrawList& list) {
    const float t = static_cast<float>(std::min(1.0, progress()));
    const float fade = std::sin(t * 3.14159f);
    list.rect(local_rect(), palette::brown.with_alpha(0.55f * fade));
    const float w = size().x * 0.25f;
    // The band starts and ends just out of sight. On a width of 1000 it is 250 wide and runs from
    // -250 through 375 at half time to 1000.
    const float x = -w + (size().x + w) * t;
    list.rect({x, size().y * 0.42f, w, size().y * 0.16f}, palette::primary.with_alpha(0.6f * fade));
}

}  // namespace hx::game
