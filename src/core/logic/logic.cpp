#include "core/logic/logic.h"

#include <cmath>

#include "core/clock.h"
#include "core/config/constants.h"
#include "core/data.h"
#include "core/model/records.h"
#include "core/run/run_tap.h"
#include "core/util.h"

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

Logic::Logic(Data& data_, Settings& settings_, const Clock& clock_)
    : data(data_), settings(settings_), clock(clock_), sfx(&null_sfx()), music(&null_music()) {
    connect_signal_tap();
    install_rule_hooks();
}

void Logic::frame(double real_seconds) {
    const auto held_events = hold_events();
    // A stalled or garbled frame time must not run the clock backwards or poison it with NaN.
    if (!std::isfinite(real_seconds) || real_seconds < 0) real_seconds = 0;
    if (RunRecord* run = data.recording(); run != nullptr && run_tap::listening()) {
        // A change of speed or pauses in the settings reaches the rules at the next frame: so it is kept.
        if (run->last_gameplay != settings.user.gameplay) {
            run->add_command(gameplay_op(settings.user.gameplay));
            run->last_gameplay = settings.user.gameplay;
        }
        run->add_frame(real_seconds);
    }
    run_tap::Busy busy;
    focus_rotation += real_seconds;
    scheduler.run_frame(real_seconds);

    GameRecord* game = current_game();
    if (!is_in_game || game == nullptr) return;

    if (!is_paused) {
        double game_seconds = real_seconds * speed();
        paused_time += real_seconds;
        if (is_paused_time_only) game_seconds = 0;
        tick.emit(game_seconds, get_year_progress(), paused_time);
        // A count no frame could have left (from a damaged save) would hold the moon for good.
        if (!std::isfinite(game->turn_elapsed) || game->turn_elapsed < 0) game->turn_elapsed = 0;
        game->turn_elapsed += game_seconds;
        if (game->turn_elapsed >= Config::time_per_turn) {
            // The excess is dropped: every moon starts from zero.
            game->turn_elapsed = 0;
            if (rules.end_turn) rules.end_turn();
        }
    }

    if (is_production_dirty) {
        if (rules.calculate_currency_gain) rules.calculate_currency_gain();
        is_production_dirty = false;
    }
    trim_currency_to_cap();
}

double Logic::get_year_progress() const {
    const GameRecord* game = current_game();
    if (game == nullptr) return 0;
    int moon = Util::moon_of_year(game->turn);
    return (moon + Util::moon_fraction(game->turn_elapsed)) / 12.0;
}

void Logic::set_paused(bool value) {
    if (is_paused == value) return;
    // Only switching the hard pause off lifts it.
    if (!value && is_paused_hard) return;
    is_paused = value;
    paused.emit(value);
}

void Logic::toggle_paused_time_only() {
    const nlohmann::ordered_json op{{"op", "time_pause"}};
    run_tap::Request request(&op);
    if (is_in_game) is_paused_time_only = !is_paused_time_only;
}

void Logic::set_paused_hard(bool value, bool by_player) {
    // A pause the player did not ask for (an unplugged controller) does not count as the player's.
    nlohmann::ordered_json op{{"op", "pause"}, {"hard", value}};
    if (!by_player) op["by_player"] = false;
    run_tap::Request request(&op);
    const auto held_events = hold_events();
    is_paused_hard = value;
    if (value && by_player) {
        if (GameRecord* game = current_game()) game->used_pause = true;
    }
    set_paused(value);
}

void Logic::open_overlay(const std::string& key, Json params) {
    std::optional<Json> op;
    if (run_tap::listening()) op = Json{{"op", "open"}, {"key", key}, {"params", params}};
    run_tap::Request request(op ? &*op : nullptr);
    const auto held_events = hold_events();
    modal_layers_ += 1;
    layers_changed.emit(modal_layers_);
    set_paused(true);
    overlay_opened.emit(key, std::move(params));
}

void Logic::close_overlay() {
    const auto held_events = hold_events();
    modal_layers_ -= 1;
    if (modal_layers_ <= 0) {
        modal_layers_ = 0;
        layers_changed.emit(0);
        set_paused(false);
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
    GameRecord* game = current_game();
    if (game == nullptr) return;
    // The map's own follower of tile_explored creates the new neighbours before the vacant recount.
    tile_explored.emit(cube);
    counts_updated.emit();
    exploration_cost_changed.emit();
    if (rules.recount_vacant) rules.recount_vacant();
    if (pause_exploration_on()) set_paused_hard(true);
    if (rules.quest_on_tile_explore) rules.quest_on_tile_explore(cube);
    // A hook put in the quest's place may end the settlement.
    game = current_game();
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
    is_paused = false;
    is_paused_time_only = false;
    // The hard pause of a new start is the game's, not the player's: used_pause stays as it is.
    is_paused_hard = true;
    set_paused(true);
    tick.emit(0.0, get_year_progress(), paused_time);
    game_started.emit();
}

void Logic::_handle_game_end() {
    const auto held_events = hold_events();
    is_in_game = false;
    selected_tile_.reset();
    if (busy_explorers_ != 0) set_busy_explorers(0);
    if (busy_builders_ != 0) set_busy_builders(0);
    is_paused_time_only = false;
    // The hard pause was the settlement's own; an open overlay still holds the clock.
    is_paused_hard = false;
}

void Logic::handle_game_ready() {
    const auto held_events = hold_events();
    is_in_game = true;
    game_started_at = static_cast<std::int64_t>(clock.ticks_msec());
    game_ready.emit();
}

void Logic::_update_playtime() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    std::int64_t elapsed = static_cast<std::int64_t>(clock.ticks_msec()) - game_started_at;
    if (elapsed <= 0) return;
    game->stats.seconds_played += static_cast<int>(elapsed / 1000);
    // Counted once: a save that failed and is tried again must not add the same seconds twice.
    game_started_at += elapsed / 1000 * 1000;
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
