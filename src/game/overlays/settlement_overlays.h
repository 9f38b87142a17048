#pragma once
// The panels of the settlement's own overlays, which the game screen shows over the map: winter,
// homestead, event, curiosity, landmark and settlement over, each with how it is staged.
#include <vector>

#include "game/view_table.h"

namespace hx::game {

std::vector<OverlayEntry> settlement_overlay_views();

}  // namespace hx::game
