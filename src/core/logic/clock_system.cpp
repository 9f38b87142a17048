// The clock: frames, game time, the pauses and the playtime.
#include "core/logic/clock_system.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/config/constants.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/model/records.h"
#include "core/run/run_tap.h"
#include "core/settings.h"
#include "core/util.h"

namespace hx {

ClockSystem::ClockSystem(Logic& hub, Data& data_, Settings& settings_) : RuleSystem(hub, data_, settings_) {}

void ClockSystem::frame(double real_seconds) {
    const auto held_events = hub_.hold_events();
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
    focus_rotation_ += real_seconds;
    scheduler_.run_frame(real_seconds);

    GameRecord* game = current_game();
    if (!is_in_game_ || game == nullptr) return;

    if (!is_paused_) {
        double game_seconds = real_seconds * speed();
        paused_time_ += real_seconds;
        if (is_paused_time_only_) game_seconds = 0;
        hub_.tick.emit(game_seconds, get_year_progress(), paused_time_);
        // A count no frame could have left (from a damaged save) would hold the moon for good.
        if (!std::isfinite(game->turn_elapsed) || game->turn_elapsed < 0) game->turn_elapsed = 0;
        game->turn_elapsed += game_seconds;
        if (game->turn_elapsed >= Config::time_per_turn) {
            // The excess is dropped: every moon starts from zero.
            game->turn_elapsed = 0;
            if (rules_.end_turn) rules_.end_turn();
        }
    }

    hub_.production().refresh(rules_.calculate_currency_gain);
}

double ClockSystem::get_year_progress() const {
    const GameRecord* game = current_game();
    if (game == nullptr) return 0;
    int moon = Util::moon_of_year(game->turn);
    return (moon + Util::moon_fraction(game->turn_elapsed)) / 12.0;
}

double ClockSystem::speed() const {
    // A hand-edited settings file may hold any index; the nearest row of the table is used.
    int index =
        std::clamp(settings.user.gameplay.speed_index, 0, static_cast<int>(Config::speeds.size()) - 1);
    return Config::speeds[static_cast<std::size_t>(index)].speed;
}

void ClockSystem::set_paused(bool value) {
    if (is_paused_ == value) return;
    // Only switching the hard pause off lifts it.
    if (!value && is_paused_hard_) return;
    is_paused_ = value;
    hub_.paused.emit(value);
}

void ClockSystem::toggle_paused_time_only() {
    const nlohmann::ordered_json op{{"op", "time_pause"}};
    run_tap::Request request(&op);
    if (is_in_game_) is_paused_time_only_ = !is_paused_time_only_;
}

void ClockSystem::set_paused_hard(bool value, bool by_player) {
    // A pause the player did not ask for (an unplugged controller) does not count as the player's.
    nlohmann::ordered_json op{{"op", "pause"}, {"hard", value}};
    if (!by_player) op["by_player"] = false;
    run_tap::Request request(&op);
    const auto held_events = hub_.hold_events();
    is_paused_hard_ = value;
    if (value && by_player) {
        if (GameRecord* game = current_game()) game->used_pause = true;
    }
    set_paused(value);
}

void ClockSystem::handle_game_ready() {
    const auto held_events = hub_.hold_events();
    is_in_game_ = true;
    game_started_at_ = static_cast<std::int64_t>(hub_.wall_clock.ticks_msec());
    hub_.game_ready.emit();
}

void ClockSystem::start_settlement() {
    is_paused_ = false;
    is_paused_time_only_ = false;
    // The hard pause of a new start is the game's, not the player's: used_pause stays as it is.
    is_paused_hard_ = true;
    set_paused(true);
    hub_.tick.emit(0.0, get_year_progress(), paused_time_);
}

void ClockSystem::end_settlement() {
    is_paused_time_only_ = false;
    // The hard pause was the settlement's own; an open overlay still holds the clock.
    is_paused_hard_ = false;
}

void ClockSystem::update_playtime() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    std::int64_t elapsed = static_cast<std::int64_t>(hub_.wall_clock.ticks_msec()) - game_started_at_;
    if (elapsed <= 0) return;
    game->stats.seconds_played += static_cast<int>(elapsed / 1000);
    // Counted once: a save that failed and is tried again must not add the same seconds twice.
    game_started_at_ += elapsed / 1000 * 1000;
}

}  // namespace hx
