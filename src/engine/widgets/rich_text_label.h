#pragma once
// A label that reads the tag language of the game's texts ([center], [b], [i], [img=WxH]path[/img],
// [font=...], [color=...], line breaks): centring and pictures included in its minimum size.
// Pictures come from the text system's image provider when the text is laid out, and are kept
// for as long as the text shows them.
#include <memory>
#include <vector>

#include "engine/widgets/label.h"

namespace hx::engine {

class Texture;

class RichTextLabel : public Label {
  public:
    explicit RichTextLabel(std::string text = {});
    ~RichTextLabel() override;

    // The pictures of the current layout, in the order of text_layout().images (nullptr where the
    // provider had none: the space stays, nothing is drawn).
    const std::vector<std::shared_ptr<Texture>>& images() const;

  protected:
    text::RichText parse(std::string_view text, text::Align align) const override;
    text::ImageSizer image_sizer() const override;
    void laid_out() const override;
    void draw_text(DrawList& list, const text::TextLayout& layout, Vec2 origin) const override;

  private:
    mutable std::vector<std::shared_ptr<Texture>> images_;
};

}  // namespace hx::engine
