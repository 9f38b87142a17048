/*
 * Asks the question whose texts are picked by its parameters, and only remembers the answer while
 * the panel closes. The layer's release then sends that answer to the session's confirmation model
 * as a yes or a back command, so the flag has to be set before the closing starts.
 */
#include "game/overlays/confirm_overlay.h"

#include "core/commands/menu_commands.h"
#include "core/screens/confirm.h"
#include "core/session.h"
#include "game/router.h"

namespace hx::game {

ConfirmOverlay::ConfirmOverlay(ScreenRouter& router, Json params)
    : PanelOverlay(router, "confirm", params, std::string(confirm_texts(params).heading), {900, 420}) {
    Json label;
    // The first parameter labels the yes button; without one the label stays null.
    if (this->params().is_array() && !this->params().empty()) label = this->params()[0];
    description_ = add_text(body(), std::string(confirm_texts(this->params()).description));
    description_->set_align(engine::text::Align::CENTER);
    confirm_ = footer()->make_child<UiButton>();
    confirm_->label()->set_builder([label] { return tr_label(label); });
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
    // submit gives a true value when the command is refused. The layer is then released by its key
    // instead, and the overlays are synchronised either way.
    if (!done) router_.release_core_overlay(key());
    router_.sync_overlays();
}

}  // namespace hx::game
