/*
 * Feeds short marked-up strings to parse_rich_text and compares the paragraphs and spans that come
 * back. Each paragraph carries an alignment and a list of spans, and each span is either a stretch
 * of text with its bold, italic, font and colour, or an image whose text is the picture's path.
 * Where only the visible characters matter, plain_text flattens the result first. The tests share
 * no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/text/rich_text.h"

namespace hx::engine::text {
namespace {

using Kind = RichSpan::Kind;

// Builds an expected span for whole-span comparisons. The fields it does not set, such as kind,
// size and colour, keep the defaults of RichSpan.
RichSpan text_span(std::string t, bool bold = false, bool italic = false, std::string font = {}) {
    RichSpan s;
    s.text = std::move(t);
    s.bold = bold;
    s.italic = italic;
    s.font = std::move(font);
    return s;
}

// The exact count of three spans also shows that the font and img tags leave no empty text spans
// behind, and the spaces beside the tags must survive.
TEST(RichTextParse, effect_icon_snippet_is_an_image_inside_its_offset_font) {
    const RichText t = parse_rich_text(
        "Gain [font=assets/font/icon_offset][img=17x17]assets/font/icon_heart.png[/img][/font] +5");
    ASSERT_EQ(t.paragraphs.size(), 1u);
    const auto& spans = t.paragraphs[0].spans;
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0], text_span("Gain "));
    EXPECT_EQ(spans[1].kind, Kind::IMAGE);
    EXPECT_EQ(spans[1].text, "assets/font/icon_heart.png");
    EXPECT_EQ(spans[1].width, 17);
    EXPECT_EQ(spans[1].height, 17);
    EXPECT_EQ(spans[1].font, "assets/font/icon_offset");
    EXPECT_EQ(spans[2], text_span(" +5"));
}

TEST(RichTextParse, centred_block_with_italic_type_line_keeps_every_line_centred) {
    // The form of an effect text with both flags: centred, italic first line, line breaks.
    const RichText t = parse_rich_text("[center][i]Settlement effect[/i]\nHarvest +1\n[b]Bold[/b][/center]");
    // Has to be an ASSERT: the lines below index paragraphs 0 to 2.
    ASSERT_EQ(t.paragraphs.size(), 3u);
    for (const auto& p : t.paragraphs) EXPECT_EQ(p.align, Align::CENTER);
    EXPECT_EQ(t.paragraphs[0].spans, std::vector<RichSpan>{text_span("Settlement effect", false, true)});
    EXPECT_EQ(t.paragraphs[1].spans, std::vector<RichSpan>{text_span("Harvest +1")});
    EXPECT_EQ(t.paragraphs[2].spans, std::vector<RichSpan>{text_span("Bold", true)});
}

TEST(RichTextParse, nested_and_misnested_styles_combine_and_close_independently) {
    // [/b] closes bold although [i] was opened after it, so "c" stays italic only. A strict stack
    // of tags would fail here.
    const RichText t = parse_rich_text("[b]a[i]b[/b]c[/i]d");
    // The reference points into t, so the parsed result needs a name that outlives it. With at(0),
    // a missing paragraph throws and fails the test instead of reading out of bounds.
    const auto& s = t.paragraphs.at(0).spans;
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], text_span("a", true, false));
    EXPECT_EQ(s[1], text_span("b", true, true));
    EXPECT_EQ(s[2], text_span("c", false, true));
    EXPECT_EQ(s[3], text_span("d"));
}

TEST(RichTextParse, inner_font_wins_and_closing_it_restores_the_outer_one) {
    const RichText t = parse_rich_text("[font=a.ttf]x[font=b.ttf]y[/font]z[/font]w");
    const auto& s = t.paragraphs.at(0).spans;
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].font, "a.ttf");
    EXPECT_EQ(s[1].font, "b.ttf");
    EXPECT_EQ(s[2].font, "a.ttf");
    EXPECT_EQ(s[3].font, "");
}

TEST(RichTextParse, malformed_input_shows_as_text_and_never_loses_the_rest) {
    struct Case {
        const char* source;
        const char* plain;
    };
    const Case cases[] = {
        {"[b]open to the end", "open to the end"},  // unclosed: runs to the end
        {"stray [/b]closer", "stray closer"},       // closer with nothing open: dropped
        {"[wave]hi[/wave]", "[wave]hi[/wave]"},     // unknown tag: kept as text
        {"a [ b", "a [ b"},                         // lone bracket
        {"a ] b", "a ] b"},
        {"[[b]x[/b]", "[x"},  // bracket before a real tag
        {"[b", "[b"},         // tag never closed
        {"[img=17x17]never closed", "[img=17x17]never closed"},
        {"[font=]x[/font]", "[font=]x"},  // font without a name: shown, closer dropped
        {"[color=nothex]x", "[color=nothex]x"},
        {"[lb]b[rb] is literal", "[b] is literal"},
        {"[/img]", "[/img]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Compares characters only; a wrong style on a span would not show here.
        EXPECT_EQ(plain_text(parse_rich_text(c.source)), c.plain);
    }
}

TEST(RichTextParse, image_sizes_good_bad_and_out_of_range) {
    struct Case {
        const char* tag;
        int w;
        int h;
    };
    // A zero stands for a side that was not given. One bad side discards both, so "17x" yields 0
    // and 0, not 17 and 0, while a side that is merely too large is clamped and keeps its partner.
    const Case cases[] = {
        {"[img=17x17]p.png[/img]", 17, 17},
        {"[img=22X10]p.png[/img]", 22, 10},
        {"[img=40]p.png[/img]", 40, 0},  // width only: height from the picture
        {"[img]p.png[/img]", 0, 0},      // the picture's own size
        {"[img=0x0]p.png[/img]", 0, 0},  // bad sizes fall back to the picture's own
        {"[img=-5x3]p.png[/img]", 0, 0},
        {"[img=axb]p.png[/img]", 0, 0},
        {"[img=17x]p.png[/img]", 0, 0},
        {"[img=17x17x17]p.png[/img]", 0, 0},
        {"[img=99999999x2]p.png[/img]", MAX_IMAGE_SIDE, 2},
        {"[img=9999999999999999999x2]p.png[/img]", 0, 0},  // does not even fit a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const RichText t = parse_rich_text(c.tag);
        // A failed ASSERT leaves the whole test, so the remaining cases are not run.
        ASSERT_EQ(t.paragraphs.at(0).spans.size(), 1u);
        const RichSpan& s = t.paragraphs[0].spans[0];
        EXPECT_EQ(s.kind, Kind::IMAGE);
        EXPECT_EQ(s.text, "p.png");
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
    }
    // An image without a path is dropped; the text around it stays.
    EXPECT_EQ(parse_rich_text("a[img=5x5] [/img]b").paragraphs.at(0).spans,
              std::vector<RichSpan>{text_span("ab")});
}

TEST(RichTextParse, line_breaks_and_alignment_make_paragraphs) {
    struct Case {
        const char* source;
        std::vector<Align> aligns;
        std::vector<std::string> lines;
    };
    // Each row needs as many aligns as lines, since one index walks both. Closing an alignment
    // right before a line break adds no line of its own: "[center]a[/center]\nb" gives two
    // paragraphs, not three. Closing a nested [center] changes nothing, so "xy" stays on one line.
    const Case cases[] = {
        {"a\nb", {Align::LEFT, Align::LEFT}, {"a", "b"}},
        {"a\r\nb", {Align::LEFT, Align::LEFT}, {"a", "b"}},
        {"a\n\nb", {Align::LEFT, Align::LEFT, Align::LEFT}, {"a", "", "b"}},
        {"a\n", {Align::LEFT, Align::LEFT}, {"a", ""}},  // a closing line break is an empty line
        {"a[br]b", {Align::LEFT, Align::LEFT}, {"a", "b"}},
        {"[center]x[/center]", {Align::CENTER}, {"x"}},
        // An alignment change inside a line starts a new one, as alignment belongs to whole lines.
        {"a[center]b[/center]c", {Align::LEFT, Align::CENTER, Align::LEFT}, {"a", "b", "c"}},
        {"[right]r[center]c[/center]r", {Align::RIGHT, Align::CENTER, Align::RIGHT}, {"r", "c", "r"}},
        {"[center][center]x[/center]y[/center]", {Align::CENTER}, {"xy"}},
        {"[center]", {Align::CENTER}, {""}},
        {"[center]a[/center]\nb", {Align::CENTER, Align::LEFT}, {"a", "b"}},
        {"[center]a[/center]\n\nb", {Align::CENTER, Align::LEFT, Align::LEFT}, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const RichText t = parse_rich_text(c.source);
        ASSERT_EQ(t.paragraphs.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(t.paragraphs[i].align, c.aligns[i]) << i;
            std::string text;
            // Joined first, so the check does not depend on how a line is divided into spans.
            for (const auto& s : t.paragraphs[i].spans) text += s.text;
            EXPECT_EQ(text, c.lines[i]) << i;
        }
    }
    // The second argument is the alignment in force when no tag sets one.
    EXPECT_EQ(parse_rich_text("x", Align::RIGHT).paragraphs.at(0).align, Align::RIGHT);
}

TEST(RichTextParse, colour_tags_and_invalid_utf8) {
    const RichText t = parse_rich_text("[color=#a7423a]red[color=#00ff0080]green[/color][/color]");
    const auto& s = t.paragraphs.at(0).spans;
    ASSERT_EQ(s.size(), 2u);
    // Alpha is the lowest byte: six digits get FF appended, eight digits bring their own, here 80.
    EXPECT_EQ(s[0].rgba, 0xa7423aFFu);
    EXPECT_EQ(s[1].rgba, 0x00ff0080u);
    // Broken bytes become U+FFFD so that the shaper only ever sees valid UTF-8.
    EXPECT_EQ(plain_text(parse_rich_text("a\xff\xc3(b")), "a\xEF\xBF\xBD\xEF\xBF\xBD(b");
}

TEST(RichTextParse, random_bytes_never_crash) {
    // The fixed seed makes a failure repeatable; unsigned arithmetic wraps without undefined
    // behaviour.
    std::uint32_t x = 12345;
    // Tag letters and brackets make near-miss tags likely. The last three bytes form one character
    // but are drawn singly, so sequences can be cut short.
    const char alphabet[] = "[]/=bicenterimgfont17x\n#ab \xe4\xb8\xad";
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        const int len = static_cast<int>(x % 40);
        for (int i = 0; i < len; ++i) {
            x = x * 1664525u + 1013904223u;
            // Takes the upper bits because the low bits of such a generator repeat quickly. The
            // minus one leaves out the string's terminating NUL.
            s += alphabet[(x >> 16) % (sizeof(alphabet) - 1)];
        }
        const RichText t = parse_rich_text(s);
        // Even empty input must yield one paragraph, which callers using paragraphs.at(0) rely on.
        EXPECT_FALSE(t.paragraphs.empty());
    }
}

}  // namespace
}  // namespace hx::engine::text
