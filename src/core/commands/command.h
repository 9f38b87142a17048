#pragma once
// What every request of the player is: a command with a `check` that says why it would be refused
// (nothing when it may go ahead) without changing anything, and an `apply` that carries it out on
// what the command works on, its scope. The window's views, the driver and the bot submit the same
// commands, so a request is judged one way everywhere.
//
// A new request is one struct beside its family (tile_, winter_, home_, profile_, mode_, menu_commands)
// with its arguments as fields, `Check check(const Scope&) const` and `void apply(Scope&) const`; a new
// reason for a refusal is one line of Refusal::Why. The check asks the button's own judgement first and
// whether its overlay or screen is in front last, so a view may grey its button by the same check.
#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/run/run_tap.h"

namespace hx {

struct Refusal {
    enum class Why {
        NO_GAME,            // no settlement in play
        OVERLAY_OPEN,       // the map takes no input under an overlay
        NO_TILE,            // no tile at the cube
        NOT_OFFERED,        // the tile has nothing to raze; the button is not offered here
        NOT_UNEXPLORED,     // exploring a tile that is explored
        BEING_EXPLORED,     // exploring a tile whose exploration is under way
        NOTHING_TO_CANCEL,  // no action under way that may be cancelled
        UNKNOWN_BUILDING,   // the building is not on the tile's offer
        CANNOT_BUILD,       // refused without a reason the player is shown
        NOTICE,             // refused with the text key the player reads
        NOT_SHOWN,          // the overlay or screen the request belongs to is not the one in front
        NOT_YET,            // the button is shown but not offered yet (the toll is not rolled)
        DONE_ALREADY,       // the step the button takes is behind (the toll is rolled)
        UNPAID,             // the toll the heart cannot pay must be saved with a vegvisir first
        NO_POINTS,          // no mastery point left to spend
        LAST_RANK,          // the mastery or favour has no rank left to take
        UNKNOWN_ITEM,       // no clan, favour or mastery of that index on offer
        OWNED,              // the clan is bought already
        TOO_DEAR,           // not enough renown
        NO_RANK,            // no rank of the favour bought to give back
        LOCKED,             // the mode is locked: the key says until when
        SAVED,              // the mode has a saved run: continue or abandon it first
        NOT_SAVED,          // no saved run of the mode to continue
        RUNNING,            // a settlement is running
        NOT_TODAYS,         // not the set-up the day or the week draws
        WON_ALREADY,        // the mission is won already in this attempt
        NO_ATTEMPTS_LEFT,   // the week's gauntlet attempts are all used
    };
    Why why = Why::NOTICE;
    std::string key;  // with NOTICE or LOCKED: the refusal's text key
};
using Check = std::optional<Refusal>;

inline Refusal refusal(Refusal::Why why, std::string key = {}) {
    return Refusal{why, std::move(key)};
}

// A command on its scope: a check that leaves the scope as it was, an apply that acts on it.
template <class C, class Scope>
concept CommandOn = requires(const C& command, const Scope& seen, Scope& changed) {
    { command.check(seen) } -> std::same_as<Check>;
    command.apply(changed);
};

// Applies a command that was checked, telling the run in play of it first (a result the command
// submits then carries it). A command that a run replays says so with `recorded()`: the request in
// the words the replay reads.
template <class Scope, class Command, class... Extra>
decltype(auto) apply_checked(Scope& scope, const Command& command, Extra&... extra) {
    std::optional<nlohmann::ordered_json> op;
    if constexpr (requires { command.recorded(); })
        if (run_tap::listening()) op = command.recorded();
    run_tap::Request request(op ? &*op : nullptr);
    return command.apply(scope, extra...);
}

// Checks, then applies; the refusal when the check refused.
template <class Scope, CommandOn<Scope> Command>
Check submit(Scope& scope, const Command& command) {
    Check refused = command.check(scope);
    if (!refused) apply_checked(scope, command);
    return refused;
}

// A button is greyed when its command is refused for a reason other than its overlay or screen not
// being in front (a tutorial above it leaves its buttons as they were).
inline bool disables(const Check& refused) {
    return refused && refused->why != Refusal::Why::NOT_SHOWN;
}

}  // namespace hx
