/*
 * Wires the hub to silent players, its signal tap and the rule hooks, then answers the requests of
 * the screens. A request stores the new screen, selection, layer count or worker count before it
 * emits the signal, so followers read the new state. Overlays are counted as layers: opening one
 * pauses the clock and closing the last lifts that pause. A finished exploration goes out as
 * tile_explored before the hooks recount, advance the quest and resolve the find. Starting and
 * leaving play both put the selection and the workers back to rest.
 */
#include "core/logic/logic.h"

#include "core/data.h"
#include "core/model/records.h"
#include "core/run/run_tap.h"
#include "core/settings.h"

namespace hx {

namespace {
Sfx& null_sfx() {
    static Sfx silent;
    return silent;
}
Music& null_music() {
    static Music silent;
    return silent;
}
}  // namespace

// The systems are members declared after sfx and music, so they are made once both pointers hold
// the silent players and before this body runs.
Logic::Logic(Data& data_, Settings& settings_, const Clock& clock_)
    : data(data_), settings(settings_), wall_clock(clock_), sfx(&null_sfx()), music(&null_music()) {
    connect_signal_tap();
    install_rule_hooks();
}

void Logic::open_overlay(const std::string& key, Json params) {
    std::optional<Json> op;
    // The copy of params has to be taken here, because the emission at the end moves params away.
    // With nobody listening the request gets a null pointer.
    if (run_tap::listening()) op = Json{{"op", "open"}, {"key", key}, {"params", params}};
    run_tap::Request request(op ? &*op : nullptr);
    const auto held_events = hold_events();
    modal_layers_ += 1;
    layers_changed.emit(modal_layers_);
    clock_.set_paused(true);
    overlay_opened.emit(key, std::move(params));
}

void Logic::close_overlay() {
    const auto held_events = hold_events();
    modal_layers_ -= 1;
    // With two overlays open, the first close leaves one layer and the clock paused. A close too
    // many would give -1 and is set back to 0.
    if (modal_layers_ <= 0) {
        modal_layers_ = 0;
        layers_changed.emit(0);
        clock_.set_paused(false);
    }
    overlay_closed.emit();
}

void Logic::notify_overlay_minimized(bool value) {
    overlay_minimized.emit(value);
}

void Logic::change_screen(const std::string& key, int animation) {
    const Json op{{"op", "screen"}, {"key", key}, {"animation", animation}};
    run_tap::Request request(&op);
    screen_last_ = screen_;
    screen_ = key;
    screen_changed.emit(key, animation);
}

void Logic::tile_select(const Cube& cube) {
    const Json op{{"op", "select"}, {"cube", Json::array({cube.x, cube.y, cube.z})}};
    run_tap::Request request(&op);
    selected_tile_ = cube;
    tile_selected.emit(cube);
}

void Logic::tile_explore(const Cube& cube) {
    GameRecord* game = data.game();
    if (game == nullptr) return;
    ClockSystem::RuleHooks& rules = clock_.rule_hooks();
    // The map's own follower of tile_explored creates the new neighbours before the vacant recount.
    tile_explored.emit(cube);
    counts_updated.emit();
    exploration_cost_changed.emit();
    if (rules.recount_vacant) rules.recount_vacant();
    if (settings.user.gameplay.pause_exploration) clock_.set_paused_hard(true);
    if (rules.quest_on_tile_explore) rules.quest_on_tile_explore(cube);
    // A hook put in the quest's place may end the settlement.
    game = data.game();
    if (game == nullptr) return;
    const TileRecord* tile = game->world.find(cube);
    if (tile != nullptr && tile->unique != UNIQUE_NONE) game->stats.uniques_explored += 1;
    if (rules.resolve_tile_discovery) rules.resolve_tile_discovery(cube);
}

void Logic::_handle_game_start() {
    const auto held_events = hold_events();
    selected_tile_.reset();
    modal_layers_ = 0;
    set_busy_explorers(0);
    set_busy_builders(0);
    clock_.start_settlement();
    game_started.emit();
}

void Logic::_handle_game_end() {
    const auto held_events = hold_events();
    clock_.leave_play();
    selected_tile_.reset();
    if (busy_explorers_ != 0) set_busy_explorers(0);
    if (busy_builders_ != 0) set_busy_builders(0);
    clock_.end_settlement();
}

void Logic::set_busy_explorers(int n) {
    busy_explorers_ = n;
    workers_updated.emit();
}

void Logic::set_busy_builders(int n) {
    busy_builders_ = n;
    workers_updated.emit();
}

void Logic::set_tile_overlay_visible(bool value) {
    if (is_tile_overlay_visible_ == value) return;
    is_tile_overlay_visible_ = value;
    tile_overlay_toggled.emit(value);
}

}  // namespace hx
