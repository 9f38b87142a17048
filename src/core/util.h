#pragma once
// Small helpers shared by the rules and the screens: modifiers and merges, index cycling, number
// formatting, the day and week strings that name the challenges, and identifiers.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/model/effects.h"
#include "core/rng.h"

namespace hx {
class Clock;
}

namespace hx::Util {

// Base plus base times each modifier; modifiers add up, they do not compound.
double add_modifiers(double base, const std::vector<double>& modifiers);

// Adds each source value to the target's value under the same key, appending missing keys in the
// source's order.
void additive_merge(GlobalChanges& target, const GlobalChanges& source);

// The indices 0 to size - 1.
std::vector<int> array_keys(std::size_t size);
template <class C>
requires requires(const C& c) {
    std::size(c);
}
std::vector<int> array_keys(const C& list) {
    return array_keys(static_cast<std::size_t>(std::size(list)));
}

// A random element from the cosmetic source (never the settlement's); nullptr for an empty list.
template <class C>
auto array_random(C& list) {
    return process_rng().array_random(list);
}

// Steps an index around a list of size entries, wrapping at both ends. A size below 1 gives 0.
int cycle_index(int index, int step, int size);

// 1 + (1 + 2 + ... + (n - 1)): 1, 2, 4, 7, 11 for n = 1 to 5, and 1 for n of 1 or less.
int scale_additive(int n);

// The moon of the year, 0 to 11, of a settlement's turn (negative turns wrap the same way).
constexpr int moon_of_year(int turn) {
    return ((turn % 12) + 12) % 12;
}

// The number cut down (toward minus infinity) to the given decimal digits.
double floor_to_digit(double number, int digits);

// "%+d%%" of the floored percentage: -0.25 gives "-25%", 0 gives "+0%".
std::string format_percent(double fraction);

// The UTC date as YYYY-MM-DD: it names the daily challenge.
std::string get_day_string(const Clock& clock);
std::string day_string_at(double unix_seconds);

// Weeks of 604800 s since Wednesday 14 February 2024 05:00 UTC, rounded up: 1 in the first week.
std::int64_t week_number(double unix_seconds);
// "<UTC calendar year>-<week number>": it names the weekly gauntlet.
std::string get_week_string(const Clock& clock);
std::string week_string_at(double unix_seconds);

// How far the clock is into its moon, 0 to below 1, from the game seconds it has run: a count the
// clock never leaves (negative, past the moon, not a number, read from a damaged save) still names
// the moon the game is in.
double moon_fraction(double turn_elapsed);

// An RFC 4122 version 4 identifier, lowercase 8-4-4-4-12, from 16 draws of the given source.
std::string uuidv4(Rng& rng);
inline std::string uuidv4() {
    return uuidv4(process_rng());
}

}  // namespace hx::Util
