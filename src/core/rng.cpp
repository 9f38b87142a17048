/*
 * Turns a seed into a stream of 32-bit numbers and derives ranged draws and picks from it. Results
 * depend on how often next() ran before, so adding, dropping or reordering a draw shifts the later
 * ones. A separate generator per thread, seeded from the clocks, serves code that must not disturb
 * a settlement's stream.
 */
#include "core/rng.h"

#include <bit>
#include <chrono>
#include <string>

#include "core/clock.h"

namespace hx {

std::uint32_t stable_hash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        // The byte is taken as unsigned, so characters above 127 hash alike whether char is signed
        // or not.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::uint32_t stable_hash(std::int64_t value) {
    return stable_hash(std::to_string(value));
}

void Rng::seed(std::uint64_t s) {
    state_ = 0;
    next();
    // The first step, from state 0, leaves just the increment; the seed is added to that, and one
    // more step spreads it over the state.
    state_ += s;
    next();
}

void Rng::init(const RngState& rec) {
    seed(stable_hash(rec.seed.value_or(0)));
    if (rec.state) set_state(*rec.state);
}

std::uint32_t Rng::next() {
    std::uint64_t old = state_;
    state_ = old * multiplier + increment;
    auto x = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    auto r = static_cast<std::uint32_t>(old >> 59);
    // Rotates x right by r. The mask turns a shift by 32, undefined for this type, into 0 when r
    // is 0.
    return (x >> r) | (x << ((32 - r) & 31));
}

int Rng::randi_range(int a, int b) {
    if (a > b) std::swap(a, b);
    // Unsigned arithmetic throughout: the span of the full int range wraps to 0 and is drawn whole.
    std::uint32_t n = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a) + 1u;
    if (n == 0) return static_cast<int>(static_cast<std::uint32_t>(a) + next());
    // For n = 6 this is 4: draws 0 to 3 are thrown away, and the 4294967292 left divide evenly by
    // 6.
    std::uint32_t threshold = (0u - n) % n;  // (2^32 - n) mod n
    std::uint32_t r = next();
    while (r < threshold) r = next();
    return static_cast<int>(static_cast<std::uint32_t>(a) + r % n);
}

double Rng::randf() {
    // The divisor is the largest draw itself, so that draw gives exactly 1.
    return static_cast<double>(next()) / 4294967295.0;
}

std::optional<std::size_t> Rng::array_random_index(std::size_t size) {
    if (size == 0) return std::nullopt;
    return static_cast<std::size_t>(next() % size);
}

std::vector<std::size_t> Rng::array_random_n_indices(std::size_t size, int amount) {
    std::vector<std::size_t> picked;
    if (size == 0 || amount <= 0) return picked;
    std::vector<std::size_t> remaining(size);
    for (std::size_t i = 0; i < size; ++i) remaining[i] = i;
    // The remaining indices keep their order: which index a draw lands on depends on it.
    while (picked.size() < static_cast<std::size_t>(amount) && !remaining.empty()) {
        std::size_t k = next() % remaining.size();
        picked.push_back(remaining[k]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return picked;
}

namespace {
std::uint64_t clock_seed() {
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(mono) * 0x9E3779B97F4A7C15ULL);
}
}  // namespace

Rng& process_rng() {
    // One per thread: the game has one thread, the leaderboard service replays runs on several.
    thread_local Rng rng(clock_seed());
    return rng;
}

void seed_process_rng(const Clock& clock) {
    std::uint64_t wall = std::bit_cast<std::uint64_t>(clock.unix_now());
    process_rng().seed(wall ^ (clock.ticks_msec() * 0x9E3779B97F4A7C15ULL));
}

}  // namespace hx
