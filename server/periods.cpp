/*
 * Turns a time in Unix seconds into the text key of a board's period; the day, month and week
 * forms share one UTC conversion, so the host's time zone has no effect.
 */
#include "periods.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace hx::service {

namespace {
// 14 February 2024 05:00:00 UTC: week 1 of the game's count begins after it.
constexpr double WEEK_EPOCH = 1707886800.0;
constexpr double WEEK_SECONDS = 604800.0;

std::tm utc(double unix_seconds) {
    // Floor, since a bare cast rounds toward zero: -0.5 belongs to second -1, not 0.
    std::time_t t = static_cast<std::time_t>(std::floor(unix_seconds));
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}
}  // namespace

std::string day_period(double unix_seconds) {
    std::tm t = utc(unix_seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
}

std::string month_period(double unix_seconds) {
    std::tm t = utc(unix_seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d", t.tm_year + 1900, t.tm_mon + 1);
    return buf;
}

std::string week_period(double unix_seconds) {
    std::tm t = utc(unix_seconds);
    // Rounding up counts a started week as whole: 1 second past the epoch gives 1, 604800 still
    // gives 1, 604801 gives 2.
    auto week = static_cast<long long>(std::ceil((unix_seconds - WEEK_EPOCH) / WEEK_SECONDS));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d-%lld", t.tm_year + 1900, week);
    return buf;
}

std::string period_for(Board board, double unix_seconds) {
    switch (board) {
        case Board::DAILY:
            return day_period(unix_seconds);
        case Board::MONTHLY:
            return month_period(unix_seconds);
        case Board::GAUNTLET:
            return week_period(unix_seconds);
    }
    // A value outside the cases above gets an empty period.
    return {};
}

}  // namespace hx::service
