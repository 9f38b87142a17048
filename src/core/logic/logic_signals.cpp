// The tap that reports every signal of Logic generically, for the driver and for tests that check the
// order of emissions.
#include <string_view>
#include <vector>

#include "core/logic/logic.h"
#include "core/model/notation.h"

namespace hx {

namespace {

using Json = Logic::Json;

// One overload per argument type the signals carry; tap picks by the argument's static type. A
// signal with a new argument type needs its own overload here, or it goes through whatever
// implicit conversion fits.
Json arg_json(const std::string& s) {
    return s;
}
Json arg_json(const Cube& c) {
    return notation::write(c);
}
// Without this overload a bool would be promoted to int and reported as 1 or 0 instead of true or
// false.
Json arg_json(bool b) {
    return b;
}
Json arg_json(int i) {
    return i;
}
Json arg_json(double d) {
    return notation::write(d);
}
Json arg_json(const Json& j) {
    return j;
}

// Args is deduced from the signal, so one template serves them all. The follower keeps a reference
// to logic and a view of name, so name must outlive the connection; the string literals passed
// below do.
template <class... Args>
void tap(std::vector<Connection>& connections, Logic& logic, std::string_view name, Signal<Args...>& signal) {
    // Connected before anyone else and held like every client, so an emission is reported before what
    // its subscribers emit in answer, and the reported order is the order of emission.
    connections.push_back(signal.connect([&logic, name](Args... args) {
        // The check is made at each emission, not when connecting, so a listener may come and go
        // at any time.
        if (logic.signal_emitted.subscriber_count() == 0) return;
        // The fold appends the arguments from left to right: a screen_changed with "menu" and 0 is
        // reported as ["menu",0], and a signal without arguments as [].
        Json list = Json::array();
        (list.push_back(arg_json(args)), ...);
        logic.signal_emitted.emit(name, list);
    }));
}

}  // namespace

// Kept by hand alongside the declarations in the class and the calls in connect_signal_tap: a new
// signal has to be entered in all three, at the same place, or the names and the reports no longer
// agree. The list is built on the first call and shared afterwards.
const std::vector<std::string_view>& Logic::signal_names() {
    static const std::vector<std::string_view> names{
        "artifact_gained",
        "artifact_lost",
        "building_added",
        "building_burned",
        "building_removed",
        "counts_updated",
        "currency_cap_changed",
        "currency_changed",
        "currency_gain_changed",
        "currency_harvested",
        "currency_excess_lost",
        "exploration_cost_changed",
        "game_ready",
        "game_started",
        "game_won",
        "homestead_upgrade_completed",
        "homestead_upgrade_finalized",
        "homestead_upgrade_triggered",
        "layers_changed",
        "mastery_points_changed",
        "overlay_closed",
        "overlay_minimized",
        "overlay_opened",
        "paused",
        "quest_progress_changed",
        "screen_changed",
        "season_changed",
        "tick",
        "tile_building_changed",
        "tile_explored",
        "tile_overlay_toggled",
        "tile_selected",
        "turn_over",
        "vacant_tiles_changed",
        "vegvisirs_changed",
        "winter_loss_updated",
        "workers_updated",
    };
    return names;
}

// The literal given here is the name a listener sees, so it must be spelled as in signal_names.
// signal_emitted is left out on purpose of the scheme: it is what the taps emit, and tapping it
// would make it report itself.
void Logic::connect_signal_tap() {
    auto& c = tap_connections_;
    tap(c, *this, "artifact_gained", artifact_gained);
    tap(c, *this, "artifact_lost", artifact_lost);
    tap(c, *this, "building_added", building_added);
    tap(c, *this, "building_burned", building_burned);
    tap(c, *this, "building_removed", building_removed);
    tap(c, *this, "counts_updated", counts_updated);
    tap(c, *this, "currency_cap_changed", currency_cap_changed);
    tap(c, *this, "currency_changed", currency_changed);
    tap(c, *this, "currency_gain_changed", currency_gain_changed);
    tap(c, *this, "currency_harvested", currency_harvested);
    tap(c, *this, "currency_excess_lost", currency_excess_lost);
    tap(c, *this, "exploration_cost_changed", exploration_cost_changed);
    tap(c, *this, "game_ready", game_ready);
    tap(c, *this, "game_started", game_started);
    tap(c, *this, "game_won", game_won);
    tap(c, *this, "homestead_upgrade_completed", homestead_upgrade_completed);
    tap(c, *this, "homestead_upgrade_finalized", homestead_upgrade_finalized);
    tap(c, *this, "homestead_upgrade_triggered", homestead_upgrade_triggered);
    tap(c, *this, "layers_changed", layers_changed);
    tap(c, *this, "mastery_points_changed", mastery_points_changed);
    tap(c, *this, "overlay_closed", overlay_closed);
    tap(c, *this, "overlay_minimized", overlay_minimized);
    tap(c, *this, "overlay_opened", overlay_opened);
    tap(c, *this, "paused", paused);
    tap(c, *this, "quest_progress_changed", quest_progress_changed);
    tap(c, *this, "screen_changed", screen_changed);
    tap(c, *this, "season_changed", season_changed);
    tap(c, *this, "tick", tick);
    tap(c, *this, "tile_building_changed", tile_building_changed);
    tap(c, *this, "tile_explored", tile_explored);
    tap(c, *this, "tile_overlay_toggled", tile_overlay_toggled);
    tap(c, *this, "tile_selected", tile_selected);
    tap(c, *this, "turn_over", turn_over);
    tap(c, *this, "vacant_tiles_changed", vacant_tiles_changed);
    tap(c, *this, "vegvisirs_changed", vegvisirs_changed);
    tap(c, *this, "winter_loss_updated", winter_loss_updated);
    tap(c, *this, "workers_updated", workers_updated);
}

}  // namespace hx
