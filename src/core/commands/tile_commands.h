#pragma once
// The player's requests on the map, each a command: `check` says why it would be refused (nothing when
// it may go ahead) without changing anything, `apply` carries it out. The tile views, the build and raze
// overlays, the driver and the bot all submit these, so a request is judged the same way everywhere.
#include <optional>
#include <string>

#include "core/model/cube.h"
#include "core/world/tile_actions.h"

namespace hx {

class ConfirmModel;
class Data;
class Logic;

// What a map command works on: the settlement's records, its clock and its tile actions.
struct MapScope {
    Logic& logic;
    Data& data;
    TileActions& actions;
};

struct Refusal {
    enum class Why {
        NO_GAME,            // no settlement in play
        OVERLAY_OPEN,       // the map takes no input under an overlay
        NO_TILE,            // no tile at the cube
        NOT_OFFERED,        // the tile has nothing to raze
        NOT_UNEXPLORED,     // exploring a tile that is explored
        BEING_EXPLORED,     // exploring a tile whose exploration is under way
        NOTHING_TO_CANCEL,  // no action under way that may be cancelled
        UNKNOWN_BUILDING,   // the building is not on the tile's offer
        CANNOT_BUILD,       // refused without a reason the player is shown
        NOTICE,             // refused with the text key the player reads
    };
    Why why = Why::NOTICE;
    std::string key;  // with NOTICE: the refusal's text key
};
using Check = std::optional<Refusal>;

// The player presses accept on a tile: select it first, then act on it (explore, build, raze, home,
// cancel), as the tile's state decides.
struct ActivateCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    TileActions::ActivationResult apply(MapScope& scope) const;
};

// Explore an unexplored tile straight away. A refusal with a notice gives the player the same feedback
// as a press on the tile.
struct ExploreCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    TileActions::ActivationResult apply(MapScope& scope) const;
};

// The cancellation of the action under way on a tile, confirmed.
struct CancelCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    void apply(MapScope& scope, ConfirmModel& confirm) const;
};

// Start the construction of a building, as the build overlay's button does: its offer and its rules
// decide (the overlay is the open layer, so the map's gate is not asked).
struct BuildCommand {
    Cube cube;
    std::string building;
    Check check(const MapScope& scope) const;
    void apply(MapScope& scope) const;
};

// Start razing the building on a tile, as the raze overlay's button does.
struct RazeCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    void apply(MapScope& scope) const;
};

// A press on the tile opens the construction choice: explored free land that is not glacier, with no
// action under way.
bool offers_construction(const TileRecord& tile);
// A press on the tile opens the building's details with razing: a finished building other than the
// homestead, with no action under way.
bool offers_razing(const TileRecord& tile, const Cube& cube);

// The map's own gate: a settlement in play, no overlay open, a tile at the cube.
Check check_map_input(const MapScope& scope, const Cube& cube);

// Checks, then applies; the refusal when the check refused.
template <class Command>
Check submit(MapScope& scope, const Command& command) {
    Check refused = command.check(scope);
    if (!refused) command.apply(scope);
    return refused;
}

}  // namespace hx
