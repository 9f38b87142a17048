/*
 * Fills the panel with the credits text and a link button that hands the maker's address to the
 * router's hook.
 */
#include "game/overlays/credits_overlay.h"

#include "game/router.h"

namespace hx::game {

CreditsOverlay::CreditsOverlay(ScreenRouter& router)
    : PanelOverlay(router, "credits", nullptr, "T_UI_CREDITS", {1000, 640}) {
    add_text(body(), "T_UI_CREDITS_TEXT")->set_align(engine::text::Align::CENTER);
    link_ = footer()->make_child<UiButton>("T_UI_CREDITS_LINK");
    link_->set_name("link");
    link_->set_custom_minimum_size({320, 72});
    link_->pressed
        .connect([this] {
            // The hook may be unset; a press then does nothing.
            if (router_.hooks().open_url) router_.hooks().open_url(MAKER_URL);
        })
        .release();
}

}  // namespace hx::game
