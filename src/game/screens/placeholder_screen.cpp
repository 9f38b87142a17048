/*
 * Builds a centred column with a heading, an explanation and a button, and gives the screen one
 * way out. The button and the cancel action both end in back(), which leaves at most once and
 * picks its exit by the screen's key.
 */
#include "game/screens/placeholder_screen.h"

#include "core/config/enums.h"
#include "core/session.h"
#include "engine/draw_list.h"
#include "engine/widgets/containers.h"
#include "game/router.h"
#include "game/ui/palette.h"
#include "game/ui/translated.h"

namespace hx::game {

PlaceholderScreen::PlaceholderScreen(ScreenRouter& router, std::string key) : Screen(router, std::move(key)) {
    set_process_unhandled_input(true);
    auto* centre = make_child<engine::CenterContainer>();
    centre->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    auto* column = centre->make_child<engine::VBoxContainer>();
    column->set_separation(32);
    auto* heading = column->make_child<TrLabel>("T_UI_NOT_YET_BUILT");
    heading->set_font_size(64);
    heading->set_bold(true);
    heading->set_color(palette::primary);
    heading->set_align(engine::text::Align::CENTER);
    auto* desc = column->make_child<TrLabel>("T_UI_NOT_YET_BUILT_DESC");
    desc->set_font_size(34);
    desc->set_color(palette::paper);
    desc->set_align(engine::text::Align::CENTER);
    desc->set_autowrap(true);
    desc->set_custom_minimum_size({900, 0});
    back_ = column->make_child<UiButton>("T_UI_BACK");
    back_->set_name("back");
    back_->set_custom_minimum_size({320, 80});
    back_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
    back_->pressed.connect([this] { back(); }).release();
}

void PlaceholderScreen::on_ready() {
    Screen::on_ready();
    // The button is the only control to act on, so it takes the focus as soon as the screen is
    // ready.
    back_->grab_focus();
}

void PlaceholderScreen::back() {
    // Never twice, and not while a page still turns.
    if (left_ || page_animation_running()) return;
    // Set before the exit begins, so a second press during the change stops at the guard above.
    left_ = true;
    back_->disable(true);
    // Both conditions are needed: the "game" key without a running game goes to the menu like
    // other keys.
    if (key() == "game" && logic_.is_in_game) {
        logic_.save_and_quit();
    } else {
        logic_.change_screen("menu", PAGE_BACK);
    }
}

void PlaceholderScreen::unhandled_input(engine::InputEvent& event) {
    if (event.is_action_pressed("ui_cancel")) {
        // Marks the press as handled, even when back() then declines to leave.
        event.accept();
        back();
    }
}

void PlaceholderScreen::draw(engine::DrawList& list) {
    list.rect(local_rect(), palette::page);
}

}  // namespace hx::game
