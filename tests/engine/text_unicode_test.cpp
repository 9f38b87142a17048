#include <gtest/gtest.h>

#include "engine/text/unicode.h"

namespace hx::engine::text {
namespace {

// The text with a '|' wherever a line may begin.
std::string marked(std::string_view utf8) {
    const std::vector<char32_t> cps = decode_utf8(utf8);
    const std::vector<bool> breaks = break_opportunities(cps);
    std::string out;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (breaks[i]) out += '|';
        append_utf8(out, cps[i]);
    }
    return out;
}

TEST(TextUnicode, decoding_replaces_each_broken_sequence_once) {
    struct Case {
        std::string bytes;
        std::u32string cps;
    };
    const Case cases[] = {
        {"a\xC3\xA9z", U"aéz"},
        {"\xE4\xB8\xAD", U"中"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xFF", U"\uFFFD"},
        {"\xC3", U"\uFFFD"},              // cut short at the end
        {"\xE4\xB8x", U"\uFFFDx"},        // cut short by an ASCII byte, which survives
        {"\xC0\xAF", U"\uFFFD"},          // an overlong "/" is one fault
        {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // above U+10FFFF
        {"\x80\x80", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto got = decode_utf8(c.bytes);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.cps);
    }
    EXPECT_EQ(encode_utf8(U"aé中\U0001F600"), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST(TextUnicode, scripts_of_the_game_languages) {
    struct Case {
        char32_t cp;
        Script script;
    };
    const Case cases[] = {
        {U'a', Script::LATIN},       {U'ß', Script::LATIN},
        {U'ğ', Script::LATIN},       {U'þ', Script::LATIN},
        {U'Ё', Script::CYRILLIC},    {U'щ', Script::CYRILLIC},
        {U'Ω', Script::GREEK},       {U'中', Script::HAN},
        {U'體', Script::HAN},        {U'々', Script::HAN},
        {U'の', Script::HIRAGANA},   {U'ヴ', Script::KATAKANA},
        {U'ー', Script::CJK_SYMBOL}, {U'。', Script::CJK_SYMBOL},
        {U'，', Script::CJK_SYMBOL}, {U'한', Script::HANGUL},
        {U'5', Script::COMMON},      {U' ', Script::COMMON},
        {U'«', Script::COMMON},      {U'—', Script::COMMON},
        {U'\u05D0', Script::OTHER},  // Hebrew: no face of ours draws it on purpose
    };
    for (const Case& c : cases) EXPECT_EQ(script_of(c.cp), c.script) << static_cast<std::uint32_t>(c.cp);
}

TEST(TextUnicode, break_opportunities_for_spaced_and_cjk_text) {
    struct Case {
        const char* text;
        const char* breaks;
    };
    const Case cases[] = {
        {"one two  three", "one |two  |three"},
        {"  lead", "  |lead"},
        {"well-known", "well-|known"},
        {"-20% and +5", "-20% |and |+5"},  // a sign is never cut from its number
        {"a\u00A0b c", "a\u00A0b |c"},     // no break at a no-break space
        {"Attention !", "Attention !"},    // French spacing keeps the mark on its line
        {"« mot » fin", "« mot » |fin"},
        {"(x) y", "(x) |y"},
        {"中文字", "中|文|字"},
        {"冬天来了：支付。", "冬|天|来|了：|支|付。"},  // never before a closing mark
        {"「品质」提高", "「品|质」|提|高"},            // never after an opening one
        {"ヴァイキングー", "ヴァ|イ|キ|ン|グー"},       // small kana and the long mark stay
        {"5个 abc中", "5|个 |abc|中"},
        {"x\u200By", "x\u200B|y"},
    };
    for (const Case& c : cases) EXPECT_EQ(marked(c.text), c.breaks) << c.text;
}

}  // namespace
}  // namespace hx::engine::text
