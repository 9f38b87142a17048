#include "game/bars/bar_widgets.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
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
    Rect r = local_rect();
    // The track reads on the bar's own brown: a darker groove.
    list.rect(r, Color{0, 0, 0, 0.35f});
    list.rect({r.x + 2, r.y + 2, (r.w - 4) * static_cast<float>(value_), r.h - 4}, fill_);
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
    for (double& f : flash_) f = std::max(0.0, f - delta * 2);
}

void YearDial::draw(engine::DrawList& list) {
    Rect r = local_rect();
    list.rect(r, palette::brown.with_alpha(0.6f));
    // Summer and winter halves, then the year so far.
    list.rect({r.x + 2, r.y + 2, (r.w - 4) / 2, r.h - 4}, Color::rgba8(0x6c, 0x8a, 0x4a, 120));
    list.rect({r.x + 2 + (r.w - 4) / 2, r.y + 2, (r.w - 4) / 2, r.h - 4},
              Color::rgba8(0xb8, 0xc8, 0xd8, 120));
    list.rect({r.x + 2, r.y + 2, (r.w - 4) * static_cast<float>(value_ / 12), r.h - 4}, palette::primary);
    for (int i = 0; i < 4; ++i) {
        float x = r.x + 2 + (r.w - 4) * static_cast<float>(HARVEST_MOONS[i]) / 12;
        float grow = 3 * static_cast<float>(flash_[i]);
        list.rect({x - 4 - grow, r.y - 4 - grow, 8 + 2 * grow, r.h + 8 + 2 * grow}, palette::heart);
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
    return {m.x + 16, m.y + 8};
}

void TooltipAnchor::layout_children() {
    engine::Button::layout_children();
    if (content_ != nullptr && content_ != label_) fit_child(content_, {8, 4, size().x - 16, size().y - 8});
}

void TooltipAnchor::on_mouse_enter() {
    engine::Button::on_mouse_enter();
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
    tween->property<Vec2>([control](Vec2 s) { control->set_scale(s); }, {1.3f, 1.3f}, {1, 1}, 0.3)
        .trans(engine::Trans::BACK)
        .ease(engine::Ease::OUT);
}

}  // namespace hx::game
