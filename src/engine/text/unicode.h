#pragma once
// The few Unicode facts the text layer needs: decoding UTF-8 without trusting it, which script a
// character belongs to (it decides the face) and where a line may break.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hx::engine::text {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes UTF-8; every malformed, overlong or surrogate sequence becomes one U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t cp);
std::string encode_utf8(const std::u32string& text);

enum class Script : std::uint8_t {
    COMMON,  // digits, punctuation, spaces, symbols: they take the script of their neighbours
    LATIN,
    GREEK,
    CYRILLIC,
    HAN,
    HIRAGANA,
    KATAKANA,
    HANGUL,
    CJK_SYMBOL,  // CJK punctuation and full-width forms: common, but drawn by the CJK face
    OTHER,       // a script we ship no face for
};

Script script_of(char32_t cp);
// Han, kana, Hangul and CJK punctuation, all drawn from the CJK collection.
bool is_cjk(Script script);
// Whether the script decides a run's script (COMMON and CJK_SYMBOL follow their neighbours).
bool is_strong(Script script);
// ISO 15924 tag for HarfBuzz: "Latn", "Cyrl", "Hani", ...; "Zyyy" for common text.
const char* script_tag(Script script);

bool is_space(char32_t cp);  // breaking white space (not U+00A0)
// Characters that never need a glyph: controls, joiners, variation selectors.
bool is_invisible(char32_t cp);

// Closing marks, small kana and the like, which a line never starts with; opening marks, which a
// line never ends with. Even a word cut because it is wider than the line keeps to them.
bool never_starts_line(char32_t cp);
bool never_ends_line(char32_t cp);

// Line-break opportunities: breaks[i] is true when a line may start at cp[i] (i > 0). A break at
// a space means "after the run of spaces"; CJK text may break between any two characters except
// before closing and after opening punctuation; a hard break is not reported here.
std::vector<bool> break_opportunities(const std::vector<char32_t>& text);

}  // namespace hx::engine::text
