/*
 * Pins the generator and the text hash to fixed numbers, since a save holds only a seed and a
 * 64-bit state and must resume with the same outputs. The number of draws each helper makes
 * matters as much as its result: one draw more or less would shift everything drawn later. Many
 * tests therefore run a second generator from the same seed, advance it with raw() and compare the
 * two states. The last test covers the process-wide generator, which must not disturb the others.
 */
#include "core/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"

using namespace hx;

namespace {
// Takes the generator by reference and leaves it n draws further on, so some tests call it only to
// skip ahead and drop the result.
std::vector<std::uint32_t> raw(Rng& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}
}  // namespace

// Reference values below come from a separate Python implementation of the same generator and hash.

TEST(StableHash, matches_fnv1a_reference_values) {
    struct Case {
        std::string text;
        std::uint32_t hash;
    };
    // The last text is three letters but five UTF-8 bytes. Bytes above 127 must enter the hash as
    // unsigned values, because sign extension would flip the upper bits.
    const std::vector<Case> cases{
        {"", 2166136261u},           {"a", 3826002220u},       {"foobar", 3214735720u},
        {"2024-03-05", 3964307047u}, {"2025-46", 4265436267u}, {"\xC3\x9E\xC3\xB3r", 3332093968u},  // "Þór"
    };
    for (const auto& c : cases) EXPECT_EQ(stable_hash(c.text), c.hash) << c.text;
}

TEST(StableHash, whole_numbers_hash_as_their_decimal_text) {
    EXPECT_EQ(stable_hash(std::int64_t{42}), 2279835011u);
    EXPECT_EQ(stable_hash(std::int64_t{0}), 890022063u);
    EXPECT_EQ(stable_hash(std::int64_t{-12}), 3620136283u);
    EXPECT_EQ(stable_hash(std::int64_t{-12}), stable_hash(std::string_view("-12")));
    // INT64_MIN cannot be negated in 64 bits, so making the number positive before writing its
    // digits would fail for this value.
    EXPECT_EQ(stable_hash(INT64_MIN), stable_hash(std::string_view("-9223372036854775808")));
}

TEST(Rng, first_outputs_match_reference_for_several_seeds) {
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint32_t> first;
        // The state is handed out as a signed number, so one with its top bit set reads as
        // negative, as after seed 42.
        std::int64_t state_after;
    };
    const std::vector<Case> cases{
        {0, {881477183, 1327520283, 692503688, 2153658078, 2046399657}, 5295815986678782797},
        {42, {492690617, 1919685028, 3561993920, 683038915, 1183706632}, -4566380127692459225},
        {UINT64_MAX, {3188254867, 2145477612, 307487198, 1603862789, 1479293180}, 6409046564340457684},
        {1234567890123, {2147846446, 1960174562, 1251465198, 3676044936, 3480386230}, 1274766959159139648},
    };
    for (const auto& c : cases) {
        Rng r(c.seed);
        EXPECT_EQ(raw(r, 5), c.first) << c.seed;
        EXPECT_EQ(r.get_state(), c.state_after) << c.seed;
    }
}

TEST(Rng, init_seeds_with_the_hash_of_the_seed_and_a_missing_seed_counts_as_zero) {
    Rng r;
    // init() seeds with stable_hash(42), which is 2279835011, and not with 42 itself. Its first
    // output is therefore 1226964079, where Rng(42) starts with 492690617.
    r.init(RngState{.seed = 42});
    EXPECT_EQ(raw(r, 4), (std::vector<std::uint32_t>{1226964079, 2129634882, 566285995, 1096901670}));
    EXPECT_EQ(r.get_state(), 4132243410994319261);

    r.init(RngState{.seed = -12});
    EXPECT_EQ(raw(r, 3), (std::vector<std::uint32_t>{2660877584, 3540551775, 1739933213}));

    // The missing seed is hashed as 0 too, so these outputs differ from those of Rng(0), which
    // start with 881477183.
    r.init(RngState{});
    EXPECT_EQ(raw(r, 3), (std::vector<std::uint32_t>{3238917179, 910513539, 3795214405}));
}

TEST(Rng, same_seed_gives_same_sequence_and_saved_state_resumes_exactly) {
    Rng a, b;
    a.init(RngState{.seed = 777});
    b.init(RngState{.seed = 777});
    EXPECT_EQ(raw(a, 20), raw(b, 20));

    // A save in the middle of play, then more draws that the save never saw.
    RngState saved{.seed = 777, .state = a.get_state()};
    std::vector<std::uint32_t> after_save = raw(a, 10);
    raw(b, 3);

    Rng resumed;
    // The saved state takes precedence over the seed. Seeding from 777 alone would replay draws 1
    // to 10 instead of giving draws 21 to 30.
    resumed.init(saved);
    EXPECT_EQ(raw(resumed, 10), after_save);
    b.init(saved);  // re-initialising a used generator also lands on the save
    EXPECT_EQ(raw(b, 10), after_save);
}

TEST(Rng, state_round_trips_all_64_bits_including_the_sign_bit) {
    for (std::int64_t s :
         {INT64_MIN, std::int64_t{-1}, std::int64_t{0}, INT64_MAX, std::int64_t{123456789}}) {
        Rng a;
        a.set_state(s);
        EXPECT_EQ(a.get_state(), s);
        Rng b;
        b.set_state(s);
        EXPECT_EQ(raw(a, 5), raw(b, 5));
    }
}

TEST(Rng, randi_range_matches_reference_including_rejected_draws) {
    Rng r(7);
    std::vector<int> dice;
    for (int i = 0; i < 8; ++i) dice.push_back(r.randi_range(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{6, 2, 5, 6, 4, 6, 1, 6}));

    // n = 3e9 rejects every raw output below 1294967296; seed 5's second and sixth are rejected.
    Rng big(5);
    // Seed 5 first gives 3066015881; modulo 3e9 that is 66015881, and added to -1500000000 it
    // makes -1433984119. The next output, 261030997, is rejected. Dropping the low outputs leaves
    // exactly 3e9 of them, one for each value, so none is favoured.
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(big.randi_range(-1500000000, 1499999999));
    EXPECT_EQ(got,
              (std::vector<int>{-1433984119, -1270701439, -913478922, 359841268, 1144809802, 564605531}));
    Rng raw5(5);
    raw(raw5, 8);  // six results cost eight draws
    EXPECT_EQ(big.get_state(), raw5.get_state());
}

TEST(Rng, randi_range_over_the_whole_int_range_adds_the_raw_output) {
    // The span is 2^32, which wraps to 0 in 32 bits and cannot serve as a divisor. The raw output
    // is added to the lower bound instead: 3066015881 - 2147483648 = 918532233. The second output,
    // rejected for the span of 3e9 above, counts here.
    Rng r(5);
    EXPECT_EQ(r.randi_range(INT_MIN, INT_MAX), 918532233);
    EXPECT_EQ(r.randi_range(INT_MIN, INT_MAX), -1886452651);
    EXPECT_EQ(r.randi_range(INT_MIN, INT_MAX), 1081814913);
}

TEST(Rng, randi_range_edges) {
    Rng r(11);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.randi_range(4, 4), 4);
    // Computing the upper bound plus one as an int would overflow here.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.randi_range(INT_MAX, INT_MAX), INT_MAX);

    std::set<int> seen;
    // The fixed seed makes this repeatable, and 2000 draws are ample for all six values, both
    // bounds included, to turn up.
    for (int i = 0; i < 2000; ++i) {
        int v = r.randi_range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));

    // Reversed bounds draw from the same span rather than failing.
    Rng a(3), b(3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.randi_range(9, 1), b.randi_range(1, 9));
}

TEST(Rng, randf_divides_the_raw_output_by_its_maximum) {
    Rng r(7);
    EXPECT_DOUBLE_EQ(r.randf(), 0.314942515295684);
    EXPECT_DOUBLE_EQ(r.randf(), 0.863013910563433);
    EXPECT_DOUBLE_EQ(r.randf(), 0.5095150015571888);
    for (int i = 0; i < 1000; ++i) {
        double f = r.randf();
        ASSERT_GE(f, 0.0);
        // 1.0 itself is possible, because the largest raw output is divided by itself. Code that
        // scales the result to an index must allow for that.
        ASSERT_LE(f, 1.0);
    }
}

TEST(Rng, roll_chance_is_one_randf_draw_compared_with_the_chance) {
    Rng r(21), shadow(21);
    for (int i = 0; i < 200; ++i) {
        // Runs through 0.0, 0.1 and so on up to 1.0. A call that skipped its draw for a sure win
        // or loss would put r out of step with shadow.
        double chance = (i % 11) / 10.0;
        EXPECT_EQ(r.roll_chance(chance), shadow.randf() <= chance);
    }
    for (int i = 0; i < 500; ++i) {
        // The comparison is <= and randf() never exceeds 1.0, so a chance of 1.0 cannot lose.
        EXPECT_TRUE(r.roll_chance(1.0));
        EXPECT_TRUE(r.roll_chance(2.5));
    }
    // A chance of 0 wins only on an exact 0 draw: state 0 gives a raw 0 next.
    Rng zero;
    zero.set_state(0);
    EXPECT_TRUE(zero.roll_chance(0.0));
    // The first roll moved the state on from 0, so this draw is above 0 and loses.
    EXPECT_FALSE(zero.roll_chance(0.0));
}

TEST(Rng, array_random_takes_raw_output_modulo_length_and_empty_draws_nothing) {
    const std::array<int, 5> list{10, 11, 12, 13, 14};
    Rng r(42);
    const int* pick = r.array_random(list);
    ASSERT_NE(pick, nullptr);
    // 492690617 is the first output of seed 42; modulo 5 it is 2, which picks 12.
    EXPECT_EQ(*pick, list[492690617u % 5]);

    std::vector<int> empty;
    Rng before = r;
    // An empty list gives null, so callers must check before dereferencing, and the state stays
    // where it was.
    EXPECT_EQ(r.array_random(empty), nullptr);
    EXPECT_FALSE(r.array_random_index(0).has_value());
    EXPECT_EQ(r.get_state(), before.get_state());

    std::vector<std::string> words{"a", "b"};
    std::string* w = r.array_random(words);
    ASSERT_NE(w, nullptr);
    *w = "changed";  // a pointer into the caller's list, not a copy
    EXPECT_TRUE(words[0] == "changed" || words[1] == "changed");
}

TEST(Rng, array_random_n_draws_distinct_elements_in_draw_order) {
    const std::vector<int> list{10, 11, 12, 13, 14};
    Rng r(9);
    EXPECT_EQ(r.array_random_n(list, 3), (std::vector<int>{14, 11, 12}));
    Rng shadow(9);
    // Three picks cost exactly three draws, so a pick is never drawn again to avoid a duplicate.
    raw(shadow, 3);
    EXPECT_EQ(r.get_state(), shadow.get_state()) << "one draw per pick";
}

TEST(Rng, array_random_n_with_amount_beyond_length_returns_each_element_once) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6, 7};
    // A single seed might happen to return the list in its original order, so only one of the
    // twenty has to differ.
    bool some_order_differs = false;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        Rng r(seed);
        Rng shadow(seed);
        // The amount is cut to the seven elements. Even the last pick, with one element left,
        // still costs a draw.
        std::vector<int> got = r.array_random_n(list, 50);
        raw(shadow, 7);
        EXPECT_EQ(r.get_state(), shadow.get_state()) << "draws stop when the list runs out";
        std::vector<int> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, list);
        some_order_differs |= got != list;
    }
    EXPECT_TRUE(some_order_differs);
}

TEST(Rng, array_random_n_of_nothing_draws_nothing) {
    struct Case {
        std::vector<int> list;
        int amount;
    };
    // A negative amount counts as none; converted to an unsigned size it would become a huge one.
    const std::vector<Case> cases{{{}, 3}, {{1, 2, 3}, 0}, {{1, 2, 3}, -4}, {{}, 0}};
    for (const auto& c : cases) {
        Rng r(1);
        std::int64_t before = r.get_state();
        EXPECT_TRUE(r.array_random_n(c.list, c.amount).empty());
        EXPECT_EQ(r.get_state(), before);
    }
}

TEST(Rng, shuffle_keeps_every_element) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8, 9};
    Rng r(4);
    r.shuffle(v);
    // Sorting the result shows up any element that was lost or doubled, whatever order the shuffle
    // produced.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::vector<int> none;
    // For an empty list an unsigned size() - 1 would wrap round to a huge bound.
    r.shuffle(none);
    EXPECT_TRUE(none.empty());
}

TEST(ProcessRng, can_be_reseeded_and_is_separate_from_settlement_sources) {
    // Every call must return the same generator, or the seed set here would not reach the next()
    // below.
    process_rng().seed(42);
    EXPECT_EQ(process_rng().next(), 492690617u);

    Rng settlement(42);
    std::int64_t before = settlement.get_state();
    for (int i = 0; i < 10; ++i) process_rng().next();
    EXPECT_EQ(settlement.get_state(), before);

    FixedClock clock;
    clock.unix = 1709683200.25;
    clock.msec = 1234;
    seed_process_rng(clock);
    std::uint32_t first = process_rng().next();
    // The fixed clock has not moved, so seeding again must restart the same sequence: the seed
    // depends on nothing but the clock's readings.
    seed_process_rng(clock);
    EXPECT_EQ(process_rng().next(), first);
}
