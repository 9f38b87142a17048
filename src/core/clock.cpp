/*
 * Reads the time from the system through two helpers that both clocks share: SystemClock uses them
 * directly, and FixedClock falls back on them for a part that is not set. SystemClock counts its
 * ticks from its own construction.
 */
#include "core/clock.h"

#include <chrono>
#include <ctime>

namespace hx {

namespace {
double system_unix_now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
int system_local_seconds() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // For example, 13:05:09 gives 46800 + 300 + 9 = 47109.
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}
}  // namespace

SystemClock::SystemClock() : start_(system_unix_now()) {}
double SystemClock::unix_now() const { return system_unix_now(); }
int SystemClock::local_seconds_of_day() const { return system_local_seconds(); }
std::uint64_t SystemClock::ticks_msec() const {
    return static_cast<std::uint64_t>((system_unix_now() - start_) * 1000.0);
}

double FixedClock::unix_now() const { return unix ? *unix : system_unix_now(); }
int FixedClock::local_seconds_of_day() const { return local_seconds ? *local_seconds : system_local_seconds(); }

}  // namespace hx
