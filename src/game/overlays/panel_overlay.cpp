#include "game/overlays/panel_overlay.h"

#include "engine/draw_list.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::InputEvent;
using engine::Vec2;

TrLabel* add_text(engine::Control* parent, const std::string& key, int size, TextArgs args) {
    auto* label = parent->make_child<TrLabel>(key, std::move(args));
    label->set_font_size(size);
    label->set_color(palette::brown);
    label->set_autowrap(true);
    label->set_mouse_filter(engine::MouseFilter::IGNORE);
    return label;
}

PanelOverlay::PanelOverlay(ScreenRouter& router, std::string key, Json params, std::string heading_key,
                           Vec2 page_size)
    : OverlayView(router, std::move(key), std::move(params)), page_size_(page_size) {
    set_mouse_filter(engine::MouseFilter::STOP);
    set_process_unhandled_input(true);
    page_ = make_child<engine::Panel>();
    page_->set_color(palette::paper);
    page_->set_mouse_filter(engine::MouseFilter::STOP);
    auto* margin = page_->make_child<engine::MarginContainer>();
    margin->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    margin->set_margins(48, 36, 48, 36);
    auto* column = margin->make_child<engine::VBoxContainer>();
    column->set_separation(20);
    heading_ = column->make_child<TrLabel>(std::move(heading_key));
    heading_->set_font_size(48);
    heading_->set_bold(true);
    heading_->set_color(palette::heart);
    heading_->set_align(engine::text::Align::CENTER);
    body_ = column->make_child<engine::VBoxContainer>();
    body_->set_separation(14);
    body_->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    footer_ = column->make_child<engine::HBoxContainer>();
    footer_->set_alignment(engine::BoxAlign::CENTER);
    footer_->set_separation(24);
    back_ = footer_->make_child<UiButton>("T_UI_BACK");
    back_->set_custom_minimum_size({260, 72});
    back_->set_name("back");
    // The key or button that goes back, at the button's right end.
    back_input_ = back_->make_child<InputIcon>("ui_cancel");
    back_input_->set_name("back_input");
    back_input_->set_anchors(1, 0.5f, 1, 0.5f);
    back_input_->set_offsets(-76, -17, -8, 17);
    back_->pressed.connect([this] { back_action(); }).release();
}

float PanelOverlay::page_top(float canvas_height) const {
    return (canvas_height - page_size_.y) / 2;
}

void PanelOverlay::layout_children() {
    OverlayView::layout_children();
    const Vec2 area = size();
    Vec2 need = page_->minimum_size();
    Vec2 s{std::max(page_size_.x, need.x), std::max(page_size_.y, need.y)};
    fit_child(page_, {(area.x - s.x) / 2, page_top(area.y), s.x, s.y});
}

void PanelOverlay::draw(engine::DrawList& list) {
    list.rect(local_rect(), palette::backdrop.with_alpha(palette::backdrop.a * backdrop_share()));
}

void PanelOverlay::opened() {
    OverlayView::opened();
    back_->grab_focus();
}

void PanelOverlay::gui_input(InputEvent& event) {
    // The backdrop takes what lands on it; the page is a control of its own.
    if (!event.is_pointer()) return;
    event.accept();
    if (event.type == engine::InputType::MOUSE_BUTTON && event.button == engine::MOUSE_BUTTON_LEFT &&
        !event.pressed && !animating() && !closing())
        backdrop_released();
}

void PanelOverlay::unhandled_input(InputEvent& event) {
    if (event.is_action_pressed("ui_cancel") && !closing()) back_action();
    event.accept();
}

}  // namespace hx::game
