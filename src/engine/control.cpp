/*
 * Derives a control's rectangle from anchors (fractions of the parent's size) plus offsets in
 * pixels, and handles its transforms, visibility and focus. Moving or resizing a control rewrites
 * its offsets and then runs apply_anchors(), so the placement survives a later layout. Every new
 * rectangle ends in set_rect_internal(), which announces size changes. Focus and hover are not
 * stored here but asked of the scene tree.
 */
#include "engine/control.h"

#include "engine/draw_list.h"

namespace hx::engine {

Control::Control() = default;
Control::~Control() = default;

namespace {
struct Preset {
    float l, t, r, b;
};
Preset preset_anchors(AnchorPreset p) {
    switch (p) {
        case AnchorPreset::TOP_LEFT:
            return {0, 0, 0, 0};
        case AnchorPreset::TOP_RIGHT:
            return {1, 0, 1, 0};
        case AnchorPreset::BOTTOM_LEFT:
            return {0, 1, 0, 1};
        case AnchorPreset::BOTTOM_RIGHT:
            return {1, 1, 1, 1};
        case AnchorPreset::CENTER:
            return {0.5f, 0.5f, 0.5f, 0.5f};
        case AnchorPreset::CENTER_TOP:
            return {0.5f, 0, 0.5f, 0};
        case AnchorPreset::CENTER_BOTTOM:
            return {0.5f, 1, 0.5f, 1};
        case AnchorPreset::CENTER_LEFT:
            return {0, 0.5f, 0, 0.5f};
        case AnchorPreset::CENTER_RIGHT:
            return {1, 0.5f, 1, 0.5f};
        case AnchorPreset::FULL_RECT:
            return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}
}  // namespace

Vec2 Control::parent_size() const {
    // Nodes that are not controls are passed over, so the nearest control above sets the size;
    // with none, the whole canvas does.
    for (Node* n = parent(); n; n = n->parent())
        if (auto* c = dynamic_cast<Control*>(n)) return c->size();
    return tree() ? tree()->canvas_size() : SceneTree::DEFAULT_CANVAS;
}

// Only stored, as in set_offsets(): the rectangle keeps its old value until apply_anchors() next
// runs.
void Control::set_anchors(float l, float t, float r, float b) {
    anchors_ = {l, t, r, b};
}
void Control::set_offsets(float l, float t, float r, float b) {
    offsets_ = {l, t, r, b};
}

void Control::set_anchors_preset(AnchorPreset preset, float margin) {
    Preset a = preset_anchors(preset);
    Vec2 ps = parent_size();
    Vec2 sz = size();
    anchors_ = {a.l, a.t, a.r, a.b};
    if (preset == AnchorPreset::FULL_RECT) {
        offsets_ = {margin, margin, -margin, -margin};
    } else {
        // Keep the size; sit `margin` inside the anchored edges, centred where the anchors are central.
        auto place = [&](float anchor, float length, float& lo, float& hi) {
            if (anchor == 0.5f) {
                // The margin has no effect on a centred axis.
                lo = -length / 2;
            } else if (anchor == 0) {
                lo = margin;
            } else {
                // With a parent 1920 wide, a width of 200 and a margin of 10, the offsets become
                // -210 and -10, so the control spans 1710 to 1910.
                lo = -length - margin;
            }
            hi = lo + length;
        };
        place(a.l, sz.x, offsets_[0], offsets_[2]);
        place(a.t, sz.y, offsets_[1], offsets_[3]);
    }
    apply_anchors(ps);
}

// Solves edge = anchor * parent size + offset for the offsets, keeping the current size. Anchored
// to the right of a 1920-wide parent, x = 1700 with width 200 gives offsets -220 and -20, so the
// control follows that edge when the parent is resized.
void Control::set_position(Vec2 p) {
    Vec2 ps = parent_size();
    float w = rect_.w, h = rect_.h;
    offsets_[0] = p.x - anchors_[0] * ps.x;
    offsets_[1] = p.y - anchors_[1] * ps.y;
    offsets_[2] = p.x + w - anchors_[2] * ps.x;
    offsets_[3] = p.y + h - anchors_[3] * ps.y;
    apply_anchors(ps);
}

void Control::set_size(Vec2 s) {
    Vec2 ps = parent_size();
    offsets_[2] = rect_.x + s.x - anchors_[2] * ps.x;
    offsets_[3] = rect_.y + s.y - anchors_[3] * ps.y;
    apply_anchors(ps);
}

void Control::set_rect(const Rect& r) {
    Vec2 ps = parent_size();
    offsets_ = {r.x - anchors_[0] * ps.x, r.y - anchors_[1] * ps.y, r.x + r.w - anchors_[2] * ps.x,
                r.y + r.h - anchors_[3] * ps.y};
    apply_anchors(ps);
}

// Turns anchors and offsets into a rectangle for a parent of size ps. Offsets are left as they are
// even when the minimum size enlarges the result, so the control shrinks back once its minimum
// does.
void Control::apply_anchors(Vec2 ps) {
    Rect r{anchors_[0] * ps.x + offsets_[0], anchors_[1] * ps.y + offsets_[1], 0, 0};
    r.w = anchors_[2] * ps.x + offsets_[2] - r.x;
    r.h = anchors_[3] * ps.y + offsets_[3] - r.y;
    // Never smaller than the minimum: it grows right and down (centred anchors grow both ways).
    Vec2 min = minimum_size();
    if (r.w < min.x) {
        // Half of the growth goes to the left: a width of 100 raised to 160 moves x by -30 and the
        // centre stays put.
        if (anchors_[0] == 0.5f && anchors_[2] == 0.5f) r.x -= (min.x - r.w) / 2;
        r.w = min.x;
    }
    if (r.h < min.y) {
        if (anchors_[1] == 0.5f && anchors_[3] == 0.5f) r.y -= (min.y - r.h) / 2;
        r.h = min.y;
    }
    set_rect_internal(r);
}

void Control::set_rect_internal(const Rect& r) {
    // Compared before rect_ is overwritten and emitted after, so handlers of resized already read
    // the new size. A mere move emits nothing.
    bool size_changed = r.w != rect_.w || r.h != rect_.h;
    rect_ = r;
    if (size_changed) resized.emit();
}

void Control::fit_child(Control* child, const Rect& r) {
    // Places a direct child without regard to its anchors or minimum size; the caller has to allow
    // for the minimum. Its offsets stay unchanged, so a later apply_anchors() on the child would
    // undo this placement.
    if (child && child->parent() == this) child->set_rect_internal(r);
}

void Control::layout_children() {
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i))) c->apply_anchors(size());
}

Vec2 Control::minimum_size() const {
    Vec2 content = content_minimum_size();
    return {std::max(custom_minimum_size_.x, content.x), std::max(custom_minimum_size_.y, content.y)};
}

// Runs apply_anchors() backwards: how large this control must be for its stretched children to
// reach their minimums. A child spanning the full width with offsets 10 and -10 and a minimum of
// 100 needs (100 + 20) / 1 = 120; one spanning half the width with zero offsets needs 200.
Vec2 Control::stretched_children_minimum() const {
    Vec2 need;
    for (std::size_t i = 0; i < child_count(); ++i) {
        const auto* c = dynamic_cast<const Control*>(child(i));
        if (c == nullptr || !c->is_visible() || c->is_queued_for_deletion()) continue;
        const Vec2 min = c->minimum_size();
        const float share_x = c->anchors_[2] - c->anchors_[0], share_y = c->anchors_[3] - c->anchors_[1];
        // A child with equal anchors does not grow with the parent, so it adds no demand, and the
        // test also avoids dividing by zero.
        if (share_x > 0) need.x = std::max(need.x, (min.x - (c->offsets_[2] - c->offsets_[0])) / share_x);
        if (share_y > 0) need.y = std::max(need.y, (min.y - (c->offsets_[3] - c->offsets_[1])) / share_y);
    }
    return need;
}

// Scaling leaves the pivot where it was: at x = 100 with pivot 50 and scale 2 the offset is 50,
// and local 50 still lands on 150.
Transform2D Control::local_transform() const {
    // translate(position) * translate(pivot) * scale * translate(-pivot)
    Vec2 off{rect_.x + pivot_.x - pivot_.x * scale_.x, rect_.y + pivot_.y - pivot_.y * scale_.y};
    return {scale_, off};
}

Transform2D Control::global_transform() const {
    Transform2D xf = local_transform();
    const Control* below = this;
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* c = dynamic_cast<Control*>(n)) {
            // Going up, a point first passes the ancestor's child_transform(), such as a camera's,
            // and then the ancestor's own placement. Swapping the two would apply the camera
            // outside the control that owns it.
            xf = c->local_transform() * (c->child_transform() * xf);
            below = c;
        }
    }
    (void)below;
    return xf;
}

Rect Control::global_rect() const {
    return global_transform().apply(local_rect());
}

Vec2 Control::to_local(Vec2 canvas_point) const {
    return global_transform().inverse_apply(canvas_point);
}

void Control::set_visible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Hiding a control also takes the focus from anything beneath it, and does so before the
    // signal, so handlers see the focus already cleared.
    if (!visible && tree()) {
        Control* f = tree()->focus_owner();
        if (f && (f == this || is_ancestor_of(f))) tree()->set_focus(nullptr);
    }
    visibility_changed.emit();
}

bool Control::is_visible_in_tree() const {
    // A control outside a tree counts as not visible, whatever its own flag says.
    if (!is_inside_tree()) return false;
    for (const Node* n = this; n; n = n->parent()) {
        auto* c = dynamic_cast<const Control*>(n);
        if (c && !c->visible_) return false;
    }
    return true;
}

void Control::set_disabled(bool disabled) {
    if (disabled_ == disabled) return;
    disabled_ = disabled;
    // Called after the flag is stored and only on a real change, so overrides can read the new
    // state.
    on_disabled_changed();
}

void Control::set_focus_mode(FocusMode mode) {
    focus_mode_ = mode;
    if (mode == FocusMode::NONE && has_focus()) release_focus();
}

bool Control::has_focus() const {
    return tree() && tree()->focus_owner() == this;
}

bool Control::can_take_focus(bool keyboard) const {
    if (focus_mode_ == FocusMode::NONE || is_queued_for_deletion()) return false;
    // Keyboard focus is stricter: it needs FocusMode::ALL and an enabled control, while otherwise
    // a disabled control still qualifies.
    if (keyboard && (focus_mode_ != FocusMode::ALL || disabled_)) return false;
    return is_visible_in_tree();
}

bool Control::grab_focus() {
    // The visibility test also requires being inside a tree, which the call on tree() below relies
    // on.
    if (focus_mode_ == FocusMode::NONE || !is_visible_in_tree() || is_queued_for_deletion()) return false;
    tree()->set_focus(this);
    return true;
}

void Control::release_focus() {
    if (has_focus()) tree()->set_focus(nullptr);
}

bool Control::is_hovered() const {
    return tree() && tree()->hovered() == this;
}

void Control::call_draw(DrawList& list) {
    // The control's own drawing goes into the list first, and the callback adds to it afterwards.
    draw(list);
    if (draw_callback_) draw_callback_(list, *this);
}

void Control::on_exit_tree() {}

}  // namespace hx::engine
