/*
 * Lays out a centred question, words the inherited back button as the refusal, and gives yes the
 * focus when the overlay opens.
 */
#include "game/overlays/review_overlay.h"

#include "core/session.h"

namespace hx::game {

ReviewOverlay::ReviewOverlay(ScreenRouter& router)
    : UiOverlay(router, "review", nullptr, "T_UI_REVIEW", {900, 460}, true, false) {
    add_text(body(), "T_UI_REVIEW_DESC")->set_align(engine::text::Align::CENTER);
    back_button()->set_text_key("T_UI_REVIEW_NO");
    yes_ = footer()->make_child<UiButton>("T_UI_REVIEW_YES");
    yes_->set_name("yes");
    yes_->set_custom_minimum_size({260, 72});
    yes_->pressed
        .connect([this] {
            // Presses during the hiding are ignored, so one showing asks the platform once.
            if (closing()) return;
            close();
            session_.platform().request_review();
        })
        .release();
}

void ReviewOverlay::opened() {
    UiOverlay::opened();
    yes_->grab_focus();
}

}  // namespace hx::game
