/*
 * Turns the player's requests on a tile into a check that names the reason for a refusal and an
 * apply that hands the work to the tile actions. Activating, exploring and cancelling pass the
 * shared map gate first, while building and razing ask their overlay's model instead. Each apply
 * holds the event queue before it acts. The recorded forms name the operation and its cube, and
 * building adds the building's key.
 */
#include "core/commands/tile_commands.h"

#include "core/data.h"
#include "core/logic/logic.h"
#include "core/screens/build_overlay.h"
#include "core/screens/confirm.h"
#include "core/screens/raze_overlay.h"

namespace hx {

EventQueue::Hold hold_events(MapScope& scope) {
    return scope.logic.hold_events();
}

bool offers_construction(const TileRecord& tile) {
    return tile.state == STATE_BUILDABLE && tile.terrain != TERRAIN_GLACIER &&
           tile.active_status() == nullptr;
}

bool offers_razing(const TileRecord& tile, const Cube& cube) {
    // The default cube is the homestead's place, so it is ruled out by position and not by its
    // building.
    return tile.state == STATE_BUILDING && cube != Cube{} && tile.building && tile.active_status() == nullptr;
}

Check check_map_input(const MapScope& scope, const Cube& cube) {
    const GameRecord* game = scope.data.game();
    if (!scope.logic.clock().is_in_game() || game == nullptr) return refusal(Refusal::Why::NO_GAME);
    if (scope.logic.modal_layers() != 0) return refusal(Refusal::Why::OVERLAY_OPEN);
    // Callers that get past this gate may use the game record and the result of world.find(cube)
    // without a null test, as ExploreCommand::check does.
    if (!game->world.contains(cube)) return refusal(Refusal::Why::NO_TILE);
    return std::nullopt;
}

Check ActivateCommand::check(const MapScope& scope) const {
    return check_map_input(scope, cube);
}

TileActions::ActivationResult ActivateCommand::apply(MapScope& scope) const {
    // The hold needs a name: an unnamed temporary would end at the semicolon, before activate()
    // runs. As a local it outlives the making of the return value.
    const auto held = hold_events(scope);
    return scope.actions.activate(cube);
}

Check ExploreCommand::check(const MapScope& scope) const {
    if (Check gate = check_map_input(scope, cube)) return gate;
    if (scope.data.game()->world.find(cube)->state != STATE_UNEXPLORED)
        return refusal(Refusal::Why::NOT_UNEXPLORED);
    // Asked ahead of the general refusal, so a tile already being explored gets its own reason and
    // not a notice.
    if (scope.actions.match_status(cube, {STATUS_EXPLORING})) return refusal(Refusal::Why::BEING_EXPLORED);
    std::string notice = scope.actions.exploration_refusal(cube);
    if (!notice.empty()) return refusal(Refusal::Why::NOTICE, std::move(notice));
    return std::nullopt;
}

TileActions::ActivationResult ExploreCommand::apply(MapScope& scope) const {
    const auto held = hold_events(scope);
    return scope.actions.request_exploration(cube);
}

Check CancelCommand::check(const MapScope& scope) const {
    if (Check gate = check_map_input(scope, cube)) return gate;
    if (!scope.actions.can_cancel(cube)) return refusal(Refusal::Why::NOTHING_TO_CANCEL);
    return std::nullopt;
}

void CancelCommand::apply(MapScope& scope, ConfirmModel& confirm) const {
    // Taken before the question is asked, so the hold covers both the request and its
    // confirmation.
    const auto held = hold_events(scope);
    // The tile asks its question, and the command answers it with yes.
    if (scope.actions.request_cancel(cube)) confirm.confirm();
}

Check BuildCommand::check(const MapScope& scope) const {
    if (scope.data.game() == nullptr) return refusal(Refusal::Why::NO_GAME);
    // A throwaway overlay model judges the offer, so the command and the button share one set of
    // rules. The const scope still allows this, as const does not reach through its reference
    // members.
    BuildOverlay offer(scope.logic, scope.data, cube);
    if (!offer.select_key(building)) return refusal(Refusal::Why::UNKNOWN_BUILDING);
    if (!offer.build_enabled()) {
        if (offer.hint_key().empty()) return refusal(Refusal::Why::CANNOT_BUILD);
        // The overlay's hint becomes the notice, so the refusal carries the reason the overlay
        // gives.
        return refusal(Refusal::Why::NOTICE, offer.hint_key());
    }
    return std::nullopt;
}

void BuildCommand::apply(MapScope& scope) const {
    const auto held = hold_events(scope);
    scope.actions.build(cube, building);
}

Check RazeCommand::check(const MapScope& scope) const {
    const GameRecord* game = scope.data.game();
    if (game == nullptr) return refusal(Refusal::Why::NO_GAME);
    const TileRecord* tile = game->world.find(cube);
    if (tile == nullptr) return refusal(Refusal::Why::NO_TILE);
    // Asked before the building test, so busy builders are reported even for a tile with nothing
    // to raze.
    if (RazeOverlay(scope.logic, scope.data, cube).builders_busy())
        return refusal(Refusal::Why::NOTICE, "T_UI_BUILDERS_BUSY");
    if (!tile->building) return refusal(Refusal::Why::NOT_OFFERED);
    return std::nullopt;
}

void RazeCommand::apply(MapScope& scope) const {
    const auto held = hold_events(scope);
    scope.actions.raze(cube);
}

namespace {
nlohmann::ordered_json cube_op(const Cube& c) {
    return nlohmann::ordered_json::array({c.x, c.y, c.z});
}
}  // namespace

nlohmann::ordered_json ActivateCommand::recorded() const {
    return {{"op", "activate"}, {"cube", cube_op(cube)}};
}

nlohmann::ordered_json ExploreCommand::recorded() const {
    return {{"op", "explore"}, {"cube", cube_op(cube)}};
}

nlohmann::ordered_json CancelCommand::recorded() const {
    return {{"op", "cancel"}, {"cube", cube_op(cube)}};
}

nlohmann::ordered_json BuildCommand::recorded() const {
    return {{"op", "build"}, {"cube", cube_op(cube)}, {"building", building}};
}

nlohmann::ordered_json RazeCommand::recorded() const {
    return {{"op", "raze"}, {"cube", cube_op(cube)}};
}

}  // namespace hx
