/*
 * Checks the utility functions for numbers, lists, text, dates and identifiers, mostly through
 * tables of inputs and expected results. Many rows sit on an edge: empty lists, overflow, NaN,
 * negative zero, binary rounding, or the second at which a day or week turns. Tests of random
 * results seed the generator first, so their outcome is repeatable. Date tests take their time
 * from a FixedClock and move the process's time zone away from UTC, to show that the local zone
 * has no influence.
 */
#include "core/util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"

using namespace hx;

TEST(Util, add_modifiers_adds_fractions_of_the_base_without_compounding) {
    struct Case {
        double base;
        std::vector<double> mods;
        double want;
    };
    // With 20 and {0.5, -0.25} the sum is 20 + 10 - 5 = 25, where compounding would give 22.5.
    const std::vector<Case> cases{
        {20, {}, 20},           {20, {-0.25}, 15},    {20, {0.5}, 30},
        {20, {0.5, -0.25}, 25}, {10, {0.5, 0.5}, 20}, {0, {3}, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Util::add_modifiers(c.base, c.mods), c.want) << c.base;
}

TEST(Util, additive_merge_adds_existing_keys_and_appends_new_ones_in_source_order) {
    GlobalChanges target{{"builders", 1}, {"vegvisir", 2}};
    GlobalChanges source{{"explorers", 1}, {"vegvisir", -0.5}, {"currency_cap", 5}};
    Util::additive_merge(target, source);
    // The shared key keeps its place and becomes 2 - 0.5 = 1.5. The two new keys follow in the
    // order the source lists them.
    GlobalChanges want{{"builders", 1}, {"vegvisir", 1.5}, {"explorers", 1}, {"currency_cap", 5}};
    EXPECT_EQ(target, want);

    GlobalChanges empty;
    Util::additive_merge(target, empty);
    EXPECT_EQ(target, want);
}

TEST(Util, array_keys_lists_every_index) {
    EXPECT_EQ(Util::array_keys(std::vector<std::string>{"a", "b", "c"}), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Util::array_keys(std::vector<int>{}).empty());
    EXPECT_EQ(Util::array_keys(std::size_t{2}), (std::vector<int>{0, 1}));
}

TEST(Util, array_random_draws_from_the_cosmetic_source) {
    const std::vector<int> list{5, 6, 7};
    process_rng().seed(42);
    const int* pick = Util::array_random(list);
    ASSERT_NE(pick, nullptr);
    // The remainder is 2, so the pick is the last element, 7.
    EXPECT_EQ(*pick, list[492690617u % 3]);
    std::vector<int> empty;
    EXPECT_EQ(Util::array_random(empty), nullptr);
}

TEST(Util, cycle_index_wraps_both_ways) {
    struct Case {
        int index, step, size, want;
    };
    // From 0, a step of -7 in a size of 3 leaves a remainder of -1, which has to be lifted to 2.
    // INT32_MAX plus 1 must not be added in 32 bits: the true sum 2147483648 gives 8 for size 10.
    const std::vector<Case> cases{
        {2, 1, 3, 0}, {0, -1, 3, 2}, {0, -2, 5, 3},         {1, 1, 3, 2}, {0, 7, 3, 1},   {0, -7, 3, 2},
        {0, 5, 1, 0}, {4, 0, 5, 4},  {INT32_MAX, 1, 10, 8}, {0, 1, 0, 0}, {3, -1, -2, 0},  // a size below 1
                                                                                           // cannot be cycled
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::cycle_index(c.index, c.step, c.size), c.want)
            << c.index << " " << c.step << " " << c.size;
    }
}

TEST(Util, scale_additive_is_one_plus_triangle_number) {
    // The value is 1 + n(n - 1)/2, so 4 gives 1 + 6 = 7 and 100 gives 1 + 4950. Zero and negative
    // input stay at 1.
    const std::vector<std::pair<int, int>> cases{{-3, 1}, {0, 1},   {1, 1},     {2, 2},  {3, 4},
                                                 {4, 7},  {5, 11},  {6, 16},    {7, 22}, {8, 29},
                                                 {9, 37}, {10, 46}, {100, 4951}};
    for (auto [n, want] : cases) EXPECT_EQ(Util::scale_additive(n), want) << n;
    EXPECT_EQ(Util::scale_additive(INT32_MAX), INT32_MAX);  // saturates instead of overflowing
}

TEST(Util, floor_to_digit_cuts_toward_minus_infinity) {
    struct Case {
        double number;
        int digits;
        double want;
    };
    // Flooring moves negatives away from zero: -1.234 becomes -12.34, then -13, then -1.3.
    // Negative digits cut left of the point, so 1234.5 at -2 is 1200. The sum 0.7 + 0.1 falls just
    // short of 0.8 in binary and must still give 0.8.
    const std::vector<Case> cases{
        {3.14159, 2, 3.14},  {2.999, 0, 2},   {-1.234, 1, -1.3}, {7.0, 3, 7.0},
        {1234.5, -2, 1200},  {0.29, 2, 0.29},  // 0.29 * 100 is 28.999999999999996 in binary
        {0.7 + 0.1, 1, 0.8}, {2.3, 2, 2.3},   {0.015, 2, 0.01},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Util::floor_to_digit(c.number, c.digits), c.want) << c.number << " " << c.digits;
    }
    EXPECT_TRUE(std::isnan(Util::floor_to_digit(std::numeric_limits<double>::quiet_NaN(), 2)));
    // Ten to the power 400 is beyond a double's range, so the number has to come back unchanged.
    EXPECT_EQ(Util::floor_to_digit(5.5, 400), 5.5);
}

TEST(Util, format_percent_always_shows_the_sign) {
    // Percentages are floored, not rounded: 0.999 gives 99 and -0.011 gives -2. Negative zero and
    // NaN both print as +0%.
    const std::vector<std::pair<double, std::string>> cases{
        {-0.25, "-25%"}, {0.1, "+10%"},   {0, "+0%"},
        {-0.0, "+0%"},   {-0.5, "-50%"},  {0.05, "+5%"},
        {1.5, "+150%"},  {0.29, "+29%"},  {0.7 + 0.1, "+80%"},
        {0.999, "+99%"}, {-0.011, "-2%"}, {std::numeric_limits<double>::quiet_NaN(), "+0%"},
    };
    for (const auto& [f, want] : cases) EXPECT_EQ(Util::format_percent(f), want) << f;
}

namespace {
// Runs the body with the process's local time zone set far from UTC, then restores it.
class FarTimeZone {
  public:
    explicit FarTimeZone(const char* tz) {
        // The value is copied into a string because setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again, so the change takes effect at once.
        tzset();
    }
    ~FarTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Empty when TZ was not set at all, in which case the destructor removes the variable instead
    // of setting it.
    std::optional<std::string> saved_;
};
}  // namespace

TEST(Util, day_string_changes_at_utc_midnight_whatever_the_local_zone) {
    // POSIX zone strings count westward, so XST-14 is 14 hours ahead of UTC and YST+11 is 11 hours
    // behind. Local dates would fail the first check in one and the second in the other.
    for (const char* tz : {"UTC0", "XST-14", "YST+11"}) {
        FarTimeZone zone(tz);
        FixedClock clock;
        clock.unix = 1709683199.9;  // 2024-03-05 23:59:59.9 UTC
        EXPECT_EQ(Util::get_day_string(clock), "2024-03-05") << tz;
        clock.unix = 1709683200.0;
        EXPECT_EQ(Util::get_day_string(clock), "2024-03-06") << tz;
    }
    EXPECT_EQ(Util::day_string_at(0), "1970-01-01");
    // One second before the epoch belongs to the previous day, so the division into days has to
    // floor and not truncate toward zero.
    EXPECT_EQ(Util::day_string_at(-1), "1969-12-31");
    EXPECT_EQ(Util::day_string_at(std::numeric_limits<double>::quiet_NaN()), "1970-01-01");
}

TEST(Util, week_string_steps_on_wednesday_0500_utc_and_on_new_year) {
    const double origin = 1707886800;  // Wednesday 14 February 2024, 05:00 UTC
    const double week = 604800;
    struct Case {
        double unix;
        std::string want;
    };
    // An exact boundary still belongs to the week it ends: origin is week 0 and half a second
    // later is week 1. The count runs on over New Year, when only the year in front changes.
    const std::vector<Case> cases{
        {origin, "2024-0"},
        {origin + 0.5, "2024-1"},
        {origin + week, "2024-1"},
        {origin + week + 1, "2024-2"},
        {origin + 3 * week - 1, "2024-3"},  // Wednesday 6 March 04:59:59
        {origin + 3 * week + 1, "2024-4"},
        {1735689600 - 60, "2024-46"},  // a minute before 2025
        {1735689600, "2025-46"},
    };
    FarTimeZone zone("XST-14");
    for (const auto& c : cases) {
        FixedClock clock;
        clock.unix = c.unix;
        EXPECT_EQ(Util::get_week_string(clock), c.want) << static_cast<long long>(c.unix);
    }
    EXPECT_EQ(Util::week_number(origin + 10 * week), 10);
    EXPECT_EQ(Util::week_number(origin + 10 * week + 1), 11);
}

TEST(Util, uuidv4_sets_version_and_variant_bits_from_sixteen_draws) {
    Rng r(3);  // bytes cc168b590fb15eba9d009d48f7b54739 before the version and variant bits
    EXPECT_EQ(Util::uuidv4(r), "cc168b59-0fb1-4eba-9d00-9d48f7b54739");
    // A second generator with the same seed is advanced sixteen times. Equal states show that the
    // identifier used exactly that many draws.
    Rng shadow(3);
    for (int i = 0; i < 16; ++i) shadow.next();
    EXPECT_EQ(r.get_state(), shadow.get_state());

    // The fixed 4 is the version digit, and [89ab] are the hex digits whose top two bits are 10,
    // the variant.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    process_rng().seed(99);
    for (int i = 0; i < 200; ++i) {
        std::string id = Util::uuidv4();
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}
