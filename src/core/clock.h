#pragma once
// The outside world's time, as the rules see it. The game and the driver wire SystemClock; tests and
// the driver's --now/--local-time wire FixedClock so that day strings and seeds are reproducible.
#include <cstdint>
#include <optional>

namespace hx {

class Clock {
public:
    virtual ~Clock() = default;
    // Unix time in seconds (with fractions), UTC.
    virtual double unix_now() const = 0;
    // Local time of day in whole seconds since local midnight, 0 to 86399.
    virtual int local_seconds_of_day() const = 0;
    // Milliseconds since the program started.
    virtual std::uint64_t ticks_msec() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double unix_now() const override;
    int local_seconds_of_day() const override;
    std::uint64_t ticks_msec() const override;

private:
    double start_;
};

// Stands still unless told to move. Either part can be fixed on its own; the unfixed part reads the
// system clock.
class FixedClock final : public Clock {
public:
    std::optional<double> unix;
    std::optional<int> local_seconds;
    std::uint64_t msec = 0;

    double unix_now() const override;
    int local_seconds_of_day() const override;
    std::uint64_t ticks_msec() const override { return msec; }
};

}  // namespace hx
