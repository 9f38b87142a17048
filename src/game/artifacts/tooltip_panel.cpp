/*
 * Shows, places and closes one tooltip panel. shown_ is the state the rest hangs on: while it is
 * set, each layout pass places the panel beside its owner again, and pointer events are checked
 * for a reason to close. Placement is worked out on the canvas by a static function and then
 * converted into the parent's frame.
 */
#include "game/artifacts/tooltip_panel.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

TooltipPanel::TooltipPanel() {
    set_mouse_filter(engine::MouseFilter::STOP);
    // Only the width is fixed; the height comes from the content.
    set_custom_minimum_size({WIDTH, 0});
    set_margins(22, 16, 22, 16);
    content_ = make_child<engine::VBoxContainer>();
    content_->set_separation(8);
    content_->set_mouse_filter(engine::MouseFilter::IGNORE);
    animations_ = make_child<engine::AnimationPlayer>();
    engine::Animation show(SHOW_SECONDS);
    show.track<float>([this](float a) { set_opacity(a); },
                      {{0, 0.0f, engine::Trans::SINE, engine::Ease::OUT}, {SHOW_SECONDS, 1.0f}});
    show.track<engine::Vec2>(
        [this](engine::Vec2 s) { set_scale(s); },
        {{0, {0.96f, 0.96f}, engine::Trans::SINE, engine::Ease::OUT}, {SHOW_SECONDS, {1, 1}}});
    animations_->add_animation("show", std::move(show));
    set_process_input(true);
    // Over the other icons and buttons of its page, and as opaque as the page, whatever its owner's
    // fade (an unavailable building is drawn at a third).
    set_top_level(true);
    hide();
}

engine::Rect TooltipPanel::placement(const engine::Rect& owner, engine::Vec2 size, engine::Vec2 window,
                                     Side side) {
    // For a 460 wide panel in a 1280 wide window, a wanted x of -130 becomes 8 and one of 1000
    // becomes 812.
    auto fit = [](float at, float extent, float room) {
        // Kept inside by the margin; a panel wider than the window starts at the margin.
        return std::max(MARGIN, std::min(at, room - MARGIN - extent));
    };
    engine::Rect r{0, 0, size.x, size.y};
    if (side == Side::BELOW) {
        r.x = fit(owner.center().x - size.x / 2, size.x, window.x);
        // With an owner at y 600, 50 high, a panel 200 high and a window of 720, below is 658 and
        // would end at 858, past 712, so the panel goes above at 392. If above is under the margin
        // as well, the panel stays below and is pushed back inside, even over its owner.
        const float below = owner.y + owner.h + GAP, above = owner.y - GAP - size.y;
        if (below + size.y <= window.y - MARGIN || above < MARGIN)
            r.y = fit(below, size.y, window.y);
        else
            r.y = above;
    } else {
        r.y = fit(owner.y, size.y, window.y);
        const float right = owner.x + owner.w + GAP, left = owner.x - GAP - size.x;
        if (right + size.x <= window.x - MARGIN || left < MARGIN)
            r.x = fit(right, size.x, window.x);
        else
            r.x = left;
    }
    return r;
}

void TooltipPanel::place_beside_owner() {
    engine::Control* o = owner_.get();
    engine::SceneTree* t = tree();
    auto* parent = dynamic_cast<engine::Control*>(this->parent());
    if (o == nullptr || t == nullptr || parent == nullptr) return;
    const engine::Vec2 size = minimum_size();
    const engine::Rect at = placement(o->global_rect(), size, t->canvas_size(), side_);
    // Into the parent's frame, through whatever scale the parent is drawn at.
    const engine::Transform2D xf = parent->global_transform() * parent->child_transform();
    const engine::Vec2 local = xf.inverse_apply(at.position());
    // The size is divided by the scale so that the panel keeps its canvas size: under a scale of
    // 2, a width of 460 is set as 230. A scale of zero counts as 1 to avoid dividing by it.
    const float sx = xf.scale.x != 0 ? xf.scale.x : 1, sy = xf.scale.y != 0 ? xf.scale.y : 1;
    set_anchors(0, 0, 0, 0);
    set_rect({local.x, local.y, size.x / sx, size.y / sy});
}

void TooltipPanel::show_tooltip() {
    // Set before show(), so that a layout pass from then on places the panel.
    shown_ = true;
    show();
    animations_->play("show");
}

void TooltipPanel::hide_tooltip() {
    shown_ = false;
    animations_->stop();
    // Hiding can cut the animation short, so opacity and scale are put back to their end values.
    set_opacity(1);
    set_scale({1, 1});
    hide();
}

void TooltipPanel::input(engine::InputEvent& event) {
    // A pointer anywhere else closes it; the event goes on to whatever it was meant for.
    if (!shown_ || !event.is_pointer()) return;
    engine::Vec2 p = event.position;
    if (global_rect().contains(p)) return;
    if (engine::Control* o = owner_.get(); o && o->global_rect().contains(p)) return;
    hide_tooltip();
}

void TooltipPanel::draw(engine::DrawList& list) {
    if (frames::draw(list, frames::TOOLTIP, local_rect())) return;
    list.rect(local_rect(), palette::cloth_light);
    list.rect_outline(local_rect(), palette::brown.with_alpha(0.6f), 2);
}

void TooltipPanel::layout_children() {
    // Placement sets the panel's size, so it comes before the base class lays the rows out within
    // it.
    if (shown_) place_beside_owner();
    engine::MarginContainer::layout_children();
    // The pivot is the middle of the top edge, so the show animation grows the panel downwards and
    // evenly to both sides. It depends on the width and is set again at each layout.
    set_pivot({size().x / 2, 0});
}

}  // namespace hx::game
