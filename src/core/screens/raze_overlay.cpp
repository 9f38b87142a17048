/*
 * Takes a snapshot of the tile and the builders when the overlay opens; later changes to either do
 * not reach it.
 */
#include "core/screens/raze_overlay.h"

#include <cmath>

#include "core/data.h"
#include "core/logic/logic.h"

namespace hx {

int RazeOverlay::refund_of(const TileRecord& tile) {
    // A cost of 7 gives 3.5, so 3; a cost of -3 floors to -2 and returns 0.
    int half = static_cast<int>(std::floor(tile.cost * 0.5));
    return half > 0 ? half : 0;
}

RazeOverlay::RazeOverlay(Logic& logic, const Data& data, const Cube& cube) : logic_(logic), cube_(cube) {
    const GameRecord* game = data.game();
    const TileRecord* tile = game ? game->world.find(cube) : nullptr;
    // Leaves building_ empty, which keeps raze_enabled() false.
    if (tile == nullptr) return;
    header_ = tile_header(*tile);
    if (tile->building) building_ = *tile->building;
    refund_ = refund_of(*tile);
    std::optional<double> builders = data.get_global(RULE_BUILDERS);
    // Without a RULE_BUILDERS value the limit is 0, so even no busy builders counts as busy.
    busy_ = logic.busy_builders() >= (builders ? *builders : 0);
    disabled_ = logic.production().is_building_disabled(cube);
}

bool RazeOverlay::press_raze(const StartRaze& start) {
    if (!raze_enabled()) return false;
    pressed_ = true;
    if (start) start(cube_);
    logic_.sfx->play("raze");
    return true;
}

}  // namespace hx
