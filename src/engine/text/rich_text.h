#pragma once
// The tag language of the game's texts: [center] [left] [right] (alignment of whole lines), [b], [i],
// [font=path], [color=#rrggbb(aa)], [img]path[/img] with an optional size [img=WxH] or [img=W],
// [br] and "\n" for line breaks, [lb] and [rb] for literal brackets. Parsing never fails: an unknown
// or malformed tag is kept as plain text, a closing tag with nothing open is dropped, and a tag left
// open runs to the end of the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hx::engine::text {

enum class Align : std::uint8_t { LEFT, CENTER, RIGHT };

// Inline image sizes are kept within this many pixels a side.
inline constexpr int MAX_IMAGE_SIDE = 4096;

struct RichSpan {
    enum class Kind : std::uint8_t { TEXT, IMAGE };
    Kind kind = Kind::TEXT;
    std::string text;  // TEXT: valid UTF-8 without tags or line breaks; IMAGE: the image path
    int width = 0;     // IMAGE: pixels; 0 means "take it from the picture"
    int height = 0;
    bool bold = false;
    bool italic = false;
    std::string font;                   // path of the innermost [font]; empty for the label's own
    std::optional<std::uint32_t> rgba;  // innermost [color]; none for the label's colour

    bool same_style(const RichSpan& o) const {
        return bold == o.bold && italic == o.italic && font == o.font && rgba == o.rgba;
    }
    bool operator==(const RichSpan&) const = default;
};

// One line of the source: wrapping may lay it out over several lines of the screen.
struct RichParagraph {
    Align align = Align::LEFT;
    std::vector<RichSpan> spans;
    bool operator==(const RichParagraph&) const = default;
};

struct RichText {
    std::vector<RichParagraph> paragraphs;
    bool operator==(const RichText&) const = default;
};

// Lines outside any alignment tag take base_align.
RichText parse_rich_text(std::string_view source, Align base_align = Align::LEFT);

// Text without tags as paragraphs: "\n" breaks lines, brackets are just brackets.
RichText plain_rich_text(std::string_view text, Align align = Align::LEFT);

// The text a reader sees, without tags or images, paragraphs joined by "\n".
std::string plain_text(const RichText& text);

// "#rrggbb", "#rrggbbaa" (the '#' optional) to 0xRRGGBBAA.
std::optional<std::uint32_t> parse_colour(std::string_view text);

// "WxH" or "W" with whole numbers from 1 to MAX_IMAGE_SIDE (larger ones clamped); anything else
// gives nothing and the picture keeps its own size.
struct ImageSize {
    int width = 0;
    int height = 0;
};
std::optional<ImageSize> parse_image_size(std::string_view text);

}  // namespace hx::engine::text
