#include "engine/widgets/label.h"

#include <cmath>

#include "engine/text/text_system.h"

namespace hx::engine {

Label::Label(std::string text) : text_(std::move(text)) {
    set_mouse_filter(MouseFilter::IGNORE);
    resized_connection_ = resized.connect([this] {
        // Only wrapped or aligned text moves with the width; a resize never changes the minimum
        // width, but a wrapped label's height follows its width.
        if (layout_width() != laid_width_) {
            dirty_ = true;
            if (style_.wrap) update_minimum_size();
        }
    });
}

Label::~Label() = default;

void Label::invalidate() {
    dirty_ = true;
    update_minimum_size();
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

void Label::set_font_size(int pixels) {
    pixels = std::clamp(pixels, 1, 1000);
    if (pixels == style_.size) return;
    style_.size = pixels;
    invalidate();
}

void Label::set_family(text::Family family) {
    if (family == style_.face.family) return;
    style_.face.family = family;
    invalidate();
}

void Label::set_bold(bool bold) {
    if (bold == style_.face.bold) return;
    style_.face.bold = bold;
    invalidate();
}

void Label::set_italic(bool italic) {
    if (italic == style_.face.italic) return;
    style_.face.italic = italic;
    invalidate();
}

void Label::set_align(text::Align align) {
    if (align == style_.align) return;
    style_.align = align;
    invalidate();
}

void Label::set_autowrap(bool on) {
    if (on == style_.wrap) return;
    style_.wrap = on;
    invalidate();
}

void Label::set_line_spacing(float share) {
    if (!std::isfinite(share) || share <= 0) share = 1;
    if (share == style_.line_spacing) return;
    style_.line_spacing = share;
    invalidate();
}

void Label::set_language(std::string language) {
    if (language == language_) return;
    language_ = std::move(language);
    invalidate();
}

int Label::layout_width() const {
    // Left-aligned unwrapped text does not depend on the width: no relayout while it is resized.
    if (!style_.wrap && style_.align == text::Align::LEFT) return 0;
    return std::max(0, static_cast<int>(std::floor(size().x)));
}

const text::TextLayout& Label::text_layout() const {
    text::TextSystem& system = text::text_system();
    const int width = layout_width();
    if (dirty_ || width != laid_width_ || system.revision() != laid_revision_) {
        text::TextStyle style = style_;
        style.width = width;
        style.wrap = style_.wrap && width > 0;
        style.language = language_.empty() ? system.fonts().language() : language_;
        layout_ = text::layout_text(system.fonts(), parse(text_, style_.align), style, image_sizer());
        dirty_ = false;
        laid_width_ = width;
        laid_revision_ = system.revision();
        ++layout_count_;
        laid_out();
    }
    return layout_;
}

Vec2 Label::text_origin() const {
    const text::TextLayout& l = text_layout();
    float y = 0;
    const float spare = size().y - static_cast<float>(l.height);
    if (valign_ == VerticalAlign::CENTER) y = std::floor(spare / 2);
    if (valign_ == VerticalAlign::BOTTOM) y = spare;
    return {0, y};
}

Vec2 Label::content_minimum_size() const {
    const text::TextLayout& l = text_layout();
    // A wrapped label can be as narrow as anyone likes; it grows downwards instead.
    const float w = style_.wrap ? 0.0f : static_cast<float>(l.content_width);
    return {w, static_cast<float>(l.height)};
}

text::RichText Label::parse(std::string_view text, text::Align align) const {
    return text::plain_rich_text(text, align);
}

void Label::draw_text(DrawList& list, const text::TextLayout& layout, Vec2 origin) const {
    text::text_system().draw_layout(list, layout, origin, color_, {});
}

void Label::draw(DrawList& list) {
    const text::TextLayout& l = text_layout();
    if (l.runs.empty() && l.images.empty()) return;
    draw_text(list, l, text_origin());
}

}  // namespace hx::engine
