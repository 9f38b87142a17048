/*
 * Counts two releases, each with its sound, then lets one finished fade-out take the overlay away.
 */
#include "core/screens/title_overlay.h"

#include "core/logic/logic.h"
#include "core/screens/router.h"

namespace hx {

TitleOverlay::TitleOverlay(Logic& logic, Router& router) : logic_(logic), router_(router) {}

void TitleOverlay::release() {
    if (step_ >= 2) return;
    logic_.sfx->play("title_transition");
    ++step_;
}

bool TitleOverlay::fade_out_finished() {
    if (step_ < 2 || closed_) return false;
    closed_ = true;
    const Router::Overlay* top = router_.top();
    // close_top removes whichever overlay is topmost, so the key is checked first.
    if (top != nullptr && top->key == "title") router_.close_top();
    return true;
}

}  // namespace hx
