/*
 * Shows its first child control through a clipped view that can be scrolled. layout_children()
 * sizes that content and records content_size_, max_scroll() derives the range from it, and
 * set_scroll() clamps the offset to the range and reports changes. Input and focus changes move
 * the offset. The bar's rectangle is worked out afresh from this state for both drawing and hit
 * tests, so the two agree.
 */
#include "engine/widgets/scroll_container.h"

#include <algorithm>

#include "engine/draw_list.h"

namespace hx::engine {

ScrollContainer::ScrollContainer() {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::PASS);
}

Control* ScrollContainer::content() const {
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i))) return c;
    return nullptr;
}

Vec2 ScrollContainer::content_minimum_size() const {
    const Control* c = content();
    if (c == nullptr || !c->is_visible()) return {};
    const Vec2 min = c->minimum_size();
    // A scrolling axis asks for no room; a fixed one passes on the content's minimum.
    return {horizontal_ ? 0 : min.x, vertical_ ? 0 : min.y};
}

Vec2 ScrollContainer::max_scroll() const {
    return {horizontal_ ? std::max(0.0f, content_size_.x - size().x) : 0,
            vertical_ ? std::max(0.0f, content_size_.y - size().y) : 0};
}

void ScrollContainer::set_scroll(Vec2 offset) {
    Vec2 m = max_scroll();
    Vec2 s{std::clamp(offset.x, 0.0f, m.x), std::clamp(offset.y, 0.0f, m.y)};
    // Compares the clamped value, so pushing against an end of the range emits nothing.
    if (s == scroll_) return;
    scroll_ = s;
    scrolled.emit(scroll_);
}

void ScrollContainer::layout_children() {
    Control* c = content();
    if (!c) return;
    Vec2 min = c->minimum_size();
    // The content fills the view along an axis that does not scroll, and at least fills it otherwise.
    content_size_ = {horizontal_ ? std::max(min.x, size().x) : size().x,
                     vertical_ ? std::max(min.y, size().y) : size().y};
    fit_child(c, {0, 0, content_size_.x, content_size_.y});
    // Applies the offset again to pull it back into the new range: at 600 in a view of 200,
    // content shrinking from 800 to 500 brings it to 300.
    set_scroll(scroll_);
}

void ScrollContainer::ensure_visible(const Control* d) {
    if (!d || !is_ancestor_of(d)) return;
    // Both rectangles on the canvas; the difference is in our own pixels as long as no scale sits
    // between us and the descendant, which is how lists are built.
    Rect view = global_rect();
    Rect r = d->global_rect();
    Vec2 s = scroll_;
    // Going down, the smaller distance wins, so an item taller than the view does not lose its
    // top: with a view from 0 to 100, an item from 50 to 250 moves it by 50, not 150.
    if (r.y < view.y)
        s.y -= view.y - r.y;
    else if (r.y + r.h > view.y + view.h)
        s.y += std::min(r.y - view.y, r.y + r.h - (view.y + view.h));
    if (r.x < view.x)
        s.x -= view.x - r.x;
    else if (r.x + r.w > view.x + view.w)
        s.x += std::min(r.x - view.x, r.x + r.w - (view.x + view.w));
    set_scroll(s);
}

void ScrollContainer::on_enter_tree() {
    focus_watch_ = tree()->focus_changed.connect([this](Control* c) {
        if (c && is_ancestor_of(c)) ensure_visible(c);
    });
}

void ScrollContainer::on_exit_tree() {
    // The connected lambda holds this container's pointer, so the connection ends with the stay in
    // the tree.
    focus_watch_.disconnect();
}

Rect ScrollContainer::vertical_bar() const {
    Vec2 m = max_scroll();
    if (m.y <= 0 || content_size_.y <= 0) return {};
    // The bar's share of the view equals the view's share of the content, with a floor of 24: a
    // view of 200 on 800 gives height 50, and offset 300 of 600 puts it at y 75.
    float h = std::max(24.0f, size().y * size().y / content_size_.y);
    float y = (size().y - h) * (scroll_.y / m.y);
    return {size().x - bar_width_, y, bar_width_, h};
}

void ScrollContainer::gui_input(InputEvent& e) {
    if (e.type == InputType::MOUSE_BUTTON && e.pressed) {
        float step = wheel_step_ * e.factor;
        switch (e.button) {
            case MOUSE_BUTTON_WHEEL_UP:
                // With nothing to scroll the event stays unaccepted; at an end of the range it is
                // still accepted.
                if (vertical_ && max_scroll().y > 0) {
                    scroll_by({0, -step});
                    e.accept();
                }
                return;
            case MOUSE_BUTTON_WHEEL_DOWN:
                if (vertical_ && max_scroll().y > 0) {
                    scroll_by({0, step});
                    e.accept();
                }
                return;
            case MOUSE_BUTTON_WHEEL_LEFT:
                if (horizontal_ && max_scroll().x > 0) {
                    scroll_by({-step, 0});
                    e.accept();
                }
                return;
            case MOUSE_BUTTON_WHEEL_RIGHT:
                if (horizontal_ && max_scroll().x > 0) {
                    scroll_by({step, 0});
                    e.accept();
                }
                return;
            default:
                break;
        }
    }
    Vec2 local = to_local(e.position);
    if (e.type == InputType::PAN_GESTURE) {
        scroll_by(e.relative);
        e.accept();
        return;
    }
    if (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) {
        if (e.pressed && vertical_bar().grow(4).contains(local)) {
            dragging_bar_ = true;
            e.accept();
        } else if (!e.pressed && dragging_bar_) {
            dragging_bar_ = false;
            e.accept();
        }
        return;
    }
    if (e.type == InputType::MOUSE_MOTION && dragging_bar_) {
        Rect bar = vertical_bar();
        float track = size().y - bar.h;
        // Scales pointer travel to content travel: with a track of 150 and a range of 600, one
        // pixel scrolls by 4. A bar as long as the view leaves no track to divide by.
        if (track > 0) scroll_by({0, e.relative.y * max_scroll().y / track});
        e.accept();
        return;
    }
    if (e.type == InputType::TOUCH && e.index == 0) {
        dragging_content_ = e.pressed;
        e.accept();
        return;
    }
    if (e.type == InputType::DRAG && e.index == 0 && dragging_content_) {
        // Negated so that the content follows the finger: dragging up by 10 raises the offset by
        // 10.
        scroll_by(-e.relative);
        e.accept();
    }
}

void ScrollContainer::draw(DrawList& list) {
    Rect bar = vertical_bar();
    if (bar.empty()) return;
    // A custom painter gets the full-height track as well as the bar; the fallback paints the bar
    // alone.
    if (bar_painter_)
        bar_painter_(list, {bar.x, 0, bar.w, size().y}, bar);
    else
        list.rect(bar, bar_color_);
}

}  // namespace hx::engine
