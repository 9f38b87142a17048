/*
 * Converts between UTF-8 and code points, sorts code points into scripts, and finds where a line
 * may wrap. Everything here is a stateless function over hard-coded ranges and mark lists.
 * break_opportunities() ties them together: it walks decoded text pair by pair, using the space,
 * glue and mark tests first and the scripts only when those leave the matter open.
 */
#include "engine/text/unicode.h"

#include <algorithm>

namespace hx::engine::text {

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    // The byte count is an upper bound, since each character takes at least one byte.
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        // The lead byte gives the length, its payload bits and the smallest value that needs that
        // length. A stray continuation byte, or 0xF8 and above, matches none and leaves len at 0,
        // which makes it a fault of one byte.
        if ((b0 & 0xE0) == 0xC0)
            len = 2, cp = b0 & 0x1F, min = 0x80;
        else if ((b0 & 0xF0) == 0xE0)
            len = 3, cp = b0 & 0x0F, min = 0x800;
        else if ((b0 & 0xF8) == 0xF0)
            len = 4, cp = b0 & 0x07, min = 0x10000;
        int taken = 1;
        bool ok = len > 0;
        for (; ok && taken < len; ++taken) {
            if (i + taken >= n) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(text[i + taken]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Rejects overlong forms, surrogates and values past U+10FFFF. C0 AF decodes to 0x2F,
        // below the minimum 0x80, so the two bytes become one replacement character.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // For E2 82 41 the loop stops at 41 with taken at 2: one replacement character is written
        // and decoding resumes at 41, so the "A" survives.
        out.push_back(ok ? cp : REPLACEMENT_CHARACTER);
        // A broken sequence consumes its lead byte and the continuation bytes seen before the fault.
        i += ok ? len : std::max(1, taken);
    }
    return out;
}

void append_utf8(std::string& out, char32_t cp) {
    // Surrogates and out-of-range values are replaced up front, so the branches below write only
    // well-formed sequences. U+20AC, for example, takes the three-byte branch and becomes E2 82
    // AC.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encode_utf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) append_utf8(out, cp);
    return out;
}

namespace {

bool in(char32_t cp, char32_t lo, char32_t hi) {
    return cp >= lo && cp <= hi;
}

bool is_letter_latin(char32_t cp) {
    // The multiplication and division signs, U+00D7 and U+00F7, sit among the accented letters but
    // are not letters.
    return in(cp, 'A', 'Z') || in(cp, 'a', 'z') || cp == 0xAA || cp == 0xBA ||
           (in(cp, 0xC0, 0x24F) && cp != 0xD7 && cp != 0xF7) || in(cp, 0x250, 0x2AF) ||
           in(cp, 0x1E00, 0x1EFF) || in(cp, 0x2C60, 0x2C7F) || in(cp, 0xA720, 0xA7FF) ||
           in(cp, 0xAB30, 0xAB6F) || in(cp, 0xFB00, 0xFB06) || in(cp, 0xFF21, 0xFF3A) ||
           in(cp, 0xFF41, 0xFF5A);
}

// Closing marks, small kana and prolonged sounds: a line never starts with them.
constexpr std::u32string_view NO_BREAK_BEFORE =
    U")]},.!?:;%"
    U"»”’›、。，．：；？！）」』】〕〉》〗〙〛｝］｠｣ー々〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ・"
    U"…‥～％";
// Opening marks: a line never ends with them.
constexpr std::u32string_view NO_BREAK_AFTER = U"([{«“„‘‹¿¡（「『【〔〈《〖〘〚｛［｟｢";

bool one_of(char32_t cp, std::u32string_view set) {
    return set.find(cp) != std::u32string_view::npos;
}

// No-break spaces, the no-break hyphen and the joiners: break_opportunities() refuses a break on
// either side of them.
bool glues(char32_t cp) {
    return cp == 0xA0 || cp == 0x202F || cp == 0x2060 || cp == 0xFEFF || cp == 0x2011;
}

}  // namespace

// The order of the tests matters, because later ranges contain earlier ones. Fullwidth "A"
// (U+FF21) must be caught as Latin before the fullwidth block makes it a CJK symbol, and Hangul
// U+1100 before the broad range that yields OTHER. Digits and ASCII punctuation come out as
// COMMON.
Script script_of(char32_t cp) {
    if (cp < 0x80) return is_letter_latin(cp) ? Script::LATIN : Script::COMMON;
    if (is_letter_latin(cp)) return Script::LATIN;
    if (in(cp, 0x370, 0x3FF) || in(cp, 0x1F00, 0x1FFF)) {
        return cp == 0x37E || cp == 0x387 ? Script::COMMON : Script::GREEK;
    }
    if (in(cp, 0x400, 0x52F) || in(cp, 0x1C80, 0x1C8F) || in(cp, 0x2DE0, 0x2DFF) || in(cp, 0xA640, 0xA69F))
        return Script::CYRILLIC;
    if (in(cp, 0x3040, 0x309F)) return in(cp, 0x3099, 0x309C) ? Script::CJK_SYMBOL : Script::HIRAGANA;
    if (in(cp, 0x30A0, 0x30FF) || in(cp, 0x31F0, 0x31FF) || in(cp, 0xFF66, 0xFF9F)) {
        // The middle dot and the prolonged sound marks are not tied to katakana alone, so they
        // count as symbols.
        return cp == 0x30FB || cp == 0x30FC || cp == 0xFF70 ? Script::CJK_SYMBOL : Script::KATAKANA;
    }
    if (in(cp, 0x1100, 0x11FF) || in(cp, 0x3130, 0x318F) || in(cp, 0xAC00, 0xD7AF)) return Script::HANGUL;
    if (in(cp, 0x2E80, 0x2FDF) || in(cp, 0x3400, 0x4DBF) || in(cp, 0x4E00, 0x9FFF) ||
        in(cp, 0xF900, 0xFAFF) || in(cp, 0x20000, 0x3FFFF) || cp == 0x3005 || cp == 0x3007 ||
        in(cp, 0x3021, 0x3029) || in(cp, 0x3038, 0x303B))
        return Script::HAN;
    if (in(cp, 0x3000, 0x303F) || in(cp, 0x3190, 0x31EF) || in(cp, 0x3200, 0x33FF) ||
        in(cp, 0xFE30, 0xFE4F) || in(cp, 0xFF00, 0xFF65) || in(cp, 0xFFE0, 0xFFEF))
        return Script::CJK_SYMBOL;
    // Scripts we draw with no face of our own; punctuation, symbols and marks stay common.
    if (in(cp, 0x530, 0x1DFF) || in(cp, 0xA000, 0xA63F) || in(cp, 0xA6A0, 0xA71F) || in(cp, 0xA800, 0xABFF) ||
        in(cp, 0xFB1D, 0xFDFF) || in(cp, 0xFE70, 0xFEFE) || in(cp, 0x10000, 0x1F0FF))
        return in(cp, 0x1AB0, 0x1AFF) || in(cp, 0x1DC0, 0x1DFF) ? Script::COMMON : Script::OTHER;
    return Script::COMMON;
}

bool is_cjk(Script s) {
    return s == Script::HAN || s == Script::HIRAGANA || s == Script::KATAKANA || s == Script::HANGUL ||
           s == Script::CJK_SYMBOL;
}

// COMMON and CJK_SYMBOL characters do not settle a script by themselves. OTHER does count as
// strong.
bool is_strong(Script s) {
    return s != Script::COMMON && s != Script::CJK_SYMBOL;
}

const char* script_tag(Script s) {
    switch (s) {
        case Script::LATIN:
            return "Latn";
        case Script::GREEK:
            return "Grek";
        case Script::CYRILLIC:
            return "Cyrl";
        case Script::HAN:
            return "Hani";
        case Script::HIRAGANA:
            return "Hira";
        case Script::KATAKANA:
            return "Kana";
        case Script::HANGUL:
            return "Hang";
        // COMMON, CJK_SYMBOL and OTHER all end here, with the ISO 15924 code for undetermined
        // script.
        default:
            return "Zyyy";
    }
}

bool is_space(char32_t cp) {
    // U+2007, U+00A0 and U+202F are left out because they are no-break spaces. Line breaks are not
    // spaces here either.
    return cp == ' ' || cp == '\t' || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007) ||
           cp == 0x205F || cp == 0x3000;
}

bool is_invisible(char32_t cp) {
    // A tab and the other control characters pass this test, so a tab is both a space and
    // invisible.
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool never_starts_line(char32_t cp) {
    return one_of(cp, NO_BREAK_BEFORE);
}

bool never_ends_line(char32_t cp) {
    return one_of(cp, NO_BREAK_AFTER);
}

// breaks[i] means a new line may start at character i, so index 0 is never set. The first rule
// that applies to a pair decides it.
std::vector<bool> break_opportunities(const std::vector<char32_t>& t) {
    std::vector<bool> breaks(t.size(), false);
    for (std::size_t i = 1; i < t.size(); ++i) {
        const char32_t prev = t[i - 1], cur = t[i];
        // With no break before a space, a run of spaces stays at the end of its line: in "a  b"
        // only index 3, the "b", is set.
        if (is_space(cur) || glues(cur) || glues(prev)) continue;
        // A zero-width space is an explicit permission to break, so it is tested before the
        // closing marks and overrides them.
        if (prev == 0x200B) {
            breaks[i] = true;
            continue;
        }
        // Tested ahead of the space rule, so "mot !" keeps its mark on the same line despite the
        // space.
        if (one_of(cur, NO_BREAK_BEFORE)) continue;
        if (is_space(prev)) {
            // "« mot" and "( x" keep the opening mark with its word.
            std::size_t j = i - 1;
            while (j > 0 && is_space(t[j])) --j;
            breaks[i] = is_space(t[j]) || !one_of(t[j], NO_BREAK_AFTER);
            continue;
        }
        if (one_of(prev, NO_BREAK_AFTER)) continue;
        const Script sp = script_of(prev), sc = script_of(cur);
        // One CJK side is enough, so a line can also wrap where Han meets Latin without a space.
        if (is_cjk(sp) || is_cjk(sc)) {
            breaks[i] = true;
            continue;
        }
        // A hyphen allows a break only between characters of a real script: "well-known" may wrap
        // before the "k", while "3-4" and "-5" stay whole because digits are COMMON.
        if ((prev == '-' || prev == 0x2010) && i >= 2 && script_of(t[i - 2]) != Script::COMMON &&
            sc != Script::COMMON)
            breaks[i] = true;
    }
    return breaks;
}

}  // namespace hx::engine::text
