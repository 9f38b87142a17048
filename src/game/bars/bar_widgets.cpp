/*
 * Draws two gauges that ignore the pointer and a button that opens a tooltip. The gauges store
 * what set_value gives them and paint it on the next draw; the dial also counts its harvest
 * flashes down in process. An anchor takes its size from one content, its own label or a control
 * made in it, and shows a tooltip only once it has a host.
 */
#include "game/bars/bar_widgets.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Color;
using engine::Rect;
using engine::Vec2;

ProgressBar::ProgressBar() : fill_(palette::primary) {
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_custom_minimum_size({140, 16});
    set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
}

void ProgressBar::set_value(double value) {
    value_ = std::clamp(value, 0.0, 1.0);
}

void ProgressBar::draw(engine::DrawList& list) {
    frames::draw_groove(list, local_rect(), value_, fill_);
}

YearDial::YearDial() {
    set_name("year_dial");
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_custom_minimum_size({240, 22});
    set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    set_process(true);
}

void YearDial::pop_harvest(int moon) {
    for (int i = 0; i < 4; ++i)
        if (HARVEST_MOONS[i] == moon) flash_[i] = 1;
}

void YearDial::process(double delta) {
    // A flash loses 2 a second, so a mark set to 1 is at rest again after half a second; the floor
    // of 0 keeps the peg from shrinking below its normal size.
    for (double& f : flash_) f = std::max(0.0, f - delta * 2);
}

void YearDial::draw(engine::DrawList& list) {
    const Rect r = local_rect();
    // Summer and winter halves in the groove, then the year so far over them.
    frames::draw_groove(list, r, 0, palette::primary);
    const Rect in = frames::groove_inside(r);
    frames::draw_level(list, {in.x, in.y, in.w / 2, in.h}, palette::dial_summer);
    frames::draw_level(list, {in.x + in.w / 2, in.y, in.w / 2, in.h}, palette::dial_winter);
    // The dial stores its value unchecked, so the share is held inside the groove here: 3 moons
    // fill a quarter.
    frames::draw_level(list, {in.x, in.y, in.w * static_cast<float>(std::clamp(value_ / 12, 0.0, 1.0)), in.h},
                       palette::primary);
    // Each harvest a red peg standing across the groove, swelling as it pays.
    for (int i = 0; i < 4; ++i) {
        float x = in.x + in.w * static_cast<float>(HARVEST_MOONS[i]) / 12;
        float grow = 3 * static_cast<float>(flash_[i]);
        // At rest the peg is 10 wide and stands out 5 above and below; a flash of 1 adds 3 on each
        // side, making it 16 wide.
        frames::draw_plate(list, {x - 5 - grow, r.y - 5 - grow, 10 + 2 * grow, r.h + 10 + 2 * grow},
                           palette::heart, 0.4f);
    }
}

TooltipAnchor::TooltipAnchor(bool with_label) {
    set_focus_mode(engine::FocusMode::ALL);
    if (!with_label) return;
    label_ = make_child<engine::Label>();
    label_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    label_->set_align(engine::text::Align::CENTER);
    label_->set_vertical_align(engine::VerticalAlign::CENTER);
    label_->set_font_size(34);
    label_->set_bold(true);
    label_->set_color(palette::text_light);
    label_->set_mouse_filter(engine::MouseFilter::IGNORE);
    label_->minimum_size_changed.connect([this] { update_minimum_size(); }).release();
    content_ = label_;
}

Vec2 TooltipAnchor::content_minimum_size() const {
    Vec2 m = content_ ? content_->minimum_size() : Vec2{};
    // These are the margins layout_children takes off again, 8 left and right and 4 above and
    // below, so change both together.
    return {m.x + 16, m.y + 8};
}

void TooltipAnchor::layout_children() {
    engine::Button::layout_children();
    // The label follows its full-rect anchors; other content has to be placed here.
    if (content_ != nullptr && content_ != label_) fit_child(content_, {8, 4, size().x - 16, size().y - 8});
}

void TooltipAnchor::on_mouse_enter() {
    engine::Button::on_mouse_enter();
    // Pointer and focus can reach the same anchor, so the second to arrive leaves an open tooltip
    // alone.
    if (host_ && !host_->tooltip_shown()) host_->show_tooltip();
}
void TooltipAnchor::on_focus_enter() {
    if (host_ && !host_->tooltip_shown()) host_->show_tooltip();
}
void TooltipAnchor::on_focus_exit() {
    engine::Button::on_focus_exit();
    if (host_) host_->hide_tooltip();
}

void TooltipAnchor::draw(engine::DrawList& list) {
    if (has_focus()) list.rect_outline(local_rect(), palette::primary, 3);
}

void pop_scale(engine::Control* control) {
    if (control == nullptr || control->tree() == nullptr) return;
    control->set_pivot({control->size().x / 2, control->size().y / 2});
    auto tween = control->tree()->create_tween(control);
    // From 1.3 back to 1 in 0.3 seconds, about the centre set above; BACK with OUT overshoots, so
    // the control dips a little below 1 before it settles.
    tween->property<Vec2>([control](Vec2 s) { control->set_scale(s); }, {1.3f, 1.3f}, {1, 1}, 0.3)
        .trans(engine::Trans::BACK)
        .ease(engine::Ease::OUT);
}

}  // namespace hx::game
