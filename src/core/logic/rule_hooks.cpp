// Where the rules are wired into the clock's hook points. Each rule file of core/logic/ defines its
// Logic member functions; this one place connects them, so the clock never depends on which rules
// exist yet. A hook left empty does nothing.
#include "core/logic/logic.h"

namespace hx {

void Logic::install_rule_hooks() {
    rules.resolve_tile_discovery = [this](const Cube& cube) { _resolve_tile_discovery(cube); };
    rules.end_turn = [this] { end_turn(); };
    rules.calculate_currency_gain = [this] { calculate_currency_gain(); };
    rules.recount_vacant = [this] { _recount_vacant_bonus(); };
    rules.quest_on_tile_explore = [this](const Cube& cube) { _quest_on_tile_explore(cube); };
}

}  // namespace hx
