#pragma once
// The timed actions on tiles: exploring, constructing, razing, burning and upgrading the homestead;
// what each costs and takes, how it advances on the clock and what it calls when it completes or is
// cancelled, the worker limits and what activating a tile does. Headless: the tile views only listen.
// Every tile advances in world order (the order tiles were created), so which actions complete first on
// a shared tick never depends on how the map happens to be drawn.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/model/cube.h"
#include "core/model/ordered_map.h"
#include "core/model/records.h"
#include "core/signal.h"
#include "core/text/keyed_text.h"

namespace hx {

class Data;
class Logic;
class ConfirmModel;

class TileActions {
  public:
    // What an activation did.
    enum class Activation {
        IGNORED,   // no settlement in play, an overlay open, or no such tile
        SELECTED,  // a first activation: the tile is now selected
        NOTHING,   // a rule that does nothing (explored glacier, fire, an action about to end, a unique)
        CONFIRM,   // asked whether to cancel the action under way
        HOME,      // opened the homestead page
        EXPLORE,   // started exploring
        BUILD,     // opened the construction choice
        RAZE,      // opened the building details with the raze action
        NOTICE,    // refused with a notice
    };
    struct ActivationResult {
        Activation what = Activation::IGNORED;
        std::string notice;  // the refusal's key with NOTICE
    };

    // A null confirm model: cancellation requests open nothing (no overlay to confirm in).
    TileActions(Data& data, Logic& logic, ConfirmModel* confirm);
    TileActions(const TileActions&) = delete;
    TileActions& operator=(const TileActions&) = delete;

    // A refusal: the view plays "disabled" and shows the key's text above the tile.
    Signal<Cube, std::string> notice;
    // A line shown above the tile ("T_UI_ACTION_COMPLETED", "T_UI_ACTION_CANCELLED"), for the view to
    // translate.
    Signal<Cube, KeyedText> pop_label;

    // Registers the world's tiles that are not registered yet, in world order, computing their
    // exploration cost. Called when the screen is built and whenever the world grew.
    void set_up_tiles();
    // On exploration_cost_changed: every registered tile's cost again.
    void update_exploration_costs();

    // The last computed exploration cost of a tile; nullopt for a tile never set up.
    std::optional<int> exploration_cost(const Cube& v) const;
    // The cost as it would be computed now.
    int compute_exploration_cost(const Cube& v) const;
    // Seconds of game time, 5 to 30.
    double exploration_time(const Cube& v) const;
    // Whole moons as the tile shows them; 0 when everything is instant.
    int exploration_moons(const Cube& v) const;
    // The heart a construction of the key costs now (not floored); 0 for an unknown key.
    int construction_cost(const std::string& key) const;
    // Seconds of game time, at least one moon.
    double construction_time(const std::string& key) const;
    double upgrade_time() const;

    // The actions. None checks heart, workers or requirements: their callers do.
    void explore(const Cube& v);
    void build(const Cube& v, const std::string& key);
    void raze(const Cube& v);
    void burn(const Cube& v);
    void upgrade();
    // One tick of game seconds: every tile's active status, in world order.
    void advance(double delta);
    // The confirmed cancellation of the tile's action under way.
    void _cancel_action(const Cube& v);

    // The tile has an active status of one of the types.
    bool match_status(const Cube& v, std::initializer_list<int> types) const;
    // Cancellation would be offered: an exploring, building or razing status with 0.1 s or more left.
    bool can_cancel(const Cube& v) const;

    // The player presses accept on the tile.
    ActivationResult activate(const Cube& v);

    // What a tile shows on the map, decided here so that the view only draws it.
    enum class TileIcon { NONE, HOMESTEAD, EXPLORE, BUILD, CANCEL, FIRE };
    // The icon of the action an activation offers; none while the ring shows the cancel icon.
    TileIcon action_icon(const Cube& v) const;
    // The icon inside the progress ring of the action under way; NONE when nothing is under way.
    TileIcon ring_icon(const Cube& v) const;
    // The tile's name panel as keys: "Unexplored", the unique's name, the homestead's level, or the
    // terrain with the building standing or under construction ("Woodland – Woodcutter" once shown).
    struct NamePanel {
        std::string name;
        std::string building;  // "" when none stands or is under construction
        friend bool operator==(const NamePanel&, const NamePanel&) = default;
    };
    NamePanel name_panel(const Cube& v) const;
    // The exploring rule of an activation on an unexplored tile: the refusals in their order, or the
    // exploration started. NOTHING for a tile that is not unexplored.
    ActivationResult request_exploration(const Cube& v);
    // The key of the refusal the exploring rule would give now; "" when the exploration may start.
    std::string exploration_refusal(const Cube& v) const;
    // A refused press: the "disabled" sound and the refusal's notice above the tile.
    void show_refusal(const Cube& v, const std::string& key);
    // The cancelling rule: asks the confirmation for the action under way. False when none is offered.
    bool request_cancel(const Cube& v);

  private:
    void start(const Cube& v, StatusEntry entry, bool instant);
    void complete(const Cube& v, const StatusEntry& entry);
    void complete_exploration(const Cube& v);
    void complete_construction(const Cube& v, const std::string& key);
    void complete_raze(const Cube& v);
    void remove_building(const Cube& v);
    void refuse(const Cube& v, const std::string& key, ActivationResult& out);
    void deselect();
    double global(RuleValue id) const;
    TileRecord* tile(const Cube& v) const;

    Data& data_;
    Logic& logic_;
    ConfirmModel* confirm_;
    OrderedMap<Cube, int> costs_;  // registered tiles in world order, with their exploration cost
    // World indices of the registered tiles that may hold an active status, ascending. A tick walks
    // only these instead of the whole map; an entry whose status has ended is dropped when next met.
    std::vector<std::size_t> active_;
    void mark_active(const Cube& v);
};

// The sound key of a terrain kind ("TERRAIN_GRASSLAND"); "" for a value that is no terrain.
std::string terrain_sound(int kind);

}  // namespace hx
