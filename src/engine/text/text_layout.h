#pragma once
// Lays rich text out into positioned runs: each run is one face, one size and one script, shaped by
// HarfBuzz (through SDL_ttf) as a whole, so the widths measured here are the widths drawn. Lines wrap
// at spaces in spaced scripts and between characters in CJK text (never before a closing mark or
// after an opening one); a word wider than the whole line is cut between characters.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_cache.h"
#include "engine/text/rich_text.h"

namespace hx::engine::text {

struct TextStyle {
    FaceStyle face;          // family, and bold and italic outside any tag
    int size = 24;           // pixels
    float line_spacing = 1;  // share of the font's own line height
    Align align = Align::LEFT;
    int width = 0;  // lines are aligned in this width (0: the widest line's) and wrapped at it
    bool wrap = false;
    std::string language;  // which CJK face draws Han and kana; empty: the cache's language
};

struct GlyphRun {
    FaceId face = NO_FACE;
    int size = 0;
    Script script = Script::COMMON;
    std::string text;  // UTF-8, no line breaks
    int x = 0;         // top-left of the run's box; its baseline is at y + ascent
    int y = 0;
    int width = 0;
    int height = 0;
    int ascent = 0;
    std::optional<std::uint32_t> rgba;  // [color] around it
    int line = 0;
};

struct InlineImage {
    std::string path;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::optional<std::uint32_t> rgba;
    int line = 0;
};

struct TextLine {
    int x = 0;  // left edge after alignment
    int y = 0;
    int width = 0;
    int height = 0;
    int baseline = 0;  // from the layout's top
    Align align = Align::LEFT;
};

struct TextLayout {
    std::vector<GlyphRun> runs;
    std::vector<InlineImage> images;
    std::vector<TextLine> lines;
    int width = 0;  // the box: the style's width, or the widest line
    int height = 0;
    int content_width = 0;  // the widest line
    // Characters no face on this machine can draw, each counted where it occurs.
    int missing_glyphs = 0;
    std::vector<char32_t> missing;  // the distinct ones, in order of first appearance
};

// The size of a picture named by an [img] tag, for tags that leave its size (or height) open.
using ImageSizer = std::function<std::optional<ImageSize>(std::string_view path)>;

TextLayout layout_text(FontCache& fonts, const RichText& text, const TextStyle& style,
                       const ImageSizer& sizer = {});
// Text without tags: "\n" breaks lines, brackets are just brackets.
TextLayout layout_plain_text(FontCache& fonts, std::string_view text, const TextStyle& style);

}  // namespace hx::engine::text
