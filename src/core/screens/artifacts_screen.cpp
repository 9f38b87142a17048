/*
 * Copies the saga's artifacts once, at construction, and lets one of two buttons change the
 * screen, after which both refuse.
 */
#include "core/screens/artifacts_screen.h"

#include "core/data.h"
#include "core/logic/logic.h"

namespace hx {

ArtifactsScreen::ArtifactsScreen(Data& data, Logic& logic) : logic_(logic) {
    // Without a saga the list stays empty and both buttons still work.
    if (!data.saga) return;
    for (const auto& entry : data.saga->artifacts) artifacts_.push_back(entry.second);
}

bool ArtifactsScreen::on_continue() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("clan", PAGE_NEXT);
    return true;
}

bool ArtifactsScreen::on_back() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("saga", PAGE_BACK);
    return true;
}

}  // namespace hx
