#pragma once
// How engine widgets that show editable text (the text field) measure and draw it. The text layer
// supplies the painter (shaped text, the right face per script); without one the field still edits,
// it just draws no glyphs.
#include <string_view>

#include "engine/geometry.h"

namespace hx::engine {

class DrawList;

class TextPainter {
  public:
    virtual ~TextPainter() = default;
    // Width in logical pixels of one line of UTF-8 text at a pixel size.
    virtual float measure(std::string_view utf8, int size) = 0;
    virtual float line_height(int size) = 0;
    // Draws one line with its top-left corner at `top_left`, in the list's current coordinates.
    virtual void draw(DrawList& list, Vec2 top_left, std::string_view utf8, int size, Color color) = 0;
};

// Process-wide, set once by whoever owns the fonts; nullptr clears it.
void set_text_painter(TextPainter* painter);
TextPainter* text_painter();

}  // namespace hx::engine
