// The systems' seam to the records.
#include "core/data.h"
#include "core/logic/rule_system.h"

namespace hx {

GameRecord* RuleSystem::current_game() const {
    return data.game();
}

}  // namespace hx
