#include "game/overlays/panel_overlay.h"

#include "engine/draw_list.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Control;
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
    page_ = make_child<frames::FramedPanel>();
    page_->set_mouse_filter(engine::MouseFilter::STOP);
    auto* margin = page_->make_child<engine::MarginContainer>();
    margin->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    // Clear of the frame's wood and its painted border, the same all round.
    margin->set_margins(PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN);
    auto* column = margin->make_child<engine::VBoxContainer>();
    column->set_separation(20);
    heading_ = column->make_child<TrLabel>(std::move(heading_key));
    heading_->set_font_size(48);
    heading_->set_bold(true);
    heading_->set_color(palette::heart);
    heading_->set_align(engine::text::Align::CENTER);
    body_scroll_ = column->make_child<engine::ScrollContainer>();
    body_scroll_->set_name("body_scroll");
    body_scroll_->set_bar_painter(frames::scroll_groove());
    body_scroll_->set_bar_width(frames::SCROLL_GROOVE_WIDTH);
    body_scroll_->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    // Room inside the scrolled area for the focus rings at its edges and for its bar on the right.
    auto* inset = body_scroll_->make_child<engine::MarginContainer>();
    inset->set_margins(10, 10, 22, 10);
    body_ = inset->make_child<engine::VBoxContainer>();
    body_->set_separation(14);
    // A body shorter than its page stands in the middle between the heading and the actions, not
    // under the heading with the spare room all below it.
    body_->set_alignment(engine::BoxAlign::CENTER);
    footer_ = column->make_child<engine::HBoxContainer>();
    footer_->set_alignment(engine::BoxAlign::CENTER);
    footer_->set_separation(24);
    back_ = footer_->make_child<UiButton>("T_UI_BACK");
    back_->set_custom_minimum_size({260, 72});
    back_->set_name("back");
    set_back_key("ui_cancel");
    back_->pressed.connect([this] { back_action(); }).release();
}

void PanelOverlay::set_back_key(const std::string& action) {
    if (back_input_ != nullptr) back_->remove_child(back_input_);
    // The key or button that operates the back button, at the button's right end.
    back_input_ = back_->make_child<InputIcon>(action);
    back_input_->set_name("back_input");
    back_input_->set_anchors(1, 0.5f, 1, 0.5f);
    back_input_->set_offsets(-76, -17, -8, 17);
}

engine::Rect PanelOverlay::page_room() const {
    const float top = tree() != nullptr ? tree()->safe_area_top() : 0.0f;
    return {SAFE_MARGIN, top + SAFE_MARGIN, size().x - 2 * SAFE_MARGIN, size().y - top - 2 * SAFE_MARGIN};
}

float PanelOverlay::page_top(const engine::Rect& room, float page_height) const {
    return room.y + (room.h - page_height) / 2;
}

void PanelOverlay::layout_children() {
    OverlayView::layout_children();
    const engine::Rect room = page_room();
    // The page's own minimum counts the body's width but none of its height, which scrolls.
    const Vec2 frame = page_->minimum_size();
    const Control* scrolled = body_scroll_->content();
    const Vec2 want{std::max(page_size_.x, frame.x),
                    std::max(page_size_.y, frame.y + (scrolled ? scrolled->minimum_size().y : 0.0f))};
    const Vec2 s{std::min(want.x, room.w), std::min(want.y, std::max(room.h, frame.y))};
    fit_child(page_, {room.x + (room.w - s.x) / 2, page_top(room, s.y), s.x, s.y});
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
