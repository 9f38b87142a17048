/*
 * Converts player names between raw UTF-8, the percent-encoded form that is sent, and the text
 * shown on screen. Encoding and its check work on bytes, while cleaning and counting work on code
 * points through one strict decoder. Nothing here throws on malformed input: the decoders report
 * it, and the display path repairs it.
 */
#include "core/backend/player_name.h"

#include <cstdint>

namespace hx {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Spelled out as ASCII ranges, so the result does not depend on the locale and bytes above 0x7F
// are always escaped.
bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes one code point at text[i]; returns its length in bytes, or 0 for an invalid sequence
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t decode_utf8(std::string_view text, std::size_t i, std::uint32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    unsigned char c = b(0);
    // The leading bits give the length; a stray continuation byte (0x80 to 0xBF) matches no case
    // and yields 0.
    std::size_t len = c < 0x80             ? 1
                      : (c & 0xE0) == 0xC0 ? 2
                      : (c & 0xF0) == 0xE0 ? 3
                      : (c & 0xF8) == 0xF0 ? 4
                                           : 0;
    if (len == 0 || i + len > text.size()) return 0;
    if (len == 1) {
        cp = c;
        return 1;
    }
    // Keeps the payload bits of the first byte, then each further byte adds six: C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9.
    cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // The smallest value each length may carry; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr std::uint32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool is_control(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, because a negative char would shift to a negative index into HEX_DIGITS.
        auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(HEX_DIGITS[c >> 4]);
            out.push_back(HEX_DIGITS[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Two digits must follow the sign: "%41" passes, "%4" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hex_value(text[i + 1]);
        int lo = hex_value(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

// Stricter than percent_decode: hex digits must be uppercase, as percent_encode writes them, and a
// bare space or non-ASCII byte fails. Empty text passes.
bool is_percent_encoded(std::string_view text) {
    auto upper_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (is_unreserved(c)) continue;
        if (c != '%' || i + 2 >= text.size()) return false;
        if (!upper_hex(text[i + 1]) || !upper_hex(text[i + 2])) return false;
        i += 2;
    }
    return true;
}

std::string clean_player_name(std::string_view text, std::size_t max_chars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < max_chars;) {
        std::uint32_t cp = 0;
        std::size_t len = decode_utf8(text, i, cp);
        // An invalid byte becomes one U+FFFD and counts as a character; stepping a single byte
        // lets decoding pick up again at the next valid sequence.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++chars;
            ++i;
            continue;
        }
        // Control characters are dropped without counting towards max_chars.
        if (!is_control(cp)) {
            out.append(text.substr(i, len));
            ++chars;
        }
        i += len;
    }
    return out;
}

// Counts code points, not bytes, and control characters too; one invalid sequence makes the whole
// result none.
std::optional<std::size_t> utf8_length(std::string_view text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars) {
        std::uint32_t cp = 0;
        std::size_t len = decode_utf8(text, i, cp);
        if (len == 0) return std::nullopt;
        i += len;
    }
    return chars;
}

// Decoding comes before cleaning, so an escaped line break (%0A) is removed as well. Text that
// does not decode, such as "50%", is cleaned and shown as it came.
std::string display_name(std::string_view encoded) {
    auto decoded = percent_decode(encoded);
    return clean_player_name(decoded ? *decoded : std::string(encoded));
}

}  // namespace hx
