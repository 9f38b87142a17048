#pragma once
// The settlement's clock: frames, game time and its speed, the pauses (the player's hard pause, the
// time-only pause and the overlays' own), whether a map is in play, the playtime and the scheduler of
// the rules' continuations. Pausing is asked of it; nothing else writes its flags.
#include <cstdint>
#include <functional>

#include "core/logic/rule_system.h"
#include "core/model/cube.h"
#include "core/scheduler.h"

namespace hx {

class ClockSystem final : public RuleSystem {
  public:
    ClockSystem(Logic& hub, Data& data, Settings& settings);

    // Where the frame hands over to the rules; empty until the hub wires them (rule_hooks.cpp). An
    // empty hook does nothing, and tests may replace one to watch or isolate the clock.
    struct RuleHooks {
        std::function<void()> end_turn;                 // a moon ended
        std::function<void()> calculate_currency_gain;  // production was dirty at a frame
        std::function<void()> recount_vacant;           // after an exploration's signals
        std::function<void(const Cube&)> quest_on_tile_explore;
        // The landmark, event or curiosity hidden on an explored tile.
        std::function<void(const Cube&)> resolve_tile_discovery;
    };
    RuleHooks& rule_hooks() { return rules_; }

    // One frame step, given the real seconds since the last frame.
    void frame(double real_seconds);
    // Fraction of the current year elapsed, 0 to below 1; 0 without a game.
    double get_year_progress() const;
    // The speed of the clock: the speeds row chosen in the settings (an out-of-range index is clamped).
    double speed() const;

    bool is_in_game() const { return is_in_game_; }
    bool is_paused() const { return is_paused_; }
    bool is_paused_hard() const { return is_paused_hard_; }
    bool is_paused_time_only() const { return is_paused_time_only_; }
    // Real seconds of unpaused play in this session; the map's weather and creatures run on it.
    double paused_time() const { return paused_time_; }
    // Real seconds of frames, paused or not: the focus ring's turn.
    double focus_rotation() const { return focus_rotation_; }
    // When the map was declared ready, in the outside clock's milliseconds.
    std::int64_t game_started_at() const { return game_started_at_; }

    void set_paused(bool value);
    // The player's hard pause marks the settlement as paused by them; the game's own (a controller
    // unplugged) does not.
    void set_paused_hard(bool value, bool by_player = true);
    // The player's key for the time-only pause: frames go on, game time stands. Only in a settlement.
    void toggle_paused_time_only();
    // A settlement that ended: its overlay runs on frames while game time stands.
    void stop_game_time() { is_paused_time_only_ = true; }

    // The map is declared ready: the settlement is in play from now on.
    void handle_game_ready();
    // A start or resumption of play: held hard by the game itself until the player lifts it.
    void start_settlement();
    // Out of play, the settlement left or its saga over.
    void leave_play() { is_in_game_ = false; }
    // Leaving a settlement: its pauses go back to rest; an open overlay still holds the clock.
    void end_settlement();
    // Adds the whole seconds since the map was ready to the settlement's playtime.
    void update_playtime();

    // Continuations of the rules: "wait one frame", "wait for game_ready". Run at the start of every frame.
    Scheduler& scheduler() { return scheduler_; }

  private:
    RuleHooks rules_;
    Scheduler scheduler_;
    double focus_rotation_ = 0;
    bool is_in_game_ = false;
    bool is_paused_ = false;
    bool is_paused_hard_ = false;
    bool is_paused_time_only_ = false;
    std::int64_t game_started_at_ = 0;
    double paused_time_ = 0;
};

}  // namespace hx
