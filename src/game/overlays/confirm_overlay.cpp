#include "game/overlays/confirm_overlay.h"

#include "core/commands/menu_commands.h"
#include "core/screens/confirm.h"
#include "core/session.h"
#include "game/router.h"

namespace hx::game {

ConfirmOverlay::ConfirmOverlay(ScreenRouter& router, Json params)
    : PanelOverlay(router, "confirm", params, std::string(confirm_texts(params).heading), {900, 420}) {
    std::string label;
    if (this->params().is_array() && !this->params().empty() && this->params()[0].is_string())
        label = this->params()[0].get<std::string>();
    description_ = add_text(body(), std::string(confirm_texts(this->params()).description));
    description_->set_align(engine::text::Align::CENTER);
    // The label is a key or a text already translated; a text translates to itself.
    confirm_ = footer()->make_child<UiButton>(label);
    confirm_->set_name("confirm");
    confirm_->set_custom_minimum_size({260, 72});
    confirm_->pressed.connect([this] { confirm(); }).release();
}

void ConfirmOverlay::confirm() {
    if (closing()) return;
    confirmed_ = true;
    confirm_->disable(true);
    back_button()->disable(true);
    close();
}

void ConfirmOverlay::unhandled_input(engine::InputEvent& event) {
    if (event.is_action_released("ui_cancel") && !closing()) close();
    event.accept();
}

void ConfirmOverlay::release_layer() {
    ConfirmModel& model = session_.confirm;
    // The model closes the topmost confirmation and, on yes, runs its operation after that.
    bool done = !(confirmed_ ? submit(model, ConfirmYesCommand{}) : submit(model, ConfirmBackCommand{}));
    if (!done) router_.release_core_overlay(key());
    router_.sync_overlays();
}

}  // namespace hx::game
