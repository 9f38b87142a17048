#include "game/ui/ui_button.h"

#include <algorithm>
#include <cmath>

#include "core/logic/logic.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/ui/ui_context.h"

namespace hx::game {

using engine::Color;
using engine::DrawList;
using engine::Rect;
using engine::Vec2;

UiButton::UiButton(std::string text_key) {
    set_focus_mode(engine::FocusMode::ALL);
    label_ = make_child<TrLabel>();
    // The text keeps clear of the picture's rounded ends.
    label_->set_anchors(0, 0, 1, 1);
    label_->set_offsets(TEXT_INSET, 0, -TEXT_INSET, 0);
    label_->set_align(engine::text::Align::CENTER);
    label_->set_vertical_align(engine::VerticalAlign::CENTER);
    label_->set_mouse_filter(engine::MouseFilter::IGNORE);
    label_->set_color(palette::brown);
    label_->set_font_size(30);
    label_->minimum_size_changed.connect([this] { update_minimum_size(); }).release();
    set_text_key(std::move(text_key));
    // Every press sounds the same; the effects drop a repeat within 100 ms themselves.
    click_ = pressed.connect([] {
        if (Logic* logic = ui_context().logic) logic->sfx->play("click");
    });
}

void UiButton::set_text_key(std::string key, TextArgs args) {
    label_->set_key(std::move(key), std::move(args));
}

void UiButton::disable(bool disabled) {
    set_disabled(disabled);
    // The text fades with the board, so a disabled button reads as such on any ground.
    label_->set_opacity(disabled ? DISABLED_TEXT_OPACITY : 1.0f);
}

const frames::Frame& UiButton::board() const {
    if (is_toggled()) return frames::BUTTON_ACTIVE;
    // Held by the pointer or by accept: the board sinks until it is let go.
    if (is_held()) return frames::BUTTON_PRESSED;
    return frames::BUTTON;
}

float UiButton::decoration_scale() const {
    float w = size().x;
    return w > 0 && w < DECORATION_WIDTH ? w / DECORATION_WIDTH : 1.0f;
}

Vec2 UiButton::content_minimum_size() const {
    // An icon button is as small as its layout makes it; a text keeps room around itself.
    if (label_->text().empty()) return {};
    Vec2 text = label_->minimum_size();
    return {text.x + 2 * TEXT_INSET, std::max(text.y + 20, 64.0f)};
}

void UiButton::on_focus_enter() {
    sync_ring();
}

void UiButton::on_focus_exit() {
    Button::on_focus_exit();
    sync_ring();
}

void UiButton::sync_ring() {
    ring_visible_ = has_focus();
    // Only a focused ring is animated: it follows the common clock every frame.
    set_process(ring_visible_);
    if (ring_visible_)
        if (Logic* logic = ui_context().logic) ring_time_ = logic->clock().focus_rotation();
}

void UiButton::process(double /*delta*/) {
    if (Logic* logic = ui_context().logic) ring_time_ = logic->clock().focus_rotation();
}

namespace {
// The decoration rectangle: the whole button, shrunk about its centre for narrow buttons.
Rect scaled(const Rect& r, float s) {
    Vec2 c = r.center();
    return {c.x - r.w * s / 2, c.y - r.h * s / 2, r.w * s, r.h * s};
}
}  // namespace

void UiButton::draw(DrawList& list) {
    const float s = decoration_scale();
    const Rect box = scaled(local_rect(), s);
    if (shows_highlight()) {
        const float alpha = highlight_opacity();
        if (!frames::draw(list, board(), box, Color::white().with_alpha(alpha), s)) {
            Color fill = is_toggled() ? palette::primary : palette::plank;
            if (is_held()) fill = palette::paper_dark;
            list.rect(box, fill.with_alpha(alpha));
            list.rect_outline(box, palette::brown.with_alpha(0.6f * alpha), 2 * s);
        }
    }
    draw_ring(list, box, s);
}

void UiButton::draw_ring(DrawList& list, const Rect& box, float s) const {
    if (!ring_visible_) return;
    const Rect ring = box.grow(RING_GAP * s);
    frames::draw_focus_ring(list, ring, s);
    // A bright mark runs along the ring's amber band, one lap every two seconds, the same on every
    // button.
    const Rect band = ring.grow(-3.5f * s);
    const float perimeter = 2 * (band.w + band.h);
    float at = static_cast<float>(std::fmod(ring_time_ * 0.5, 1.0)) * perimeter;
    const float mark = 28 * s, t = 4 * s;
    Rect m;
    if (at < band.w) {
        m = {band.x + at, band.y, std::min(mark, band.w - at), t};
    } else if ((at -= band.w) < band.h) {
        m = {band.x + band.w - t, band.y + at, t, std::min(mark, band.h - at)};
    } else if ((at -= band.h) < band.w) {
        m = {band.x + band.w - at - std::min(mark, band.w - at), band.y + band.h - t, std::min(mark, band.w - at),
             t};
    } else {
        at -= band.w;
        m = {band.x, band.y + band.h - at - std::min(mark, band.h - at), t, std::min(mark, band.h - at)};
    }
    list.rect(m, palette::focus_mark);
}

void UiButtonToggle::set_available(bool available) {
    available_ = available;
    set_opacity(available ? 1.0f : 0.3f);
}

}  // namespace hx::game
