#pragma once
// The random sources. Every random decision that changes a settlement draws from Data::rng in a fixed
// order, so a settlement is its seed plus the player's actions; cosmetic code draws from process_rng()
// only. Both are PCG32 (XSH-RR, 64-bit state) written out by hand, so every platform and every
// outside checker gets the same numbers.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/model/records.h"

namespace hx {

class Clock;

// 32-bit FNV-1a over the bytes of a text: the same value on every run and platform, so the daily
// challenge is the same map for everyone.
std::uint32_t stable_hash(std::string_view text);
// A whole number hashes as its decimal text ("-12" for negatives).
std::uint32_t stable_hash(std::int64_t value);

class Rng {
  public:
    static constexpr std::uint64_t multiplier = 6364136223846793005ULL;
    static constexpr std::uint64_t increment = (1442695040888963407ULL << 1) | 1ULL;

    Rng() = default;
    explicit Rng(std::uint64_t s) { seed(s); }

    void seed(std::uint64_t s);
    // Seeds with the stable hash of the record's seed (a missing seed counts as 0), then resumes the
    // saved state when there is one.
    void init(const RngState& rec);

    // The raw output: an unsigned 32-bit number.
    std::uint32_t next();

    // The same 64 bits as the generator state, as the save file stores them.
    std::int64_t get_state() const { return static_cast<std::int64_t>(state_); }
    void set_state(std::int64_t s) { state_ = static_cast<std::uint64_t>(s); }

    // Uniform in [a, b], both included, by rejection (no modulo bias). Reversed bounds are swapped.
    int randi_range(int a, int b);
    // Uniform in [0, 1]; both ends can occur.
    double randf();
    // One randf draw compared with the chance: 1 or more always wins, 0 only on an exact 0 draw.
    bool roll_chance(double chance) { return randf() <= chance; }

    // next() mod size, one draw; an empty list draws nothing.
    std::optional<std::size_t> array_random_index(std::size_t size);
    // Up to amount distinct indices of a list of that size, in the order drawn, one draw per pick.
    std::vector<std::size_t> array_random_n_indices(std::size_t size, int amount);

    // A random element (one draw), or nullptr for an empty list (no draw).
    template <class C>
    auto array_random(C& list) -> decltype(&*std::begin(list)) {
        auto i = array_random_index(static_cast<std::size_t>(std::size(list)));
        if (!i) return nullptr;
        return &*(std::begin(list) + static_cast<std::ptrdiff_t>(*i));
    }
    template <class C>
    void array_random(const C&& list) = delete;  // the pointer would dangle

    // Up to amount distinct elements (copies), in the order drawn.
    template <class C>
    auto array_random_n(const C& list, int amount) {
        using T = std::remove_cvref_t<decltype(*std::begin(list))>;
        std::vector<T> out;
        for (std::size_t i : array_random_n_indices(static_cast<std::size_t>(std::size(list)), amount)) {
            out.push_back(*(std::begin(list) + static_cast<std::ptrdiff_t>(i)));
        }
        return out;
    }

    // Fisher-Yates, one randi_range draw per position from the back. For cosmetic orderings.
    template <class T>
    void shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(randi_range(0, static_cast<int>(i - 1)));
            std::swap(list[i - 1], list[j]);
        }
    }

  private:
    std::uint64_t state_ = 0;
};

// The process-wide cosmetic source. Seeded from the system clock at first use; tests and the root
// screen may reseed it.
Rng& process_rng();
// Seeds the cosmetic source from a clock, so a driver run with a fixed clock is reproducible.
void seed_process_rng(const Clock& clock);

}  // namespace hx
