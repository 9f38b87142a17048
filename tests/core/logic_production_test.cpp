/*
 * Follows heart from the tiles to the settlement's store. Tests arrange tiles and rule values
 * through the fixture; calculate_currency_gain() turns them into a yield per tile and a total, and
 * _gain_currency() pays that total out. currency_change() applies the floor and the cap, reporting
 * what the cap takes by a signal of its own. Signals are counted from the fixture's log, so a test
 * with noisy preparation clears it first.
 */
#include <gtest/gtest.h>

#include "core/hex.h"
#include "rules_fixture.h"

namespace hx::testing_rules {
namespace {

using Production = RulesFixture;

// Three steps from the homestead at Cube{}, so land() on a neighbour of P cannot overwrite the
// homestead, and the homestead is no neighbour of the building under test.
constexpr Cube P{3, -3, 0};
Cube at(int d) {
    return Hex::neighbor(P, d);
}

TEST_F(Production, only_the_homestead_yields_one_a_harvest) {
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().currency_gain, 1);
    EXPECT_EQ(game().world.find(Cube{})->currency_gain, 1);
    EXPECT_EQ(count("currency_gain_changed"), 1);
    logic.production()._gain_currency();
    EXPECT_EQ(game().currency, 1);
    EXPECT_EQ(game().stats.heart_gained, 1);
    EXPECT_EQ(game().winter.harvest_sum, 1);
    EXPECT_EQ(count("currency_harvested"), 1);
    EXPECT_EQ(sfx.played, std::vector<std::string>{"yield"});
}

// Base, vacant tiles and global bonus are summed before the multiplier, and the result is floored
// at 0. A multiplier value of 1 means twice the sum: the hunter case gives (1 base + 1 vacant + 2
// bonus) * 2 = 8. With fisherman_bonus_quality, each high-quality sea counts one more: 1 + 2 + 2 =
// 5.
TEST_F(Production, producer_yields_follow_base_vacant_bonus_then_multiplier) {
    struct Neighbour {
        int direction;
        int terrain;
        int quality;
    };
    struct Case {
        std::string name;
        std::string building;
        int terrain;
        int quality;
        std::vector<Neighbour> around;
        GlobalChanges globals;
        bool kiln;  // a kiln on the last free direction
        double yield;
    };
    const int N = QUALITY_NORMAL, H = QUALITY_HIGH;
    const std::vector<Case> cases{
        {"peat farm, three vacant bogs",
         "peat_farm",
         TERRAIN_BOG,
         N,
         {{0, TERRAIN_BOG, N}, {1, TERRAIN_BOG, N}, {2, TERRAIN_BOG, N}, {3, TERRAIN_GRASSLAND, N}},
         {},
         false,
         4},
        {"peat farm, bonus terrain counts grassland",
         "peat_farm",
         TERRAIN_BOG,
         N,
         {{0, TERRAIN_BOG, N}, {1, TERRAIN_BOG, N}, {2, TERRAIN_BOG, N}, {3, TERRAIN_GRASSLAND, N}},
         {{"peat_farm_bonus_terrain", 1}},
         false,
         5},
        {"peat farm on high quality, two bogs, a kiln",
         "peat_farm",
         TERRAIN_BOG,
         H,
         {{0, TERRAIN_BOG, N}, {1, TERRAIN_BOG, N}},
         {},
         true,
         8},
        {"the multiplier doubles the vacant part too",
         "peat_farm",
         TERRAIN_BOG,
         N,
         {{0, TERRAIN_BOG, N}, {1, TERRAIN_BOG, N}},
         {{"peat_farm_multiplier", 1}},
         false,
         6},
        {"fisherman, two high-quality seas with the quality bonus",
         "fisherman",
         TERRAIN_SEA,
         N,
         {{0, TERRAIN_SEA, H}, {1, TERRAIN_SEA, H}},
         {{"fisherman_bonus_quality", 1}},
         false,
         5},
        {"fisherman, the same seas without it",
         "fisherman",
         TERRAIN_SEA,
         N,
         {{0, TERRAIN_SEA, H}, {1, TERRAIN_SEA, H}},
         {},
         false,
         3},
        {"a global bonus adds before the multiplier",
         "hunter",
         TERRAIN_HIGHLAND,
         N,
         {{0, TERRAIN_HIGHLAND, N}},
         {{"hunter", 2}, {"hunter_multiplier", 1}},
         false,
         8},
        {"a negative yield is 0", "hunter", TERRAIN_HIGHLAND, N, {}, {{"hunter", -5}}, false, 0},
        {"gothi: base and its bonus",
         "gothi",
         TERRAIN_WOODLAND,
         N,
         {{0, TERRAIN_WOODLAND, N}},
         {{"gothi", 3}},
         false,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case drops the tiles and rule values of the case before; home() has
        // to follow, since the expected total includes the homestead.
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        land(P, c.terrain, c.quality);
        for (const auto& n : c.around) land(at(n.direction), n.terrain, n.quality);
        for (const auto& [k, v] : c.globals) set_global(k, global(k) + v);
        place(c.building, P);
        if (c.kiln) {
            land(at(5), TERRAIN_WOODLAND);
            place("kiln", at(5));
        }
        // The tile yield and the settlement total are both read straight after this recount, with
        // no explicit calculate_currency_gain() in between.
        logic.production()._recount_vacant_bonus();
        EXPECT_EQ(yield_at(P), c.yield);
        double homestead = 1;
        EXPECT_EQ(game().currency_gain, homestead + c.yield);
    }
}

// The modifier acts on the settlement's total and leaves the tile alone: the homestead tile still
// shows 1 + 2 = 3 while the total, 3 - 5, is floored at 0.
TEST_F(Production, harvest_modifier_cannot_take_the_settlement_below_zero) {
    set_global("homestead", 2);
    set_global("harvest_modifier", -5);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().world.find(Cube{})->currency_gain, 3);
    EXPECT_EQ(game().currency_gain, 0);
    // set_global() replaces the value instead of adding to it, so the total is 3 - 1 = 2.
    set_global("harvest_modifier", -1);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().currency_gain, 2);
}

// The homestead's base of 1 comes on top of the global: 48 gives 49, one short, and 49 gives 50.
// Dropping back to a yield of 1 leaves the record at 50, as it keeps the maximum.
TEST_F(Production, the_best_yield_is_remembered_and_fifty_earns_an_achievement) {
    set_global("homestead", 48);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().stats.yield_record, 49);
    EXPECT_TRUE(data.profile.achievements.empty());
    set_global("homestead", 49);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(data.profile.achievements, std::vector<std::string>{"T_ACHIEVEMENT_10"});
    set_global("homestead", 0);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().stats.yield_record, 50);
}

TEST_F(Production, a_gothi_yielding_twenty_five_earns_its_achievement) {
    land(P, TERRAIN_WOODLAND);
    place("gothi", P);
    // 1 base + 23 = 24 is one short of the achievement; 24 below reaches 25.
    set_global("gothi", 23);
    logic.production().calculate_currency_gain();
    EXPECT_TRUE(data.profile.achievements.empty());
    set_global("gothi", 24);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(data.profile.achievements, std::vector<std::string>{"T_ACHIEVEMENT_16"});
}

// --- Heart on hand ---

TEST_F(Production, heart_changes_go_through_the_cap_and_the_floor) {
    struct Case {
        int heart;
        double amount;
        int after;
        double excess;  // 0: no excess signal
    };
    // With a cap of 15, 14 + 4 = 18 keeps 15 and loses 3, while 3 + 12 lands exactly on the cap
    // and loses nothing. Going below zero stops at 0 and reports no excess.
    const std::vector<Case> cases{
        {14, 4, 15, 3}, {4, -10, 0, 0}, {15, 1, 15, 1}, {3, 12, 15, 0}, {10, -3, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heart * 1000 + c.amount);
        game().currency = c.heart;
        log.clear();
        logic.production().currency_change(c.amount);
        EXPECT_EQ(game().currency, c.after);
        // The change is announced even when heart stays the same, as with 15 + 1 at the cap.
        EXPECT_EQ(count("currency_changed"), 1);
        if (c.excess > 0) {
            ASSERT_EQ(count("currency_excess_lost"), 1);
            EXPECT_EQ(named("currency_excess_lost")[0][1], c.excess);
        } else {
            EXPECT_EQ(count("currency_excess_lost"), 0);
        }
    }
}

TEST_F(Production, a_change_of_nothing_does_nothing) {
    game().currency = 20;  // above the cap: even then nothing is trimmed
    logic.production().currency_change(0);
    EXPECT_EQ(game().currency, 20);
    EXPECT_TRUE(log.empty());
}

// The harvest is 1 + 3 = 4, of which only 1 fits under the cap of 15. The statistics and the
// winter sum still take all 4, so they cannot be derived from the change in heart.
TEST_F(Production, a_harvest_counts_in_full_even_what_the_cap_takes) {
    set_global("homestead", 3);
    game().currency = 14;
    logic.production().calculate_currency_gain();
    logic.production()._gain_currency();
    EXPECT_EQ(game().currency, 15);
    EXPECT_EQ(game().stats.heart_gained, 4);
    EXPECT_EQ(game().winter.harvest_sum, 4);
}

TEST_F(Production, the_harvest_pause_setting_stops_the_clock_hard) {
    settings.user.gameplay.pause_harvest = true;
    logic.production()._gain_currency();
    EXPECT_TRUE(logic.clock().is_paused_hard());
    EXPECT_TRUE(game().used_pause);
}

TEST_F(Production, excess_lost_to_the_cap_feeds_the_excess_quest_and_completes_it) {
    game().quest = QUEST_EXCESS;
    game().currency = 14;
    logic.production().currency_change(4);
    EXPECT_EQ(game().quest_progress, 3);
    EXPECT_EQ(count("quest_progress_changed"), 1);
    EXPECT_EQ(count("game_won"), 0);
    // Heart is already at the cap from the change above, so the whole 1 is excess and 149 + 1
    // reaches the goal.
    game().quest_progress = 149;
    logic.production().currency_change(1);
    EXPECT_EQ(game().quest_progress, 150);
    EXPECT_EQ(count("game_won"), 1);
}

TEST_F(Production, a_lowered_cap_trims_heart_without_counting_excess) {
    game().quest = QUEST_EXCESS;
    const Cube h{1, -1, 0};
    land(h, TERRAIN_GRASSLAND);
    place("house", h);
    game().currency = 25;
    logic.clock().handle_game_ready();
    log.clear();
    take(h);
    EXPECT_EQ(game().currency, 25) << "trimmed by the frame step, not at once";
    // No time passes in this frame, yet it does the trimming. The 10 heart above the cap go
    // without an excess signal, so the quest gains nothing from them.
    logic.frame(0);
    EXPECT_EQ(game().currency, 15);
    EXPECT_EQ(count("currency_excess_lost"), 0);
    EXPECT_EQ(game().quest_progress, 0);
}

// --- Interest ---

TEST_F(Production, winter_interest_is_paid_per_five_heart_left_after_the_toll) {
    struct Case {
        int heart;
        double toll;
        double per_5;
        double interest;
    };
    // Interest is the number of full fives in heart minus toll, times the rate: 23 - 8 = 15 holds
    // three, so a rate of 2 pays 6. A remainder of 4 pays nothing, and a toll above the heart on
    // hand gives 0, not a negative amount.
    const std::vector<Case> cases{
        {23, 8, 1, 3}, {23, 19, 1, 0}, {23, 8, 0, 0}, {23, 8, 2, 6},
        {10, 5, 1, 1}, {9, 5, 1, 0},   {5, 8, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toll);
        game().currency = c.heart;
        game().winter.lost = c.toll;
        // A stale value, so that the cases expecting 0 show the field is really written.
        game().winter.interest = 99;
        set_global("winter_interest_per_5", c.per_5);
        logic.winter().calculate_interest();
        EXPECT_EQ(game().winter.interest, c.interest);
    }
}

}  // namespace
}  // namespace hx::testing_rules
