#pragma once
// The hub of the rules. The rules are split into systems, each owning its part of the runtime state
// (never saved) and its operations: the clock, effects, production, winter, the homestead, quests and
// the modes. Logic holds them, the signals every system publishes, and the requests of the screens (the
// screen on display, the overlays open, the selected tile, the workers under way); the records live in
// Data. While an operation runs (a frame of the clock, a command, a start or end of play) its signals
// are held and go out in order once it has returned, so no view or client reacts to a half-done step or
// ends the settlement under it; only the rules' own followers (connect_immediate) run inside it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio.h"
#include "core/config/enums.h"
#include "core/logic/clock_system.h"
#include "core/logic/effects_system.h"
#include "core/logic/homestead_system.h"
#include "core/logic/mode_system.h"
#include "core/logic/production_system.h"
#include "core/logic/quest_system.h"
#include "core/logic/winter_system.h"
#include "core/model/cube.h"
#include "core/signal.h"

namespace hx {

class Backend;
class Clock;
class Data;
class Settings;

class Logic {
    // First, so that the signals below can be bound to it.
    EventQueue events_;

  public:
    using Json = nlohmann::ordered_json;

    Logic(Data& data, Settings& settings, const Clock& clock);
    Logic(const Logic&) = delete;
    Logic& operator=(const Logic&) = delete;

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

    // --- The systems ---
    ClockSystem& clock() { return clock_; }
    const ClockSystem& clock() const { return clock_; }
    EffectsSystem& effects() { return effects_; }
    const EffectsSystem& effects() const { return effects_; }
    ProductionSystem& production() { return production_; }
    const ProductionSystem& production() const { return production_; }
    WinterSystem& winter() { return winter_; }
    const WinterSystem& winter() const { return winter_; }
    HomesteadSystem& homestead() { return homestead_; }
    const HomesteadSystem& homestead() const { return homestead_; }
    QuestSystem& quests() { return quests_; }
    const QuestSystem& quests() const { return quests_; }
    ModeSystem& modes() { return modes_; }
    const ModeSystem& modes() const { return modes_; }

    // One frame step of the clock, given the real seconds since the last frame.
    void frame(double real_seconds) { clock_.frame(real_seconds); }

    // --- Requests of the screens ---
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

    // The workers under way; each change emits workers_updated.
    int busy_explorers() const { return busy_explorers_; }
    int busy_builders() const { return busy_builders_; }
    void set_busy_explorers(int n);
    void set_busy_builders(int n);
    bool is_tile_overlay_visible() const { return is_tile_overlay_visible_; }
    void set_tile_overlay_visible(bool value);

    // --- What the rules are wired to ---
    Data& data;
    Settings& settings;
    // The outside world's time (days, seeds, playtime).
    const Clock& wall_clock;
    // Never null: the null players stand in until the window wires the real ones.
    Sfx* sfx;
    Music* music;
    // Null where no leaderboard is wired (tests): nothing is submitted.
    Backend* backend = nullptr;

  private:
    void install_rule_hooks();  // rule_hooks.cpp
    void connect_signal_tap();  // logic_signals.cpp
    std::string screen_;
    std::string screen_last_;
    std::optional<Cube> selected_tile_;
    int modal_layers_ = 0;
    int busy_explorers_ = 0;
    int busy_builders_ = 0;
    bool is_tile_overlay_visible_ = true;

    std::vector<Connection> tap_connections_;

    // After the wiring above, which they read as they are made.
    ClockSystem clock_{*this, data, settings};
    EffectsSystem effects_{*this, data, settings};
    ProductionSystem production_{*this, data, settings};
    WinterSystem winter_{*this, data, settings};
    HomesteadSystem homestead_{*this, data, settings};
    QuestSystem quests_{*this, data, settings};
    ModeSystem modes_{*this, data, settings};
};

}  // namespace hx
