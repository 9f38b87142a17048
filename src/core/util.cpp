/*
 * Stateless helpers for modifier sums, wrapped indexes, floored number formatting, UTC date and
 * week strings, and random identifiers. The number formatters share floor_scaled and the date
 * strings share utc_calendar, so rounding tolerance and damaged times are handled the same way in
 * each. The Clock versions only read the time and hand it to the matching _at function. Results
 * depend on the arguments and constants alone, except that uuidv4 advances the generator it is
 * given.
 */
#include "core/util.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/clock.h"
#include "core/config/constants.h"

namespace hx::Util {

namespace {

// Floors a scaled decimal, but lets a product that misses a whole number by a rounding error count
// as that number: 0.29 * 100 is 28.999999999999996 in binary, and a player reading "28%" for a +29%
// effect would be right to call it a bug.
double floor_scaled(double scaled) {
    double whole = std::nearbyint(scaled);
    // The tolerance grows with the number but is never below 1e-10. 28.999999999999996 lies about
    // 4e-15 from 29 and returns 29, while 28.5 floors to 28.
    if (std::fabs(scaled - whole) <= 1e-10 * std::max(1.0, std::fabs(whole))) return whole;
    return std::floor(scaled);
}

// The calendar date of a Unix time; damaged or absurd times read as the epoch rather than failing.
std::tm utc_calendar(double unix_seconds) {
    std::tm out{};
    std::time_t t = 0;
    // The bound keeps the cast to time_t in range; a time that fails it leaves t at 0, the epoch.
    if (std::isfinite(unix_seconds) && std::fabs(unix_seconds) < 1e15) {
        t = static_cast<std::time_t>(std::floor(unix_seconds));
    }
    if (gmtime_r(&t, &out) == nullptr) {
        std::time_t epoch = 0;
        gmtime_r(&epoch, &out);
    }
    return out;
}

constexpr double week_origin = 1707886800.0;  // Wednesday 14 February 2024, 05:00 UTC
constexpr double week_seconds = 604800.0;

}  // namespace

double add_modifiers(double base, const std::vector<double>& modifiers) {
    double result = base;
    // Scales base, not the running result: 10 with {0.5, 0.5} gives 20, not 22.5.
    for (double m : modifiers) result += base * m;
    return result;
}

void additive_merge(GlobalChanges& target, const GlobalChanges& source) {
    for (const auto& [key, value] : source) {
        if (double* existing = target.find(key)) {
            *existing += value;
        } else {
            target.set(key, value);
        }
    }
}

std::vector<int> array_keys(std::size_t size) {
    std::vector<int> keys(size);
    for (std::size_t i = 0; i < size; ++i) keys[i] = static_cast<int>(i);
    return keys;
}

int cycle_index(int index, int step, int size) {
    if (size < 1) return 0;
    std::int64_t n = size;
    // Widened so that index + step cannot overflow an int. Adding n lifts a negative remainder:
    // index 0, step -1, size 5 gives -1, then 4.
    std::int64_t moved = static_cast<std::int64_t>(index) + step;
    return static_cast<int>((moved % n + n) % n);
}

int scale_additive(int n) {
    if (n <= 1) return 1;
    std::int64_t m = n;
    // The product is taken in 64 bits and capped at INT_MAX, which takes effect from n = 65537.
    return static_cast<int>(std::min<std::int64_t>(1 + m * (m - 1) / 2, INT_MAX));
}

double moon_fraction(double turn_elapsed) {
    const double fraction = turn_elapsed / Config::time_per_turn;
    if (!(fraction > 0)) return 0;  // also not a number
    // Short of 1 by enough that a year's twelfth moon still sums to below the whole year.
    return std::min(fraction, 1.0 - 1e-9);
}

double floor_to_digit(double number, int digits) {
    double scale = std::pow(10.0, digits);
    double scaled = number * scale;
    // An overflowed product or a scale that underflowed to 0 returns the number untouched, since
    // dividing by that scale would give no usable result.
    if (!std::isfinite(scaled) || scale == 0.0) return number;
    return floor_scaled(scaled) / scale;
}

std::string format_percent(double fraction) {
    double percent = floor_scaled(fraction * 100.0);
    int whole = 0;
    if (std::isfinite(percent)) {
        // Clamped before the cast, because converting an out-of-range double to int is undefined.
        // Not a number stays at 0.
        whole =
            static_cast<int>(std::clamp(percent, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    } else if (!std::isnan(percent)) {
        whole = percent > 0 ? INT_MAX : INT_MIN;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+d%%", whole);
    return buf;
}

std::string day_string_at(double unix_seconds) {
    std::tm d = utc_calendar(unix_seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
    return buf;
}

std::string get_day_string(const Clock& clock) {
    return day_string_at(clock.unix_now());
}

std::int64_t week_number(double unix_seconds) {
    if (!std::isfinite(unix_seconds) || std::fabs(unix_seconds) >= 1e15) return 0;
    // A time exactly on a boundary belongs to the week ending there: origin + 604800 gives 1, one
    // second later gives 2.
    return static_cast<std::int64_t>(std::ceil((unix_seconds - week_origin) / week_seconds));
}

std::string week_string_at(double unix_seconds) {
    std::tm d = utc_calendar(unix_seconds);
    return std::to_string(d.tm_year + 1900) + "-" + std::to_string(week_number(unix_seconds));
}

std::string get_week_string(const Clock& clock) {
    return week_string_at(clock.unix_now());
}

std::string uuidv4(Rng& rng) {
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rng.next() & 0xFFu);
    // The top four bits become 0100, the version digit 4; in byte 8 the top two become 10, so its
    // first digit is 8, 9, a or b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 15) | 64);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 63) | 128);
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

}  // namespace hx::Util
