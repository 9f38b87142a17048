/*
 * Turns marked-up or plain source text into paragraphs of styled spans, and reads the small values
 * (colours, picture sizes) that tags carry. The parser walks the source once from left to right:
 * line ends and tags change the paragraph list or a stack of open tags, and each stretch of text
 * takes its style from the stack as it stands at that moment. Alignment comes from the same stack
 * but belongs to the paragraph, so a change of it may start a new one. Spans copy their strings,
 * so the result does not depend on the source buffer.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>

#include "engine/text/unicode.h"

namespace hx::engine::text {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A leading minus passes, so callers do their own range check. The limit of 12 characters keeps
// the value far inside long long, and a number with something left behind it, such as "12px",
// gives nothing.
std::optional<long long> whole_number(std::string_view s) {
    s = trim(s);
    if (s.empty() || s.size() > 12) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// An opening tag still in force. A colour is kept as text here and parsed again by styled().
struct Open {
    std::string name;
    std::string value;
};

// Good for a single run(), which moves the result out. Once run() has opened the first paragraph
// the list never becomes empty again, which paragraph() relies on.
class Parser {
  public:
    Parser(std::string_view src, Align base) : src_(src), base_(base) {}

    RichText run() {
        start_paragraph(true);
        std::size_t i = 0;
        while (i < src_.size()) {
            const char c = src_[i];
            if (c == '\n') {
                start_paragraph(true);
                ++i;
            } else if (c == '\r') {
                ++i;
            } else if (c == '[') {
                i = tag(i);
            } else {
                std::size_t j = i;
                while (j < src_.size() && src_[j] != '[' && src_[j] != '\n' && src_[j] != '\r') ++j;
                add_text(src_.substr(i, j - i));
                i = j;
            }
        }
        // A paragraph opened only because an alignment tag closed at the very end holds nothing.
        if (out_.paragraphs.size() > 1 && !explicit_ && out_.paragraphs.back().spans.empty())
            out_.paragraphs.pop_back();
        return std::move(out_);
    }

  private:
    // Handles the tag starting at src_[at] == '['; returns where parsing goes on.
    std::size_t tag(std::size_t at) {
        const std::size_t close = src_.find(']', at + 1);
        const std::size_t next_open = src_.find('[', at + 1);
        // A bracket with no partner before the next '[' is literal, and parsing resumes right
        // behind it: in "a [x [b]c" the first bracket becomes text and [b] still works.
        if (close == std::string_view::npos || (next_open != std::string_view::npos && next_open < close)) {
            add_text("[");
            return at + 1;
        }
        const std::string_view body = src_.substr(at + 1, close - at - 1);
        const std::size_t after = close + 1;
        const std::string_view whole = src_.substr(at, after - at);
        if (!body.empty() && body.front() == '/') {
            // Closers of unknown names stay visible. A stray "[/img]" is one of them, since
            // image() consumes the one it matches.
            if (!closer(body.substr(1))) add_text(whole);
            return after;
        }
        // Without '=' eq is npos and substr takes the whole body as the name. has_value keeps
        // "[b=]" apart from "[b]"; the former ends up as text.
        const std::size_t eq = body.find('=');
        const std::string_view name = body.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
        const bool has_value = eq != std::string_view::npos;

        if (!has_value &&
            (name == "b" || name == "i" || name == "center" || name == "left" || name == "right")) {
            push(name, {});
            return after;
        }
        if (!has_value && (name == "lb" || name == "rb")) {
            add_text(name == "lb" ? "[" : "]");
            return after;
        }
        if (!has_value && name == "br") {
            start_paragraph(true);
            return after;
        }
        if (name == "font" && has_value && !trim(value).empty()) {
            push(name, trim(value));
            return after;
        }
        // Checked before the push, so that every colour on the stack is known to parse.
        if (name == "color" && has_value && parse_colour(value)) {
            push(name, value);
            return after;
        }
        if (name == "img") return image(value, has_value, after, whole);
        add_text(whole);
        return after;
    }

    // Takes everything up to the next "[/img]" as the path, brackets included, and goes on behind
    // it. An empty path or one that spans lines yields no picture, yet its source is still
    // consumed.
    std::size_t image(std::string_view value, bool has_value, std::size_t after, std::string_view whole) {
        const std::size_t end = src_.find("[/img]", after);
        if (end == std::string_view::npos) {
            add_text(whole);
            return after;
        }
        const std::string_view path = trim(src_.substr(after, end - after));
        if (!path.empty() && path.find('\n') == std::string_view::npos) {
            RichSpan span = styled();
            span.kind = RichSpan::Kind::IMAGE;
            span.text = std::string(path);
            if (has_value)
                if (auto size = parse_image_size(value)) span.width = size->width, span.height = size->height;
            paragraph().spans.push_back(std::move(span));
        }
        // 6 is the length of "[/img]".
        return end + 6;
    }

    bool closer(std::string_view name) {
        static constexpr std::string_view known[] = {"b", "i", "center", "left", "right", "font", "color"};
        if (std::find(std::begin(known), std::end(known), name) == std::end(known)) return false;
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (it->name == name) {
                const bool align = is_align(name);
                // std::next(it).base() is the forward iterator to the element that it refers to.
                // Only this entry goes, so tags may overlap: in "[b][i]x[/b]y" the y is still
                // italic.
                stack_.erase(std::next(it).base());
                if (align) alignment_changed();
                return true;
            }
        }
        return true;  // nothing of that kind is open: dropped
    }

    static bool is_align(std::string_view name) {
        return name == "center" || name == "left" || name == "right";
    }

    void push(std::string_view name, std::string_view value) {
        stack_.push_back({std::string(name), std::string(value)});
        if (is_align(name)) alignment_changed();
    }

    // The innermost open alignment tag wins; closing it brings back the one around it, or the base
    // alignment.
    Align current_align() const {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (it->name == "center") return Align::CENTER;
            if (it->name == "left") return Align::LEFT;
            if (it->name == "right") return Align::RIGHT;
        }
        return base_;
    }

    // Alignment belongs to whole lines: a change after some text starts a new line.
    void alignment_changed() {
        // Nested tags of the same alignment change nothing and must not break the line.
        if (paragraph().align == current_align()) return;
        if (paragraph().spans.empty()) {
            paragraph().align = current_align();
        } else {
            start_paragraph(false);
        }
    }

    // explicit_ tells whether the last paragraph came from a real line break or only from an
    // alignment change. In "[center]a[/center]\nb" the closing tag opens an implicit second
    // paragraph; the newline then claims it instead of adding another, so b stands on the second
    // line, not the third.
    void start_paragraph(bool is_explicit) {
        // A line break right after an alignment tag closed ends the line that tag already ended.
        if (is_explicit && !explicit_ && !out_.paragraphs.empty() && out_.paragraphs.back().spans.empty()) {
            out_.paragraphs.back().align = current_align();
            explicit_ = true;
            return;
        }
        out_.paragraphs.push_back({current_align(), {}});
        explicit_ = is_explicit;
    }

    RichParagraph& paragraph() { return out_.paragraphs.back(); }

    RichSpan styled() const {
        RichSpan s;
        // Goes from the outermost tag to the innermost, so a later font or colour overwrites an
        // earlier one.
        for (const Open& o : stack_) {
            if (o.name == "b") s.bold = true;
            if (o.name == "i") s.italic = true;
            if (o.name == "font") s.font = o.value;
            if (o.name == "color") s.rgba = parse_colour(o.value);
        }
        return s;
    }

    void add_text(std::string_view raw) {
        if (raw.empty()) return;
        // Re-encoding drops nothing visible but guarantees valid UTF-8 to the shaper.
        std::string clean;
        for (char32_t cp : decode_utf8(raw)) append_utf8(clean, cp == '\t' ? U' ' : cp);
        RichSpan s = styled();
        auto& spans = paragraph().spans;
        // Text of equal style joins the span before it: "a[lb]b" gives one span, not three.
        if (!spans.empty() && spans.back().kind == RichSpan::Kind::TEXT && spans.back().same_style(s)) {
            spans.back().text += clean;
            return;
        }
        s.text = std::move(clean);
        spans.push_back(std::move(s));
    }

    std::string_view src_;
    Align base_;
    RichText out_;
    std::vector<Open> stack_;
    bool explicit_ = true;
};

}  // namespace

RichText parse_rich_text(std::string_view source, Align base_align) {
    return Parser(source, base_align).run();
}

RichText plain_rich_text(std::string_view text, Align align) {
    RichText rich;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        // A length of npos takes the rest of the text. As nl + 1 is at most the text's size,
        // substr stays in range even when the text ends in a newline, which yields a last empty
        // paragraph. An empty text yields one empty paragraph too.
        const std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        RichParagraph p{align, {}};
        std::string clean;
        for (char32_t cp : decode_utf8(line))
            if (cp != '\r') append_utf8(clean, cp == '\t' ? U' ' : cp);
        if (!clean.empty()) {
            RichSpan span;
            span.text = std::move(clean);
            p.spans.push_back(std::move(span));
        }
        rich.paragraphs.push_back(std::move(p));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return rich;
}

std::string plain_text(const RichText& text) {
    std::string out;
    for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
        // The break is added for each paragraph after the first, so one that holds only pictures
        // comes out as an empty line.
        if (p) out += '\n';
        for (const RichSpan& s : text.paragraphs[p].spans)
            if (s.kind == RichSpan::Kind::TEXT) out += s.text;
    }
    return out;
}

std::optional<std::uint32_t> parse_colour(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    // Six digits get full opacity: "#ff8000" is read as 0xFF8000 and becomes 0xFF8000FF. Eight
    // digits fill the 32 bits exactly and are returned unchanged.
    return text.size() == 6 ? (v << 8) | 0xFF : v;
}

std::optional<ImageSize> parse_image_size(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    auto side = [](std::string_view s) -> std::optional<int> {
        auto v = whole_number(s);
        if (!v || *v < 1) return std::nullopt;
        // Clamped while still a long long, so the cast cannot overflow: 9000 becomes 4096.
        return static_cast<int>(std::min<long long>(*v, MAX_IMAGE_SIDE));
    };
    if (x == std::string_view::npos) {
        auto w = side(text);
        if (!w) return std::nullopt;
        // "64" gives 64 by 0; the layout later works the open side out from the picture's
        // proportions.
        return ImageSize{*w, 0};
    }
    auto w = side(text.substr(0, x));
    auto h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return ImageSize{*w, *h};
}

}  // namespace hx::engine::text
