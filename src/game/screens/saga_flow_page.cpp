/*
 * Lays out a heading, a stretching body and a centred footer, and turns button presses and input
 * actions into the virtual calls on_back(), on_main() and on_cycle(). Derived screens fill the
 * body in their own constructors, after this one has built the frame. Focus is first given in
 * on_ready(), when the derived object is complete and its first_focus() override applies.
 */
#include "game/screens/saga_flow_page.h"

#include "core/config/enums.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "engine/widgets/panel.h"
#include "game/ui/palette.h"
#include "game/ui/ui_button.h"

namespace hx::game {

// An empty path gives a picture without a texture, to be set later. It ignores the mouse, so it
// does not take clicks.
engine::TextureRect* add_picture(engine::Control* parent, const std::string& path, engine::Vec2 size) {
    auto* picture = parent->make_child<engine::TextureRect>();
    picture->set_texture(path.empty() ? nullptr : engine::text::text_system().image(path));
    picture->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    picture->set_expand(true);
    picture->set_custom_minimum_size(size);
    picture->set_mouse_filter(engine::MouseFilter::IGNORE);
    return picture;
}

SagaFlowPage::SagaFlowPage(ScreenRouter& router, std::string key, std::string heading_key)
    : Screen(router, std::move(key)) {
    // Needed for the cancel and cycle actions to reach unhandled_input().
    set_process_unhandled_input(true);
    auto* margin = make_child<engine::MarginContainer>();
    margin->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    margin->set_margins(96, 56, 96, 56);
    auto* column = margin->make_child<engine::VBoxContainer>();
    column->set_separation(28);
    heading_ = column->make_child<TrLabel>(std::move(heading_key));
    heading_->set_font_size(64);
    heading_->set_bold(true);
    heading_->set_color(palette::primary);
    heading_->set_align(engine::text::Align::CENTER);
    body_ = column->make_child<engine::VBoxContainer>();
    body_->set_separation(20);
    body_->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    footer_ = column->make_child<engine::HBoxContainer>();
    footer_->set_alignment(engine::BoxAlign::CENTER);
    footer_->set_separation(32);
    back_ = footer_->make_child<UiButton>("T_UI_BACK");
    back_->set_name("back");
    back_->set_custom_minimum_size({300, 84});
    back_->pressed
        .connect([this] {
            // The same guard stands in unhandled_input(), because the cancel action calls
            // on_back() directly instead of pressing this button.
            if (!page_animation_running()) on_back();
        })
        .release();
    main_ = footer_->make_child<UiButton>("T_UI_CONTINUE");
    main_->set_name("main");
    main_->set_custom_minimum_size({420, 84});
    main_->label()->set_font_size(36);
    main_->pressed.connect([this] { on_main(); }).release();
}

UiButton* SagaFlowPage::add_footer_button(const char* name, const std::string& key) {
    auto* b = footer_->make_child<UiButton>(key);
    b->set_name(name);
    b->set_custom_minimum_size({240, 84});
    return b;
}

// Relies on the disabled state at the time of the call, so the answer can change while the page is
// open.
engine::Control* SagaFlowPage::first_focus() const {
    return main_->is_disabled() ? back_ : main_;
}

void SagaFlowPage::on_ready() {
    Screen::on_ready();
    if (engine::Control* first = first_focus(); first != nullptr && first->is_visible_in_tree())
        first->grab_focus();
}

// Covers back and main only; buttons from add_footer_button() stay enabled. Disabling back also
// blocks the cancel action, which checks it.
void SagaFlowPage::disable_navigation() {
    back_->disable(true);
    main_->disable(true);
}

// Cancel is accepted even when back cannot act, so the event is used up here while a page turns or
// back is disabled.
void SagaFlowPage::unhandled_input(engine::InputEvent& event) {
    if (event.is_action_pressed("ui_cancel")) {
        event.accept();
        if (!page_animation_running() && back_->is_visible_in_tree() && !back_->is_disabled()) on_back();
    } else if (event.is_action_pressed("ui_cycle_left", true)) {
        event.accept();
        on_cycle(-1);
    } else if (event.is_action_pressed("ui_cycle_right", true)) {
        event.accept();
        on_cycle(1);
    }
}

// Fills the whole page, then lays a strip 8 units high along the bottom edge.
void SagaFlowPage::draw(engine::DrawList& list) {
    list.rect(local_rect(), palette::page);
    list.rect({0, size().y - 8, size().x, 8}, palette::renown);
}

engine::Control* SagaFlowPage::default_focus() const {
    // Where the page began, so a panel that closes over it gives the focus to a button that is there
    // (a finished saga's end, the monthly board's back), never to a hidden one.
    engine::Control* first = first_focus();
    return first != nullptr && first->is_visible_in_tree() ? first : main_;
}

}  // namespace hx::game
