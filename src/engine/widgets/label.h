#pragma once
// A label: text laid out in the label's rectangle, with its minimum size taken from the layout.
// Without autowrap the text needs its whole width; with it the label needs only the height its
// current width makes. Any change that moves the text (text, size, face, width, language) lays it
// out again, once, when it is next measured or drawn. Brackets in a Label are just brackets; the
// RichTextLabel reads the tag language.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/control.h"
#include "engine/text/text_layout.h"

namespace hx::engine {

enum class VerticalAlign { TOP, CENTER, BOTTOM };

class Label : public Control {
  public:
    explicit Label(std::string text = {});
    ~Label() override;

    void set_text(std::string text);
    const std::string& text() const { return text_; }

    void set_font_size(int pixels);
    int font_size() const { return style_.size; }
    void set_family(text::Family family);
    void set_bold(bool bold);
    void set_italic(bool italic);
    void set_align(text::Align align);
    text::Align align() const { return style_.align; }
    void set_vertical_align(VerticalAlign align) { valign_ = align; }
    VerticalAlign vertical_align() const { return valign_; }
    void set_autowrap(bool on);
    bool autowrap() const { return style_.wrap; }
    void set_line_spacing(float share);
    // A text wider than the label (a word too long to wrap, a translation too long for a button) is
    // laid out at a smaller size, down to min_share of the font size, rather than cut; the label
    // then needs no width of its own.
    void set_shrink_to_fit(bool on, float min_share = 0.6f);
    bool shrinks_to_fit() const { return shrink_; }
    // A wrapped label whose box is set from outside (not from its own minimum) also keeps its lines
    // within the box's height, set smaller down to the shrinking floor.
    void set_fit_height(bool on);
    // The size the text is laid out at now (the font size unless it had to shrink).
    int laid_font_size() const {
        text_layout();
        return laid_size_;
    }
    // The language of this label's text, where it is not the game's (each entry of a language
    // menu names its language in its own script); empty for the game's language.
    void set_language(std::string language);

    // The text's colour; [color] tags and the control's modulate act on top of it.
    void set_color(Color color) { color_ = color; }
    Color color() const { return color_; }

    // The layout for the current width, laid out again first if anything it depends on changed.
    const text::TextLayout& text_layout() const;
    // Top-left of the laid-out text in the label's own coordinates.
    Vec2 text_origin() const;
    // How many times the text was laid out, for tests of the relayout rules.
    std::size_t layout_count() const { return layout_count_; }

    void draw(DrawList& list) override;

  protected:
    Vec2 content_minimum_size() const override;
    virtual text::RichText parse(std::string_view text, text::Align align) const;
    virtual text::ImageSizer image_sizer() const { return {}; }
    // After every layout; the rich label fetches its pictures here.
    virtual void laid_out() const {}
    // The layout as it stands, for laid_out(), which runs inside text_layout().
    const text::TextLayout& text_layout_unchecked() const { return layout_; }
    virtual void draw_text(DrawList& list, const text::TextLayout& layout, Vec2 origin) const;
    // Marks the layout stale and tells the containers the minimum size may have changed.
    void invalidate();

  private:
    int layout_width() const;
    // The largest size, down to the shrink floor, at which the text (or its widest word) fits.
    int fitting_size(text::TextStyle style, int width) const;

    std::string text_;
    text::TextStyle style_;
    VerticalAlign valign_ = VerticalAlign::TOP;
    bool shrink_ = false;
    float shrink_floor_ = 0.6f;
    bool fit_height_ = false;
    mutable int laid_size_ = 0;
    Color color_ = Color::white();
    std::string language_;
    Connection resized_connection_;

    mutable text::TextLayout layout_;
    mutable bool dirty_ = true;
    mutable int laid_width_ = -1;
    mutable int laid_height_ = -1;
    mutable std::uint64_t laid_revision_ = 0;
    mutable std::size_t layout_count_ = 0;
};

}  // namespace hx::engine
