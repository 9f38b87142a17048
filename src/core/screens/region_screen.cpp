/*
 * Chooses the region for the next settlement and writes each choice straight into the current
 * game, where one exists. Every selection, from the constructor, the arrows or a direct call,
 * passes through select() and its selectable() test. The settled regions come from a tally taken
 * once at construction. start() and back() share enabled_, so only one of them takes effect.
 */
#include "core/screens/region_screen.h"

#include <nlohmann/json.hpp>

#include "core/config/terrain.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/util.h"

namespace hx {

namespace {
int region_count() {
    return static_cast<int>(Config::regions.size());
}
}  // namespace

RegionScreen::RegionScreen(Data& data, Logic& logic)
    : data_(data), logic_(logic), tally_(tally_saga(data.saga.get())) {
    const GameRecord* game = data_.game();
    // The region already stored in the game wins if it is still open; otherwise the first open one
    // in table order is taken.
    if (game != nullptr && selectable(game->region)) {
        select(game->region);
        return;
    }
    for (int r = 0; r < region_count(); ++r) {
        if (selectable(r)) {
            select(r);
            return;
        }
    }
}

bool RegionScreen::selectable(int region) const {
    // The table lookup comes first, so settled() is not asked about an index outside the table.
    return Config::regions.at(region) != nullptr && !settled(region);
}

bool RegionScreen::select(int region) {
    if (!selectable(region)) return false;
    selected_ = region;
    if (GameRecord* game = data_.game()) game->region = region;
    return true;
}

void RegionScreen::step(int direction) {
    if (!selected_) return;
    int r = *selected_;
    // At most one full turn: with one region left every step lands on it.
    for (int i = 0; i < region_count(); ++i) {
        // Moves r even when the region is closed: from 0 with region 1 settled, next tries 1 and
        // then selects 2.
        r = Util::cycle_index(r, direction, region_count());
        if (selectable(r)) {
            select(r);
            return;
        }
    }
}

void RegionScreen::previous() {
    step(-1);
}

void RegionScreen::next() {
    step(1);
}

bool RegionScreen::start() {
    // A refusal here leaves enabled_ true, so back() still works.
    if (!enabled_ || !selected_ || data_.game() == nullptr) return false;
    enabled_ = false;
    logic_.modes().start_game();
    return true;
}

bool RegionScreen::back() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("clan", PAGE_BACK);
    return true;
}

void RegionScreen::connect_tutorial() {
    // Past the landmark step there is nothing left to show, so no connection is made. Earlier
    // steps do connect, since the profile may reach the region step while the screen is open.
    if (data_.profile.tutorial > TUTORIAL_SAGA_LANDMARK) return;
    tutorial_connection_ = logic_.overlay_closed.connect_immediate([this] { show_tutorial_step(); });
    show_tutorial_step();
}

void RegionScreen::show_tutorial_step() {
    // Read anew on each call, because the profile can move on between two overlays.
    int step = data_.profile.tutorial;
    if (step == TUTORIAL_SAGA_REGION)
        logic_.open_overlay("tutorial", nlohmann::ordered_json::array({"map"}));
    else if (step == TUTORIAL_SAGA_LANDMARK)
        logic_.open_overlay("tutorial", nlohmann::ordered_json::array({"landmark"}));
}

}  // namespace hx
