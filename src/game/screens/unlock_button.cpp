#include "game/screens/unlock_button.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/screens/saga_dots.h"
#include "game/ui/palette.h"

namespace hx::game {

UnlockButton::UnlockButton(std::string icon, int ranks, int filled)
    : icon_(std::move(icon)), ranks_(std::clamp(ranks, 0, DOTS)), filled_(filled) {
    set_toggle_mode(true);
    set_custom_minimum_size({136, 156});
}

void UnlockButton::draw(engine::DrawList& list) {
    UiButton::draw(list);
    const engine::Rect r = local_rect();
    const float dot = 18, gap = 6;
    const float side = std::min(r.w - 32, r.h - dot - 36);
    const engine::Rect picture{(r.w - side) / 2, 14, side, side};
    auto& ts = engine::text::text_system();
    if (auto tex = ts.image(icon_))
        list.texture(tex.get(), picture);
    else
        list.rect(picture, palette::paper_dark);
    // The dots sit centred under the picture; only the shown ones take room.
    const float row = ranks_ * dot + std::max(0, ranks_ - 1) * gap;
    float x = (r.w - row) / 2;
    const float y = picture.y + side + 8;
    // A dark strip under the dots keeps the filled ones readable on the pressed button's orange too.
    if (ranks_ > 0) list.rect({x - 4, y - 3, row + 8, dot + 6}, palette::page.with_alpha(0.55f));
    for (int i = 0; i < ranks_; ++i, x += dot + gap) {
        const bool on = i < filled_;
        const engine::Rect d{x, y, dot, dot};
        if (auto tex = ts.image(on ? SagaDot::DOT_FILLED : SagaDot::DOT))
            list.texture(tex.get(), d);
        else
            list.rect(d, on ? palette::primary : palette::paper.with_alpha(0.35f));
    }
}

}  // namespace hx::game
