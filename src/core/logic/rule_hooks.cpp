// Where the rules are wired into the clock's hook points. Each system owns its part of the rules; this
// one place connects the clock to them, so the clock never depends on which rules exist yet. A hook
// left empty does nothing.
#include "core/logic/logic.h"

namespace hx {

void Logic::install_rule_hooks() {
    ClockSystem::RuleHooks& rules = clock_.rule_hooks();
    rules.resolve_tile_discovery = [this](const Cube& cube) { effects_._resolve_tile_discovery(cube); };
    rules.end_turn = [this] { winter_.end_turn(); };
    rules.calculate_currency_gain = [this] { production_.calculate_currency_gain(); };
    rules.recount_vacant = [this] { production_._recount_vacant_bonus(); };
    rules.quest_on_tile_explore = [this](const Cube& cube) { quests_.on_tile_explore(cube); };
}

}  // namespace hx
