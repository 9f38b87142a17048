#pragma once
// A one-line text field. The OS text input (and the IME) is on only while the field has the focus,
// with the IME's box placed at the field; committed text arrives as TEXT events, the IME's
// composition as TEXT_EDITING. Keys that edit or type are taken, so they never reach game actions.
#include <functional>
#include <string>

#include "engine/control.h"

namespace hx::engine {

class TextField : public Control {
  public:
    TextField();
    ~TextField() override;

    void set_text(const std::string& utf8);
    const std::string& text() const { return text_; }
    // In characters (code points); 0 for no limit.
    void set_max_length(int chars) { max_length_ = chars < 0 ? 0 : chars; }
    // Shown faded while the field is empty.
    void set_placeholder(std::string text) { placeholder_ = std::move(text); }
    const std::string& placeholder() const { return placeholder_; }
    void set_font_size(int px) { font_size_ = px; }
    void set_colors(Color text, Color placeholder, Color background) {
        text_color_ = text;
        placeholder_color_ = placeholder;
        background_ = background;
    }
    // Draws the field's ground (and its focus mark) instead of the flat background and outline.
    using BackgroundPainter = std::function<void(DrawList& list, const Rect& r, bool focused)>;
    void set_background_painter(BackgroundPainter painter) { background_painter_ = std::move(painter); }
    // Room between the field's left edge and its text (a framed ground has a border to keep clear of).
    void set_padding(float px) { padding_ = px < 0 ? 0 : px; }
    // Byte offset of the caret, always at a character boundary.
    std::size_t caret() const { return caret_; }
    void set_caret(std::size_t byte_offset);
    const std::string& composition() const { return composition_; }

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    void gui_input(InputEvent& e) override;
    void draw(DrawList& list) override;

  protected:
    void on_focus_enter() override;
    void on_focus_exit() override;
    void on_exit_tree() override;
    Vec2 content_minimum_size() const override { return {80, static_cast<float>(font_size_) * 1.5f}; }

  private:
    void insert(const std::string& utf8);
    void erase_before();
    void erase_after();
    std::size_t prev_boundary(std::size_t at) const;
    std::size_t next_boundary(std::size_t at) const;
    void place_ime_box();

    std::string text_;
    std::string placeholder_;
    std::string composition_;
    std::size_t caret_ = 0;
    int max_length_ = 0;
    int font_size_ = 28;
    bool text_input_on_ = false;
    Color text_color_ = Color::rgba8(56, 19, 14);
    Color placeholder_color_ = Color::rgba8(56, 19, 14, 110);
    BackgroundPainter background_painter_;
    float padding_ = 8;
    Color background_ = Color::rgba8(244, 246, 247, 230);
};

// Characters (code points) in a UTF-8 text; bytes of broken sequences count one each.
std::size_t utf8_length(const std::string& text);
// The longest prefix of at most `chars` characters, never cutting one in two.
std::string utf8_prefix(const std::string& text, std::size_t chars);

}  // namespace hx::engine
