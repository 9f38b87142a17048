#pragma once
// Numbers as each language writes them: the group separator, the decimal mark and where the percent
// sign goes ("1.000" and "12,5 %" in German, "%12" in Turkish). Only shown text goes through here;
// stored values, save files and the driver's answers keep their own plain form.
#include <string>
#include <string_view>

namespace hx {

struct NumberStyle {
    std::string_view group;           // between groups of three digits
    std::string_view decimal;         // before the fraction
    int min_grouping = 4;             // digits a whole part needs before it is grouped (Spanish: 5, "1000")
    std::string_view percent_before;  // what stands before the digits of a percentage
    std::string_view percent_after;   // and after them
};

// The style of a language key of the game; English's for "keys" and anything unknown.
const NumberStyle& number_style(std::string_view locale);

// A whole number; with plus, "+" before zero and positive numbers.
std::string format_integer(long long value, std::string_view locale, bool plus = false);
// A number with exactly `decimals` digits after the mark (0 to 6), rounded to the nearest; non-finite
// values read as 0.
std::string format_decimal(double value, int decimals, std::string_view locale);
// A whole percentage: 12 -> "12%", "12 %", "%12"; the sign stands before it all ("-%20").
std::string format_percent(long long percent, std::string_view locale, bool plus = false);

// The same in the language of the texts on display, or in the plain English form while numbers are
// kept from following the language (the driver does: its answers never change with the style).
std::string number_text(long long value, bool plus = false);
std::string decimal_text(double value, int decimals);
std::string percent_text(long long percent, bool plus = false);
void set_numbers_follow_language(bool follow);
bool numbers_follow_language();

}  // namespace hx
