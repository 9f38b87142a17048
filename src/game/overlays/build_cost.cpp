/*
 * Shows a cost as two number-and-icon pairs in one row. The owner pushes values in through the
 * setters, which keep each number for the getters and write it to its label. The record of the
 * running game is read at one point, when a new heart cost arrives.
 */
#include "game/overlays/build_cost.h"

#include <string>

#include "core/data.h"
#include "core/text/numbers.h"
#include "engine/text/text_system.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {
engine::Label* number_with_icon(engine::Control* parent, const char* icon_path) {
    auto* part = parent->make_child<engine::HBoxContainer>();
    part->set_separation(6);
    part->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* label = part->make_child<engine::Label>("0");
    label->set_font_size(34);
    label->set_bold(true);
    label->set_color(palette::brown);
    label->set_vertical_align(engine::VerticalAlign::CENTER);
    label->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* icon = part->make_child<engine::TextureRect>();
    icon->set_texture(engine::text::text_system().image(icon_path));
    icon->set_custom_minimum_size({36, 36});
    icon->set_expand(true);
    icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    icon->set_mouse_filter(engine::MouseFilter::IGNORE);
    return label;
}
}  // namespace

CostWidget::CostWidget(const Data& data) : data_(data) {
    set_name("cost");
    set_separation(28);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
    heart_ = number_with_icon(this, HEART_ICON);
    moons_ = number_with_icon(this, MOONS_ICON);
    // The helper hands back the label; its parent is the box holding number and icon, so hiding
    // that box takes both away.
    moons_part_ = dynamic_cast<engine::Control*>(moons_->parent());
}

void CostWidget::set_currency(int heart) {
    currency_ = heart;
    heart_->set_text(number_text(heart));
    const GameRecord* game = data_.game();
    // The comparison is strict: with 50 on hand a cost of 50 stays opaque and 51 fades. The check
    // runs on this call, so heart gained later shows at the next one. Without a game nothing
    // fades.
    set_opacity(game != nullptr && heart > game->currency ? 0.5f : 1.0f);
}

void CostWidget::set_time(int moons) {
    time_ = moons;
    moons_->set_text(number_text(moons));
}

void CostWidget::set_moons_shown(bool shown) {
    moons_part_->set_visible(shown);
}
bool CostWidget::moons_shown() const {
    return moons_part_->is_visible();
}

}  // namespace hx::game
