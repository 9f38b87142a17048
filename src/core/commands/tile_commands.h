#pragma once
// The player's requests on the map, each a command (command.h) on the map's scope. The tile views, the
// build and raze overlays, the driver and the bot all submit these.
#include <string>

#include "core/commands/command.h"
#include "core/model/cube.h"
#include "core/signal.h"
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

// The player presses accept on a tile: select it first, then act on it (explore, build, raze, home,
// cancel), as the tile's state decides.
struct ActivateCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    TileActions::ActivationResult apply(MapScope& scope) const;
    nlohmann::ordered_json recorded() const;
};

// Explore an unexplored tile straight away. A refusal with a notice gives the player the same feedback
// as a press on the tile.
struct ExploreCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    TileActions::ActivationResult apply(MapScope& scope) const;
    nlohmann::ordered_json recorded() const;
};

// The cancellation of the action under way on a tile, confirmed.
struct CancelCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    void apply(MapScope& scope, ConfirmModel& confirm) const;
    nlohmann::ordered_json recorded() const;
};

// Start the construction of a building, as the build overlay's button does: its offer and its rules
// decide (the overlay is the open layer, so the map's gate is not asked).
struct BuildCommand {
    Cube cube;
    std::string building;
    Check check(const MapScope& scope) const;
    void apply(MapScope& scope) const;
    nlohmann::ordered_json recorded() const;
};

// Start razing the building on a tile, as the raze overlay's button does.
struct RazeCommand {
    Cube cube;
    Check check(const MapScope& scope) const;
    void apply(MapScope& scope) const;
    nlohmann::ordered_json recorded() const;
};

// A press on the tile opens the construction choice: explored free land that is not glacier, with no
// action under way.
bool offers_construction(const TileRecord& tile);
// A press on the tile opens the building's details with razing: a finished building other than the
// homestead, with no action under way.
bool offers_razing(const TileRecord& tile, const Cube& cube);

// The map's own gate: a settlement in play, no overlay open, a tile at the cube.
Check check_map_input(const MapScope& scope, const Cube& cube);

// Held for a command's whole run: its signals go out once it is done. Every apply holds them, so a
// caller that checks and applies in two steps gets the same.
EventQueue::Hold hold_events(MapScope& scope);

}  // namespace hx
