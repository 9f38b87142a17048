/*
 * Draws a single dot whose state is pulled from a callback at draw time, so its owner never has to
 * push changes into it.
 */
#include "game/screens/saga_dots.h"

#include <vector>

#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/ui/palette.h"

namespace hx::game {

// The callback runs on later draws, so whatever it captures must outlive the dot.
SagaDot::SagaDot(std::function<bool()> filled, float size) : filled_(std::move(filled)) {
    set_custom_minimum_size({size, size});
    set_mouse_filter(engine::MouseFilter::IGNORE);
}

void SagaDot::draw(engine::DrawList& list) {
    // Without a callback the dot counts as empty.
    const bool filled = filled_ && filled_();
    const engine::Rect r = local_rect();
    if (auto picture = engine::text::text_system().image(filled ? DOT_FILLED : DOT)) {
        list.texture(picture.get(), r);
        return;
    }
    // Corners are cut at 30% of each side: at 28 by 28, the top edge runs from 8.4 to 19.6.
    const std::vector<engine::Vec2> octagon = {{r.w * 0.3f, 0},   {r.w * 0.7f, 0},   {r.w, r.h * 0.3f},
                                               {r.w, r.h * 0.7f}, {r.w * 0.7f, r.h}, {r.w * 0.3f, r.h},
                                               {0, r.h * 0.7f},   {0, r.h * 0.3f}};
    list.polygon(octagon, filled ? palette::primary : palette::paper.with_alpha(0.35f));
}

}  // namespace hx::game
