// Where the rules are wired into the clock's hook points. Each rule file of core/logic/ defines its
// Logic member functions; this one place connects them, so the clock never depends on which rules
// exist yet. A hook left empty does nothing.
#include "core/logic/logic.h"

namespace hx {

void Logic::install_rule_hooks() {}

}  // namespace hx
