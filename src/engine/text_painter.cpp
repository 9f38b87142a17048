/*
 * Holds one unowned process-wide pointer, null until a painter is set, without locking.
 */
#include "engine/text_painter.h"

namespace hx::engine {

namespace {
TextPainter* g_painter = nullptr;
}

void set_text_painter(TextPainter* painter) {
    g_painter = painter;
}
TextPainter* text_painter() {
    return g_painter;
}

}  // namespace hx::engine
