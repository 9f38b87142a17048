#include "game/ui/frames.h"

#include "engine/text/text_system.h"
#include "game/ui/palette.h"

namespace hx::game::frames {

bool draw(engine::DrawList& list, const Frame& frame, const engine::Rect& r, engine::Color tint,
          float scale) {
    auto picture = engine::text::text_system().image(frame.picture);
    if (!picture) return false;
    list.nine_patch(picture.get(), r, frame.left, frame.top, frame.right, frame.bottom, tint, scale);
    return true;
}

void draw_panel(engine::DrawList& list, const engine::Rect& r, float opacity) {
    if (draw(list, PANEL, r, engine::Color::white().with_alpha(opacity))) return;
    list.rect(r, palette::paper.with_alpha(opacity));
    list.rect_outline(r, palette::brown.with_alpha(0.6f * opacity), 3);
}

void draw_plate(engine::DrawList& list, const engine::Rect& r, engine::Color tint, float scale) {
    if (draw(list, PLATE, r, tint, scale)) return;
    list.rect(r, tint);
}

void draw_board(engine::DrawList& list, const engine::Rect& r, float opacity) {
    if (draw(list, BOARD, r, engine::Color::white().with_alpha(opacity))) return;
    list.rect(r, palette::wood.with_alpha(opacity));
}

void draw_focus_ring(engine::DrawList& list, const engine::Rect& r, float scale) {
    if (!draw(list, FOCUS_RING, r, engine::Color::white(), scale)) list.rect_outline(r, palette::primary, 4 * scale);
}

}  // namespace hx::game::frames
