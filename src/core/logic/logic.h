#pragma once
// The settlement's clock and the hub of requests. Logic holds only runtime state that is never saved
// (pause flags, modal layers, busy workers, the selected tile); the records live in Data. Everything
// that happens is published as a named signal. While an operation runs (a frame of the clock, a command,
// a start or end of play) its signals are held and go out in order once it has returned, so no view or
// client reacts to a half-done step or ends the settlement under it; only the rules' own followers
// (connect_immediate) run inside it.
//
// The rules (production, winter, effects, quests, exploration outcomes, buildings, modes) are member
// functions of this class defined in their own files of core/logic/. The clock calls them through the
// hook points of `rules`, which are empty until install_rule_hooks() (rule_hooks.cpp) wires them; an
// empty hook does nothing, and tests may replace one to watch or isolate the clock.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio.h"
#include "core/config/enums.h"
#include "core/model/cube.h"
#include "core/model/effects.h"
#include "core/scheduler.h"
#include "core/signal.h"

namespace hx {

class Backend;
class Clock;
class Data;
class Settings;
struct GameRecord;
struct SagaRecord;

class Logic {
    // First, so that the signals below can be bound to it.
    EventQueue events_;

  public:
    using Json = nlohmann::ordered_json;

    Logic(Data& data, Settings& settings, const Clock& clock);
    Logic(const Logic&) = delete;
    Logic& operator=(const Logic&) = delete;

    // --- Runtime state (never saved) ---
    double focus_rotation = 0;
    bool is_in_game = false;
    bool is_paused = false;
    bool is_paused_hard = false;
    bool is_paused_time_only = false;
    bool is_production_dirty = false;
    std::int64_t game_started_at = 0;
    double paused_time = 0;

    // --- Signals (the complete list) ---
    Signal<std::string> artifact_gained{events_};
    Signal<std::string> artifact_lost{events_};
    Signal<std::string> building_added{events_};
    Signal<Cube> building_burned{events_};
    Signal<std::string> building_removed{events_};
    Signal<> counts_updated{events_};
    Signal<> currency_cap_changed{events_};
    Signal<> currency_changed{events_};
    Signal<> currency_gain_changed{events_};
    Signal<> currency_harvested{events_};
    Signal<double> currency_excess_lost{events_};
    Signal<> exploration_cost_changed{events_};
    Signal<> game_ready{events_};
    Signal<> game_started{events_};
    Signal<> game_won{events_};
    Signal<> homestead_upgrade_completed{events_};
    Signal<> homestead_upgrade_finalized{events_};
    Signal<> homestead_upgrade_triggered{events_};
    Signal<int> layers_changed{events_};
    Signal<> mastery_points_changed{events_};
    Signal<> overlay_closed{events_};
    Signal<bool> overlay_minimized{events_};
    Signal<std::string, Json> overlay_opened{events_};  // key, parameter list (array) or null
    Signal<bool> paused{events_};
    Signal<> quest_progress_changed{events_};
    Signal<std::string, int> screen_changed{events_};  // key, page animation
    Signal<int> season_changed{events_};               // the season before the change
    Signal<double, double, double> tick{events_};      // game seconds, year progress, paused_time
    Signal<Cube> tile_building_changed{events_};
    Signal<Cube> tile_explored{events_};
    Signal<bool> tile_overlay_toggled{events_};
    Signal<Cube> tile_selected{events_};
    Signal<> turn_over{events_};
    Signal<> vacant_tiles_changed{events_};
    Signal<> vegvisirs_changed{events_};
    Signal<> winter_loss_updated{events_};
    Signal<> workers_updated{events_};

    // Every emission of every signal above, as (name, JSON array of its arguments), in emission order.
    // The arguments are only converted while someone listens.
    Signal<std::string_view, const Json&> signal_emitted;
    // The names of all signals above, in declaration order.
    static const std::vector<std::string_view>& signal_names();

    // Holds the signals until the outermost hold ends; every operation of the rules runs inside one.
    [[nodiscard]] EventQueue::Hold hold_events() { return events_.hold(); }
    bool events_held() const { return events_.holding(); }

    // --- Clock, pause and requests ---
    // One frame step, given the real seconds since the last frame.
    void frame(double real_seconds);
    // Fraction of the current year elapsed, 0 to below 1; 0 without a game.
    double get_year_progress() const;
    void set_paused(bool value);
    // The player's hard pause marks the settlement as paused by them; the game's own (a controller
    // unplugged) does not.
    void set_paused_hard(bool value, bool by_player = true);
    // The player's key for the time-only pause: frames go on, game time stands. Only in a settlement.
    void toggle_paused_time_only();
    void open_overlay(const std::string& key, Json params = nullptr);
    void close_overlay();
    void notify_overlay_minimized(bool value);
    void change_screen(const std::string& key, int animation = PAGE_NONE);
    // The screen on display and the one before it, by key.
    const std::string& screen() const { return screen_; }
    const std::string& screen_last() const { return screen_last_; }
    // The core has no tile views: the selected tile's cube.
    const std::optional<Cube>& selected_tile() const { return selected_tile_; }
    void tile_select(const Cube& cube);
    // Nothing is told: the tiles read the selection when they are drawn.
    void tile_deselect() { selected_tile_.reset(); }
    // The overlays open: one layer each; the map takes no input while any is.
    int modal_layers() const { return modal_layers_; }
    // The overlays a change of screen kept (waiting notices): counted again quietly, without lifting the
    // pause, since none of them closed.
    void keep_layers(int n) { modal_layers_ = n; }
    // Called by the tile action when an exploration finishes, after the tile's new state is stored.
    void tile_explore(const Cube& cube);
    void _handle_game_start();
    // Leaving a settlement (its end, abandoning it, saving to quit): the runtime state it owned goes
    // back to rest, so no screen after it sees its pauses, workers or selection.
    void _handle_game_end();
    void handle_game_ready();
    void _update_playtime();

    // The workers under way; each change emits workers_updated.
    int busy_explorers() const { return busy_explorers_; }
    int busy_builders() const { return busy_builders_; }
    void set_busy_explorers(int n);
    void set_busy_builders(int n);
    bool is_tile_overlay_visible() const { return is_tile_overlay_visible_; }
    void set_tile_overlay_visible(bool value);

    // The speed of the clock: the speeds row chosen in the settings (an out-of-range index is clamped).
    double speed() const;

    // --- Effects and requirements (effects.cpp, requirements.cpp) ---
    void add_fx(const EffectRecord& fx, std::optional<Cube> cube = std::nullopt);
    void remove_fx(const EffectRecord& fx, std::optional<Cube> cube = std::nullopt);
    void update_required_fx(const EffectRecord& fx, const Cube& cube);
    void remove_required_fx(const EffectRecord& fx, const Cube& cube);
    void add_artifact(const Artifact& artifact);
    void remove_artifact(const std::string& name);
    bool meets_requirements(const Requirements& requirements, std::optional<Cube> cube = std::nullopt) const;
    void _on_global_change(const std::string& key);
    // Adds (sign +1) or withdraws (sign -1) each amount, with its reaction.
    void _change_globals(const GlobalChanges& changes, double sign);

    // --- Production and currency (production.cpp) ---
    void calculate_currency_gain();
    void _gain_currency();
    void currency_change(double amount);
    void calculate_interest();

    // --- Seasons and winter (winter.cpp) ---
    void end_turn();
    void _update_season();
    void _update_winter_loss(bool recompute_base);
    void handle_winter();
    // A toll the heart on hand cannot pay, with no vegvisir left: the settlement-over overlay with
    // GAME_LOST, the clock unpaused under the time-only pause (called by the winter overlay).
    void _handle_winter_loss();

    // --- Homestead upgrade and masteries (homestead.cpp) ---
    double upgrade_get_threshold(int index) const;
    void upgrade_trigger();
    void upgrade_complete();
    void upgrade_homestead();
    void choose_mastery(int index);

    // --- Quests (quests.cpp) ---
    void _quest_on_progress_changed();
    void _quest_count_houses();
    void _quest_check_uniques();
    void _quest_check_rainbow_production();
    void _quest_add_production_from(const std::string& building);
    void _quest_on_tile_explore(const Cube& cube);

    // --- Exploration outcomes (exploration.cpp) ---
    std::string roll_event();
    void handle_event(const std::string& key);
    // The landmark, event or curiosity found on a freshly explored tile.
    void _resolve_tile_discovery(const Cube& cube);

    // --- Modes, settlement end and saga end (modes.cpp) ---
    void start_saga();
    void start_expedition();
    void select_difficulty(int level);
    void start_daily(int clan, int region, int setup);
    void start_gauntlet(int quest, int region, int clan);
    void start_game();
    void continue_game(int type);
    void complete_settlement();
    void end_game(int result);
    void end_saga();
    void abandon(int type);
    // False when the save failed: nothing is left then, the settlement goes on.
    bool save_and_quit();
    void _apply_favors();
    void _add_clan_artifact();
    void _unlock_settlement_achievements();
    // A settlement ends once: the first win or loss opens the settlement-over overlay and later requests
    // are absorbed until the next start of play. False when the settlement already ended.
    bool _begin_settlement_end();
    bool is_settlement_over = false;
    // A saga run is over at six won settlements or three failed ones (lost or abandoned).
    static bool saga_is_over(const SagaRecord& saga);
    // The renown a win of the current settlement of the run earns: the level's (or the daily's) base
    // times the multiplier of the wins already in the run.
    struct RenownAward {
        int base = 0;
        double multiplier = 1;
        int amount = 0;
    };
    static RenownAward settlement_renown(const SagaRecord& saga);
    // Waits for the map of a starting settlement to be ready, then shows the region's arrival.
    Connection arrival_watch;

    // --- Building placement and removal (buildings.cpp) ---
    bool building_can_build(const std::string& key) const;
    void building_add(const std::string& key, const Cube& cube);
    void building_remove(const std::string& key, const Cube& cube);
    void _handle_building_change(const Cube& cube);
    void _recount_vacant_bonus();
    bool is_building_disabled(const Cube& cube) const;
    bool has_neighbouring_passable_tile(const Cube& cube) const;
    // What a construction of the key costs now: its base cost, `construction_cost`, and its price per
    // copy for every copy finished or under construction. Not floored; nullopt for a kind that is never
    // constructed (or without a game).
    std::optional<double> building_cost(const std::string& key) const;
    // The quest recounts after a building is added or removed.
    void _quest_after_building_change(const std::string& key);

    // --- Hook points of the rules ---
    struct RuleHooks {
        std::function<void()> end_turn;                 // a moon ended
        std::function<void()> calculate_currency_gain;  // production was dirty at a frame
        std::function<void()> recount_vacant;           // after an exploration's signals
        std::function<void(const Cube&)> quest_on_tile_explore;
        // The landmark, event or curiosity hidden on an explored tile.
        std::function<void(const Cube&)> resolve_tile_discovery;
    };
    RuleHooks rules;

    Data& data;
    Settings& settings;
    const Clock& clock;
    // Never null: the null players stand in until the window wires the real ones.
    Sfx* sfx;
    Music* music;
    // Null where no leaderboard is wired (tests): nothing is submitted.
    Backend* backend = nullptr;
    // Continuations of the rules: "wait one frame", "wait for game_ready". Run at the start of every frame.
    Scheduler scheduler;

  private:
    void install_rule_hooks();  // rule_hooks.cpp
    void connect_signal_tap();  // logic_signals.cpp
    // The seams to Data and Settings (logic_context.cpp).
    GameRecord* current_game() const;
    bool pause_exploration_on() const;
    void trim_currency_to_cap();
    std::size_t cap_index_ = static_cast<std::size_t>(-1);  // where "currency_cap" sat in the rule values
    std::string screen_;
    std::string screen_last_;
    std::optional<Cube> selected_tile_;
    int modal_layers_ = 0;
    int busy_explorers_ = 0;
    int busy_builders_ = 0;
    bool is_tile_overlay_visible_ = true;

    std::vector<Connection> tap_connections_;
};

}  // namespace hx
