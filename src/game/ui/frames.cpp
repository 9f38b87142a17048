/*
 * Draws the interface's frames and bars. draw fetches a picture by its path and nine-slices it
 * over a rectangle; the painters here call it and fall back to flat shapes in palette colours when
 * it returns false. A groove and its level are two pictures, with groove_inside giving the room of
 * the second within the first, and the slider and scroll bar painters are built from those parts.
 */
#include "game/ui/frames.h"

#include <algorithm>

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

engine::Rect groove_inside(const engine::Rect& r) {
    // The level sits clear of the groove's walls by a share of its height, so thin grooves keep a rim.
    const float inset = std::clamp(r.h * 0.2f, 1.0f, 4.0f);
    // The inset is 2.8 for a groove 14 high, 1 for any up to 5 high and 4 from 20 high on.
    return r.grow(-inset);
}

void draw_level(engine::DrawList& list, const engine::Rect& r, engine::Color fill) {
    // Callers may pass an empty or negative size: scroll_groove gets a negative height when the
    // thumb lies outside the groove's inside.
    if (r.w <= 0 || r.h <= 0) return;
    // The level's borders shrink with a thin bar, so its chamfer never folds over itself.
    const float scale = std::min(1.0f, r.h / 12);
    if (!draw(list, LEVEL, r, fill, scale)) list.rect(r, fill);
}

void draw_groove(engine::DrawList& list, const engine::Rect& r, double share, engine::Color fill) {
    const float scale = std::min(1.0f, r.h / 20);
    if (!draw(list, GROOVE, r, engine::Color::white(), scale)) list.rect(r, palette::groove);
    share = std::clamp(share, 0.0, 1.0);
    // An empty groove stops here; slider_groove and scroll_groove pass 0 to get the groove alone
    // and then lay their own level in it.
    if (share <= 0) return;
    engine::Rect in = groove_inside(r);
    // The share is of the inside's width, so a full level still ends short of the groove's wall.
    in.w *= static_cast<float>(share);
    draw_level(list, in, fill);
}

engine::Slider::TrackPainter slider_groove(engine::Color fill) {
    return [fill](engine::DrawList& list, const engine::Rect& room, double ratio) {
        // The groove runs under the peg's ends too, so the peg sits in it at either end.
        const float h = std::clamp(room.h * 0.4f, 8.0f, 20.0f);
        const float reach = room.h / 4;
        const engine::Rect groove{room.x - reach, room.y + (room.h - h) / 2, room.w + 2 * reach, h};
        draw_groove(list, groove, 0, fill);
        engine::Rect in = groove_inside(groove);
        // The level ends at the ratio's place in the room, whatever the inset. In a room 200 by
        // 24, reach is 6 and the inset 1.92, so a ratio of 0.5 gives 4.08 + 100, which ends 100
        // into the room.
        in.w = reach - (in.x - groove.x) + room.w * static_cast<float>(std::clamp(ratio, 0.0, 1.0));
        draw_level(list, in, fill);
    };
}

engine::ScrollContainer::BarPainter scroll_groove() {
    return [](engine::DrawList& list, const engine::Rect& track, const engine::Rect& thumb) {
        draw_groove(list, track, 0, palette::primary);
        const engine::Rect in = groove_inside(track);
        // The level takes its width from the groove and only its height from the thumb, cut at
        // both ends to the groove's inside.
        draw_level(list,
                   {in.x, std::max(thumb.y, in.y), in.w,
                    std::min(thumb.y + thumb.h, in.y + in.h) - std::max(thumb.y, in.y)},
                   palette::primary);
    };
}

void draw_focus_ring(engine::DrawList& list, const engine::Rect& r, float scale) {
    if (!draw(list, FOCUS_RING, r, engine::Color::white(), scale)) list.rect_outline(r, palette::primary, 4 * scale);
}

}  // namespace hx::game::frames
