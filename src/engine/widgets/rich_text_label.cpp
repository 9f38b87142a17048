/*
 * Extends the plain label with tagged text and inline pictures, by supplying the parser, image
 * sizes and drawing that the base layout code calls.
 */
#include "engine/widgets/rich_text_label.h"

#include "engine/text/rich_text.h"
#include "engine/text/text_system.h"
#include "engine/texture.h"

namespace hx::engine {

RichTextLabel::RichTextLabel(std::string text) : Label(std::move(text)) {}
RichTextLabel::~RichTextLabel() = default;

text::RichText RichTextLabel::parse(std::string_view text, text::Align align) const {
    return text::parse_rich_text(text, align);
}

text::ImageSizer RichTextLabel::image_sizer() const {
    return text::text_system().image_sizer();
}

void RichTextLabel::laid_out() const {
    images_.clear();
    // Null pictures are kept too, so that entry i still belongs to image i of the layout.
    for (const text::InlineImage& im : text_layout_unchecked().images)
        images_.push_back(text::text_system().image(im.path));
}

const std::vector<std::shared_ptr<Texture>>& RichTextLabel::images() const {
    // Brings a stale layout up to date first, which refills images_.
    text_layout();
    return images_;
}

void RichTextLabel::draw_text(DrawList& list, const text::TextLayout& layout, Vec2 origin) const {
    text::text_system().draw_layout(list, layout, origin, color(), images_);
}

}  // namespace hx::engine
