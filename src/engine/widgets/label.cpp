#include "engine/widgets/label.h"

#include <algorithm>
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

void Label::set_fit_height(bool on) {
    if (on == fit_height_) return;
    fit_height_ = on;
    invalidate();
}

void Label::set_shrink_to_fit(bool on, float min_share) {
    min_share = std::clamp(min_share, 0.1f, 1.0f);
    if (on == shrink_ && min_share == shrink_floor_) return;
    shrink_ = on;
    shrink_floor_ = min_share;
    invalidate();
}

int Label::layout_width() const {
    // Left-aligned unwrapped text does not depend on the width: no relayout while it is resized.
    if (!style_.wrap && !shrink_ && style_.align == text::Align::LEFT) return 0;
    return std::max(0, static_cast<int>(std::floor(size().x)));
}

const text::TextLayout& Label::text_layout() const {
    text::TextSystem& system = text::text_system();
    const int width = layout_width();
    const int height = fit_height_ && style_.wrap ? std::max(0, static_cast<int>(std::floor(size().y))) : 0;
    if (dirty_ || width != laid_width_ || height != laid_height_ || system.revision() != laid_revision_) {
        text::TextStyle style = style_;
        style.width = width;
        style.wrap = style_.wrap && width > 0;
        style.language = language_.empty() ? system.fonts().language() : language_;
        const text::RichText rich = parse(text_, style_.align);
        if (shrink_ && width > 0) style.size = fitting_size(style, width);
        layout_ = text::layout_text(system.fonts(), rich, style, image_sizer());
        // Lines that run past the bottom of a box too small for them are set a size smaller, down
        // to the same floor as for the width.
        const int floor_size = std::max(1, static_cast<int>(std::ceil(style_.size * shrink_floor_)));
        while (height > 0 && style.wrap && layout_.height > height && style.size > floor_size) {
            --style.size;
            layout_ = text::layout_text(system.fonts(), rich, style, image_sizer());
        }
        laid_size_ = style.size;
        dirty_ = false;
        laid_width_ = width;
        laid_height_ = height;
        laid_revision_ = system.revision();
        ++layout_count_;
        laid_out();
    }
    return layout_;
}

int Label::fitting_size(text::TextStyle style, int width) const {
    text::TextSystem& system = text::text_system();
    // What must fit on one line: the whole text, or when it wraps its longest word.
    std::string widest = text_;
    if (style.wrap) {
        widest.clear();
        std::size_t start = 0;
        float most = -1;
        while (start <= text_.size()) {
            std::size_t end = text_.find_first_of(" \n", start);
            if (end == std::string::npos) end = text_.size();
            const std::string word = text_.substr(start, end - start);
            const float w = system.measure(word, style.size);
            if (w > most) {
                most = w;
                widest = word;
            }
            start = end + 1;
        }
    }
    style.wrap = false;
    style.width = 0;
    const text::RichText one = parse(widest, text::Align::LEFT);
    const int floor_size = std::max(1, static_cast<int>(std::ceil(style_.size * shrink_floor_)));
    int size = style_.size;
    for (;;) {
        style.size = size;
        const int w = text::layout_text(system.fonts(), one, style, image_sizer()).content_width;
        if (w <= width || size <= floor_size) return size;
        // Straight to about the size that fits, then a pixel at a time.
        size = std::max(floor_size, std::min(size - 1, size * width / std::max(1, w)));
    }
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
    // A wrapped label can be as narrow as anyone likes; it grows downwards instead. One that shrinks
    // to fit takes the width it is given.
    const float w = style_.wrap || shrink_ ? 0.0f : static_cast<float>(l.content_width);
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
