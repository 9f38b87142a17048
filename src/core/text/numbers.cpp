/*
 * Formats integers, decimals and percentages by a table of language styles. The format_ functions
 * take the locale as an argument and put sign, grouped digits and marks together; the _text
 * functions call them with the locale of the texts on display, or with English while
 * follow_language is off. That switch is shared by the whole program, so changing it affects every
 * later _text call.
 */
#include "core/text/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text/translation.h"

namespace hx {

namespace {

// U+00A0 and U+202F never break, so a grouped number or "12 %" stays on one line.
constexpr std::string_view NBSP = "\u00A0";
constexpr std::string_view NNBSP = "\u202F";

struct LocaleStyle {
    std::string_view locale;
    NumberStyle style;
};

constexpr NumberStyle ENGLISH{",", ".", 4, "", "%"};

// The first row doubles as the fallback of number_style(), so English must stay first. Keys are
// compared whole, which is why "zh_HK" has a row beside "zh".
constexpr LocaleStyle STYLES[] = {
    {"en", ENGLISH},
    {"de", {".", ",", 4, "", "\u00A0%"}},
    {"fr", {NNBSP, ",", 4, "", "\u202F%"}},
    {"es", {".", ",", 5, "", "\u00A0%"}},
    {"it", {".", ",", 4, "", "%"}},
    {"pt", {".", ",", 4, "", "%"}},
    {"ru", {NBSP, ",", 4, "", "\u00A0%"}},
    {"tr", {".", ",", 4, "%", ""}},
    {"is", {".", ",", 4, "", "%"}},
    {"ja", ENGLISH},
    {"zh", ENGLISH},
    {"zh_HK", ENGLISH},
};

// Puts a separator wherever the number of digits still to come is a multiple of three: "1234567"
// gets one before index 1 and index 4, giving "1,234,567" in English. Expects bare digits, as a
// sign would be counted like one.
std::string grouped(std::string digits, const NumberStyle& s) {
    if (static_cast<int>(digits.size()) < s.min_grouping) return digits;
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += s.group;
        out += digits[i];
    }
    return out;
}

// The magnitude's digits; LLONG_MIN has no positive counterpart, so it is spelled from unsigned.
std::string magnitude_digits(long long value) {
    const unsigned long long m =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return std::to_string(m);
}

std::string sign_of(bool negative, bool plus) {
    return negative ? "-" : plus ? "+" : "";
}

}  // namespace

const NumberStyle& number_style(std::string_view locale) {
    for (const LocaleStyle& l : STYLES)
        if (l.locale == locale) return l.style;
    return STYLES[0].style;
}

std::string format_integer(long long value, std::string_view locale, bool plus) {
    return sign_of(value < 0, plus) + grouped(magnitude_digits(value), number_style(locale));
}

std::string format_decimal(double value, int decimals, std::string_view locale) {
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(value)) value = 0;
    char buf[64];
    // %.*f rounds half to even on the binary value; the digits are what the player reads.
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    // With at most 6 decimals the buffer has room for 56 whole digits; a longer number is noticed
    // by the returned length and reads "0".
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return "0";
    std::string text(buf, static_cast<std::size_t>(n));
    const std::size_t dot = text.find('.');
    const NumberStyle& s = number_style(locale);
    // Only the whole part is grouped: 1234.5 with one decimal becomes "1.234" and then ",5" in
    // German. With no decimals there is no dot, and the whole text is taken.
    std::string out = grouped(text.substr(0, dot), s);
    if (dot != std::string::npos) out += std::string(s.decimal) + text.substr(dot + 1);
    // "-0,0" would read as a loss of nothing.
    const bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
    return sign_of(negative, false) + out;
}

std::string format_percent(long long percent, std::string_view locale, bool plus) {
    const NumberStyle& s = number_style(locale);
    return sign_of(percent < 0, plus) + std::string(s.percent_before) +
           grouped(magnitude_digits(percent), s) + std::string(s.percent_after);
}

namespace {
bool follow_language = true;

std::string_view shown_locale() {
    return follow_language ? std::string_view(translation().locale()) : LOCALE_ENGLISH;
}
}  // namespace

void set_numbers_follow_language(bool follow) {
    follow_language = follow;
}

bool numbers_follow_language() {
    return follow_language;
}

std::string number_text(long long value, bool plus) {
    return format_integer(value, shown_locale(), plus);
}

std::string decimal_text(double value, int decimals) {
    return format_decimal(value, decimals, shown_locale());
}

std::string percent_text(long long percent, bool plus) {
    return format_percent(percent, shown_locale(), plus);
}

}  // namespace hx
