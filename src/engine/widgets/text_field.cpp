/*
 * Edits a line of UTF-8 held as bytes, with the caret as a byte offset that each edit moves by
 * whole characters. Events enter through gui_input; edits update text_ and caret_ before emitting
 * text_changed, so listeners see both in step. The IME's composition stays outside text_ and is
 * merged in only for drawing. SDL's text input is global state, so text_input_on_ records whether
 * this field started it, and losing focus, leaving the tree or destruction stops it only then.
 */
#include "engine/widgets/text_field.h"

#include <SDL.h>

#include <cmath>

#include "engine/draw_list.h"
#include "engine/text_painter.h"

namespace hx::engine {

namespace {
// Bytes after the first of a multi-byte character have 10 as their top bits: é is C3 A9, and only
// A9 matches.
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

std::size_t utf8_length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!continuation(c)) ++n;
    return n;
}

std::string utf8_prefix(const std::string& text, std::size_t chars) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!continuation(static_cast<unsigned char>(text[i]))) {
            // The cut falls where the next character would start, so trailing bytes stay with
            // theirs: two characters of "aéb" are its first three bytes.
            if (n == chars) return text.substr(0, i);
            ++n;
        }
    }
    return text;
}

TextField::TextField() {
    set_focus_mode(FocusMode::ALL);
}

TextField::~TextField() {
    if (text_input_on_) SDL_StopTextInput();
}

void TextField::set_text(const std::string& utf8) {
    std::string t = max_length_ > 0 ? utf8_prefix(utf8, static_cast<std::size_t>(max_length_)) : utf8;
    // One line: line breaks from a paste become spaces.
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    // The comparison comes after trimming and cleaning; an equal text leaves the caret alone and
    // emits nothing.
    if (t == text_) return;
    text_ = std::move(t);
    // The old offset could lie past the new end or inside a character.
    caret_ = text_.size();
    text_changed.emit(text_);
}

std::size_t TextField::prev_boundary(std::size_t at) const {
    if (at == 0) return 0;
    --at;
    while (at > 0 && continuation(static_cast<unsigned char>(text_[at]))) --at;
    return at;
}

std::size_t TextField::next_boundary(std::size_t at) const {
    if (at >= text_.size()) return text_.size();
    ++at;
    while (at < text_.size() && continuation(static_cast<unsigned char>(text_[at]))) ++at;
    return at;
}

// Offsets past the end stop at the end, and one inside a character moves back to its start: in
// "aé", 2 becomes 1.
void TextField::set_caret(std::size_t at) {
    at = std::min(at, text_.size());
    while (at > 0 && at < text_.size() && continuation(static_cast<unsigned char>(text_[at]))) --at;
    caret_ = at;
}

// Serves both typed and pasted text. Unlike set_text it drops line breaks and tabs instead of
// turning them into spaces.
void TextField::insert(const std::string& utf8) {
    std::string add;
    for (char c : utf8)
        if (c != '\n' && c != '\r' && c != '\t') add += c;
    if (max_length_ > 0) {
        std::size_t have = utf8_length(text_);
        // The text may already exceed a limit that was lowered later, and the unsigned subtraction
        // would then wrap round. With a limit of 10 and 8 characters present, the first 2 new ones
        // fit.
        std::size_t room = have >= static_cast<std::size_t>(max_length_) ? 0 : max_length_ - have;
        add = utf8_prefix(add, room);
    }
    if (add.empty()) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    text_changed.emit(text_);
}

void TextField::erase_before() {
    if (caret_ == 0) return;
    std::size_t from = prev_boundary(caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
    text_changed.emit(text_);
}

void TextField::erase_after() {
    if (caret_ >= text_.size()) return;
    std::size_t to = next_boundary(caret_);
    text_.erase(caret_, to - caret_);
    text_changed.emit(text_);
}

void TextField::gui_input(InputEvent& e) {
    if (e.type == InputType::TEXT) {
        insert(e.text);
        // The committed text replaces the composition; keeping it would draw both.
        composition_.clear();
        e.accept();
        return;
    }
    if (e.type == InputType::TEXT_EDITING) {
        composition_ = e.text;
        e.accept();
        return;
    }
    if (e.type != InputType::KEY || !e.pressed) {
        // Releases of the keys we take go with them.
        if (e.type == InputType::KEY && !e.pressed && (e.keycode >= 32 && e.keycode < 127)) e.accept();
        return;
    }
    // A case that breaks takes the key even if nothing changed, such as backspace at the start.
    // Only the return in the default case leaves it for others.
    switch (e.keycode) {
        case SDLK_BACKSPACE:
            erase_before();
            break;
        case SDLK_DELETE:
            erase_after();
            break;
        case SDLK_LEFT:
            caret_ = prev_boundary(caret_);
            break;
        case SDLK_RIGHT:
            caret_ = next_boundary(caret_);
            break;
        case SDLK_HOME:
            caret_ = 0;
            break;
        case SDLK_END:
            caret_ = text_.size();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            text_submitted.emit(text_);
            break;
        default:
            // Printable keys type (their text arrives as TEXT); with Ctrl or Meta they are shortcuts.
            if (e.keycode >= 32 && e.keycode < 127 && !(e.modifiers & (MOD_CTRL | MOD_META))) break;
            if ((e.modifiers & (MOD_CTRL | MOD_META)) && e.keycode == SDLK_v) {
                // SDL hands over a buffer that the caller must release with SDL_free.
                if (char* clip = SDL_GetClipboardText()) {
                    insert(clip);
                    SDL_free(clip);
                }
                break;
            }
            return;  // not ours: focus moves, cancel and the rest go on
    }
    e.accept();
}

void TextField::place_ime_box() {
    if (!tree()) return;
    Rect r = tree()->canvas_to_window().apply(global_rect());
    // SDL wants whole window pixels: the corner is rounded down and the size up.
    SDL_Rect box{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                 static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
    SDL_SetTextInputRect(&box);
}

void TextField::on_focus_enter() {
    place_ime_box();
    SDL_StartTextInput();
    text_input_on_ = true;
}

void TextField::on_focus_exit() {
    if (text_input_on_) SDL_StopTextInput();
    text_input_on_ = false;
    composition_.clear();
}

// Leaving the tree stops text input even if no focus exit came first; the cleared flag keeps the
// two from stopping it twice.
void TextField::on_exit_tree() {
    if (text_input_on_) SDL_StopTextInput();
    text_input_on_ = false;
    Control::on_exit_tree();
}

void TextField::draw(DrawList& list) {
    if (background_painter_)
        background_painter_(list, local_rect(), has_focus());
    else
        list.rect(local_rect(), background_);
    const float pad = padding_;
    TextPainter* p = text_painter();
    // Without a text painter no text is drawn, but the font size still gives the caret a height.
    float line = p ? p->line_height(font_size_) : static_cast<float>(font_size_);
    float y = (size().y - line) / 2;
    // The composition appears at the caret: "abc" with the caret at 2 and "x" being composed shows
    // "abxc".
    std::string shown = text_.substr(0, caret_) + composition_ + text_.substr(caret_);
    if (p) {
        if (shown.empty() && !placeholder_.empty())
            p->draw(list, {pad, y}, placeholder_, font_size_, placeholder_color_);
        else
            p->draw(list, {pad, y}, shown, font_size_, text_color_);
    }
    if (has_focus()) {
        // Measured up to the end of the composition, so the caret stands after what is being
        // composed.
        float x = pad + (p ? p->measure(text_.substr(0, caret_) + composition_, font_size_) : 0);
        // A steady caret: blinking would need a redraw clock for one line.
        list.rect({x, y, 2, line}, text_color_);
    }
    if (has_focus() && !background_painter_) list.rect_outline(local_rect(), Color::rgba8(203, 129, 24), 2);
}

}  // namespace hx::engine
