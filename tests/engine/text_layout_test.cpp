#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include "engine/text/unicode.h"

namespace hx::engine::text {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    TextLayout lay(std::string_view rich, int width = 0, std::string language = "en", int size = 24) {
        TextStyle style;
        style.size = size;
        style.width = width;
        style.wrap = width > 0;
        style.language = std::move(language);
        return layout_text(fonts, parse_rich_text(rich), style, sizer);
    }
    // The text of each line, runs joined in order.
    static std::vector<std::string> lines_of(const TextLayout& l) {
        std::vector<std::string> out(l.lines.size());
        for (const GlyphRun& r : l.runs) out[static_cast<std::size_t>(r.line)] += r.text;
        return out;
    }
    int width_of(std::string_view text, std::string language = "en") {
        return lay(text, 0, std::move(language)).content_width;
    }
    FontCache fonts;
    ImageSizer sizer;
};

TEST_F(TextLayoutTest, a_line_without_wrapping_is_as_wide_as_its_shaped_text) {
    const TextLayout l = lay("Harvest +5 heart");
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_EQ(l.runs[0].text, "Harvest +5 heart");
    EXPECT_EQ(l.runs[0].width, fonts.measure(l.runs[0].face, 24, Script::LATIN, "Harvest +5 heart"));
    EXPECT_EQ(l.width, l.runs[0].width);
    EXPECT_GT(l.height, 24);
    // Kerning and shaping: the whole is not the sum of its letters ("AV" kerns in Noto Sans).
    EXPECT_LT(width_of("AVAVAV"), 3 * (width_of("A") + width_of("V")));
}

TEST_F(TextLayoutTest, wrapping_fills_each_line_greedily_and_never_overflows) {
    const std::string text =
        "The homestead grows with every upgrade, and each upgrade grants mastery points that the clan "
        "spends on lasting bonuses for the rest of the saga.";
    std::size_t previous_lines = 1000;
    for (int width : {150, 200, 320, 480, 700, 2000}) {  // every word fits in 150
        SCOPED_TRACE(width);
        const TextLayout l = lay(text, width);
        const auto lines = lines_of(l);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(l.lines[i].width, width) << lines[i];
            EXPECT_FALSE(lines[i].empty());
            EXPECT_NE(lines[i].back(), ' ') << "trailing space kept";
            // Greedy: the next line's first word would not have fitted.
            if (i + 1 < lines.size()) {
                const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
                EXPECT_GT(width_of(lines[i] + " " + next_word), width) << lines[i] << " | " << next_word;
            }
            joined += (i ? " " : "") + lines[i];
        }
        EXPECT_EQ(joined, text);  // no word was cut, no space lost inside a line
        EXPECT_LE(lines.size(), previous_lines);
        previous_lines = lines.size();
        EXPECT_EQ(l.width, width);
    }
    EXPECT_EQ(previous_lines, 1u);
}

TEST_F(TextLayoutTest, a_word_wider_than_the_line_is_cut_between_characters) {
    const TextLayout l = lay("a Hvergelmirhvergelmirhvergelmir b", 90);
    const auto lines = lines_of(l);
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(l.lines[i].width, 90) << lines[i];
        joined += lines[i];
    }
    EXPECT_EQ(lines.front(), "a");
    EXPECT_EQ(joined, "aHvergelmirhvergelmirhvergelmir b");  // the cut word's end shares a line
    // A very long unbroken text (a pasted name, a broken translation) wraps into full lines.
    std::string endless;
    for (int i = 0; i < 4000; ++i) endless += static_cast<char>('a' + i % 26);
    const TextLayout e = lay(endless, 300);
    std::string back;
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
        EXPECT_LE(e.lines[i].width, 300);
        if (i + 1 < e.lines.size()) {
            EXPECT_GT(e.lines[i].width, 300 - 30);  // full: only the last line is short
        }
        back += lines_of(e)[i];
    }
    EXPECT_EQ(back, endless);
    // Marks stay with their letters when a word is cut: "e" + U+0301 is never split.
    const TextLayout marks = lay("éééééééé", 30);
    for (const std::string& line : lines_of(marks)) EXPECT_EQ(line.rfind("́", 0), std::string::npos) << line;
    // A line narrower than one character still makes progress, a character a line.
    const TextLayout tiny = lay("abc", 1);
    EXPECT_EQ(lines_of(tiny), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TextLayoutTest, cjk_text_breaks_between_characters_but_keeps_punctuation_attached) {
    const std::string text = "冬天来了：支付十二点心，或失去定居点。相邻的泥炭农场使收成翻倍，「品质」提高。";
    const int width = 7 * 24;  // about seven ideographs
    const TextLayout l = lay(text, width, "zh");
    const auto lines = lines_of(l);
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_LE(l.lines[i].width, width);
        const char32_t first = decode_utf8(lines[i]).front();
        const char32_t last = decode_utf8(lines[i]).back();
        EXPECT_TRUE(std::u32string_view(U"，。：」").find(first) == std::u32string_view::npos);
        EXPECT_NE(last, U'「');
        // Filled: the next character would not have fitted (or had to stay with its mark).
        EXPECT_GT(l.lines[i].width, width - 3 * 24);
        joined += lines[i];
    }
    EXPECT_EQ(joined, text);
    // Every run of a Chinese line is drawn by the Chinese face with the Han script.
    for (const GlyphRun& r : l.runs) {
        EXPECT_EQ(fonts.source(r.face)->family, "Noto Sans CJK SC");
        EXPECT_EQ(r.script, Script::HAN);
    }
}

TEST_F(TextLayoutTest, narrow_cjk_boxes_keep_marks_latin_words_and_filled_values_whole) {
    const std::string heart =
        "[font=assets/font/icon_offset][img=17x17]assets/font/icon_heart.png[/img][/font]";
    struct Case {
        const char* language;
        std::string rich;
        std::vector<std::string> whole;  // each stays on one line
    };
    const Case cases[] = {
        {"ja",
         "冬が来る：「ヴァイキング」の村は+12%の収穫を得る（Hagalaz）。1,000の心を払え！",
         {"+12%", "Hagalaz", "1,000", "（H", "z）。", "「ヴ", "グ」"}},
        {"zh",
         "[b]冬天来了[/b]：支付" + heart + "12点心，或失去定居点『Vinland』。[i]收成翻倍[/i]！",
         {"Vinland", "『V", "d』。"}},
        {"zh_HK",
         "相鄰的泥炭農場使收成翻倍，品質提高12\u00A0%（每年）；失去1\u202F000點心、或定居點？",
         {"12\u00A0%", "1\u202F000", "（每", "年）；", "心、", "點？"}},
    };
    const std::u32string_view closing = U"、。，．」』）！？：；";
    const std::u32string_view opening = U"「『（";
    for (const Case& c : cases) {
        const std::string plain = plain_text(parse_rich_text(c.rich));
        for (int width = 5 * 24; width <= 14 * 24; width += 12) {
            SCOPED_TRACE(std::string(c.language) + " at " + std::to_string(width));
            const TextLayout l = lay(c.rich, width, c.language);
            const auto lines = lines_of(l);
            ASSERT_GE(lines.size(), 2u);
            std::string joined;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                SCOPED_TRACE(lines[i]);
                EXPECT_LE(l.lines[i].width, width);
                const std::vector<char32_t> cps = decode_utf8(lines[i]);
                ASSERT_FALSE(cps.empty());
                EXPECT_EQ(closing.find(cps.front()), std::u32string_view::npos)
                    << "a line starts with a closing mark";
                EXPECT_EQ(opening.find(cps.back()), std::u32string_view::npos)
                    << "a line ends with an opening mark";
                joined += lines[i];
            }
            EXPECT_EQ(joined, plain);
            // Below seven ideographs "（Hagalaz）。" no longer fits whole and has to be cut.
            if (width < 7 * 24) continue;
            for (const std::string& token : c.whole) {
                bool found = false;
                for (const std::string& line : lines) found = found || line.find(token) != std::string::npos;
                EXPECT_TRUE(found) << "\"" << token << "\" was cut";
            }
            // The heart icon stays on the line of the number it counts.
            for (const InlineImage& im : l.images)
                EXPECT_NE(lines[static_cast<std::size_t>(im.line)].find("12"), std::string::npos);
        }
    }
}

TEST_F(TextLayoutTest, mixed_scripts_split_into_runs_that_share_one_baseline) {
    const TextLayout l = lay("Hexstead 日本語 Зима", 0, "ja");
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.runs[0].script, Script::LATIN);
    EXPECT_EQ(l.runs[1].script, Script::HAN);
    EXPECT_EQ(l.runs[2].script, Script::CYRILLIC);
    EXPECT_EQ(fonts.source(l.runs[0].face)->family, "Noto Sans");
    EXPECT_EQ(fonts.source(l.runs[1].face)->family, "Noto Sans CJK JP");
    const int baseline = l.runs[0].y + l.runs[0].ascent;
    for (const GlyphRun& r : l.runs) {
        EXPECT_EQ(r.y + r.ascent, baseline);
        EXPECT_EQ(r.y + r.ascent, l.lines[0].baseline);
    }
    // Runs follow each other without gaps or overlaps.
    EXPECT_EQ(l.runs[0].x + l.runs[0].width, l.runs[1].x);
    EXPECT_EQ(l.runs[1].x + l.runs[1].width, l.runs[2].x);
}

TEST_F(TextLayoutTest, bold_and_italic_spans_are_runs_of_their_own_faces) {
    const TextLayout l = lay("plain [b]bold[/b] [i]slanted[/i]");
    ASSERT_EQ(l.runs.size(), 4u);  // "plain ", "bold", " ", "slanted"
    EXPECT_EQ(l.runs[1].text, "bold");
    EXPECT_NE(l.runs[0].face, l.runs[1].face);
    EXPECT_NE(l.runs[3].face, l.runs[0].face);
    EXPECT_NE(l.runs[3].face, l.runs[1].face);
    EXPECT_GT(width_of("[b]bold[/b]"), width_of("bold"));
}

TEST_F(TextLayoutTest, inline_images_keep_their_size_and_sit_centred_on_the_line) {
    const TextLayout l =
        lay("Gain [font=assets/font/icon_offset][img=17x17]assets/font/icon_heart.png[/img][/font] +5\n"
            "[img=22x22]assets/font/icon_saga_fx.png[/img] Saga\n[img=64x64]big.png[/img] tall");
    ASSERT_EQ(l.images.size(), 3u);
    ASSERT_EQ(l.lines.size(), 3u);
    const int sizes[] = {17, 22, 64};
    for (std::size_t i = 0; i < 3; ++i) {
        const InlineImage& im = l.images[i];
        const TextLine& line = l.lines[static_cast<std::size_t>(im.line)];
        EXPECT_EQ(im.width, sizes[i]);
        EXPECT_EQ(im.height, sizes[i]);
        EXPECT_NEAR(im.y + im.height / 2.0, line.y + line.height / 2.0, 1.0);
    }
    EXPECT_EQ(l.images[0].path, "assets/font/icon_heart.png");
    EXPECT_GE(l.lines[2].height, 64);                 // a tall picture makes its line taller
    EXPECT_EQ(l.lines[0].height, l.lines[1].height);  // small icons leave the line as it is
    // The icon sits between "Gain " and " +5", taking exactly its width.
    const GlyphRun& gain = l.runs[0];
    EXPECT_EQ(l.images[0].x, gain.x + gain.width);
    EXPECT_EQ(l.runs[1].x, l.images[0].x + 17);
}

TEST_F(TextLayoutTest, icons_in_running_text_are_never_shorter_than_its_capitals) {
    struct Case {
        int size;
        const char* icon;
        int written_w, written_h;
    };
    const Case cases[] = {
        {30, "[img=17x17]assets/font/icon_heart.png[/img]", 17, 17},
        {48, "[img=22x22]assets/font/icon_saga_fx.png[/img]", 22, 22},
        {40, "[img=34x17]wide.png[/img]", 34, 17},                    // a wide picture keeps its proportions
        {12, "[img=17x17]assets/font/icon_heart.png[/img]", 17, 17},  // small text: never shrunk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const TextLayout l = lay(std::string("Gain ") + c.icon + " Heart", 0, "en", c.size);
        ASSERT_EQ(l.images.size(), 1u);
        ASSERT_FALSE(l.runs.empty());
        const int cap = fonts.metrics(l.runs[0].face, c.size).cap_height;
        ASSERT_GT(cap, c.size / 2);  // the measure itself: a capital is over half the em
        const InlineImage& im = l.images[0];
        EXPECT_GE(im.height, cap);
        EXPECT_GE(im.height, c.written_h);
        EXPECT_NEAR(static_cast<double>(im.width) / im.height, static_cast<double>(c.written_w) / c.written_h,
                    0.05);
        // The text after it starts where the grown icon ends.
        EXPECT_EQ(l.runs.back().x, im.x + im.width);
    }
}

TEST_F(TextLayoutTest, images_without_a_full_size_take_the_picture_or_the_line) {
    sizer = [](std::string_view path) -> std::optional<ImageSize> {
        if (path == "wide.png") return ImageSize{200, 100};
        return std::nullopt;
    };
    const TextLayout l =
        lay("[img]wide.png[/img][img=50]wide.png[/img][img=50]unknown.png[/img][img]unknown.png[/img]");
    ASSERT_EQ(l.images.size(), 4u);
    EXPECT_EQ(l.images[0].width, 200);
    EXPECT_EQ(l.images[0].height, 100);
    EXPECT_EQ(l.images[1].width, 50);  // width given: height keeps the picture's proportions
    EXPECT_EQ(l.images[1].height, 25);
    EXPECT_EQ(l.images[2].width, 50);  // unknown picture: square
    EXPECT_EQ(l.images[2].height, 50);
    EXPECT_EQ(l.images[3].width, l.images[3].height);  // nothing known: a square of the text height
    EXPECT_GT(l.images[3].width, 20);
}

TEST_F(TextLayoutTest, alignment_places_each_line_in_the_box) {
    const TextLayout l = lay("[center]mid[/center]\n[right]end[/right]\nstart", 400);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_NEAR(l.lines[0].x + l.lines[0].width / 2.0, 200, 1);
    EXPECT_EQ(l.lines[1].x + l.lines[1].width, 400);
    EXPECT_EQ(l.lines[2].x, 0);
    EXPECT_EQ(l.runs[0].x, l.lines[0].x);
    // Without a box width, lines centre on the widest one.
    const TextLayout c = lay("[center]a much longer line\nab[/center]");
    EXPECT_EQ(c.width, c.lines[0].width);
    EXPECT_NEAR(c.lines[1].x + c.lines[1].width / 2.0, c.width / 2.0, 1);
}

TEST_F(TextLayoutTest, line_height_spacing_and_empty_lines) {
    const TextLayout one = lay("one");
    const TextLayout three = lay("one\n\nthree");
    ASSERT_EQ(three.lines.size(), 3u);
    EXPECT_EQ(three.height, 3 * one.height);  // the empty line keeps its height
    EXPECT_EQ(three.lines[2].y, 2 * one.height);
    TextStyle style;
    style.line_spacing = 2;
    const TextLayout spaced = layout_text(fonts, parse_rich_text("one\ntwo"), style);
    EXPECT_NEAR(spaced.height, 4 * one.height, 4);
    const TextLayout empty = lay("");
    EXPECT_EQ(empty.lines.size(), 1u);
    EXPECT_TRUE(empty.runs.empty());
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, one.height);
    // Bigger type, taller lines and wider words.
    EXPECT_GT(lay("one", 0, "en", 48).height, one.height * 3 / 2);
}

TEST_F(TextLayoutTest, plain_text_treats_brackets_as_text) {
    TextStyle style;
    const TextLayout l = layout_plain_text(fonts, "[b]not bold[/b]\nline", style);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(lines_of(l)[0], "[b]not bold[/b]");
}

}  // namespace
}  // namespace hx::engine::text
