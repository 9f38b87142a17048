/*
 * Holds one shared context, created empty on the first call.
 */
#include "game/ui/ui_context.h"

namespace hx::game {

UiContext& ui_context() {
    static UiContext context;
    return context;
}

}  // namespace hx::game
