/*
 * Checks when a Requirements record lets something happen. Each key that is set has to hold, and
 * an empty record passes. Keys draw on three sources: the running game, the profile, and the tile
 * whose position is the optional second argument of meets_requirements(). Tests put the needed
 * state in place and then ask, mostly from tables whose set_up functions run on a freshly reset
 * fixture. The last test compares the answers with the hint text that Stringify builds for the
 * same record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/hex.h"
#include "core/text/stringify.h"
#include "rules_fixture.h"

namespace hx::testing_rules {
namespace {

using RequirementsTest = RulesFixture;

constexpr Cube T{1, -1, 0};  // next to the homestead

// The cases pin the edges. Minimum and maximum for heart and turns are exclusive: currency_min 5
// fails at 5 and passes at 6. Levels, wins and counts are inclusive: homestead_upgrade 2 passes at
// 2. Quality must match exactly, so a high-quality tile fails a demand for normal, and has_flag
// accepts a value other than 0, even a negative one.
TEST_F(RequirementsTest, each_key_passes_and_fails_by_its_own_rule) {
    struct Case {
        std::string name;
        Requirements r;
        // Receives the fixture as an argument, so the table can hold plain lambdas without
        // captures and apply them only when their case runs.
        std::function<void(RulesFixture&)> set_up;
        bool expected;
    };
    auto none = [](RulesFixture&) {};
    const std::vector<Case> cases{
        {"no keys", {}, none, true},
        {"currency_min 5 with 5", {.currency_min = 5}, [](RulesFixture& f) { f.game().currency = 5; }, false},
        {"currency_min 5 with 6", {.currency_min = 5}, [](RulesFixture& f) { f.game().currency = 6; }, true},
        {"currency_max 5 with 5", {.currency_max = 5}, [](RulesFixture& f) { f.game().currency = 5; }, false},
        {"currency_max 5 with 4", {.currency_max = 5}, [](RulesFixture& f) { f.game().currency = 4; }, true},
        {"turns_max 12 at 12", {.turns_max = 12}, [](RulesFixture& f) { f.game().turn = 12; }, false},
        {"turns_max 12 at 11", {.turns_max = 12}, [](RulesFixture& f) { f.game().turn = 11; }, true},
        {"turns_min 3 at 3", {.turns_min = 3}, [](RulesFixture& f) { f.game().turn = 3; }, false},
        {"turns_min 3 at 4", {.turns_min = 3}, [](RulesFixture& f) { f.game().turn = 4; }, true},
        {"season in list",
         {.season = std::vector<int>{WINTER}},
         [](RulesFixture& f) { f.game().season = WINTER; },
         true},
        {"season not in list", {.season = std::vector<int>{WINTER}}, none, false},
        {"blocklist held",
         {.blocklist = std::vector<std::string>{"T_A"}},
         [](RulesFixture& f) { f.game().artifacts.set("T_A", Artifact{.name = "T_A"}); },
         false},
        {"blocklist not held", {.blocklist = std::vector<std::string>{"T_A"}}, none, true},
        {"artifact all held",
         {.artifact = std::vector<std::string>{"T_A", "T_B"}},
         [](RulesFixture& f) {
             // Artifacts are stored under their name, the same key the requirement lists. Both
             // must be held; the next case keeps one of them and fails.
             f.game().artifacts.set("T_A", Artifact{.name = "T_A"});
             f.game().artifacts.set("T_B", Artifact{.name = "T_B"});
         },
         true},
        {"artifact one missing",
         {.artifact = std::vector<std::string>{"T_A", "T_B"}},
         [](RulesFixture& f) { f.game().artifacts.set("T_A", Artifact{.name = "T_A"}); },
         false},
        {"has_flag 0", {.has_flag = "gothi_anywhere"}, none, false},
        {"has_flag set",
         {.has_flag = "gothi_anywhere"},
         [](RulesFixture& f) { f.set_global("gothi_anywhere", 1); },
         true},
        {"has_flag negative",
         {.has_flag = "gothi_anywhere"},
         [](RulesFixture& f) { f.set_global("gothi_anywhere", -1); },
         true},
        {"has_flag of no rule value", {.has_flag = "no_such_rule"}, none, false},
        {"clan bought",
         {.clan_purchase = "T_CLAN_WISE"},
         [](RulesFixture& f) { f.data.profile.clans_unlocked.push_back("T_CLAN_WISE"); },
         true},
        {"clan not bought", {.clan_purchase = "T_CLAN_WISE"}, none, false},
        {"homestead level reached",
         {.homestead_upgrade = 2},
         [](RulesFixture& f) { f.set_global("homestead_upgrade", 2); },
         true},
        {"homestead level short",
         {.homestead_upgrade = 2},
         [](RulesFixture& f) { f.set_global("homestead_upgrade", 1); },
         false},
        {"building_count reached",
         {.building_count = 2},
         [](RulesFixture& f) {
             // Only finished buildings stand in this list. The homestead is not in it, so two
             // entries are needed for a count of 2, and a building listed under under_construction
             // does not satisfy the building key.
             f.game().buildings = {"house", "hunter"};
         },
         true},
        {"building_count short: the homestead is no building",
         {.building_count = 2},
         [](RulesFixture& f) { f.game().buildings = {"house"}; },
         false},
        {"building all finished",
         {.building = std::vector<std::string>{"woodcutter"}},
         [](RulesFixture& f) { f.game().buildings = {"woodcutter"}; },
         true},
        {"building only under construction",
         {.building = std::vector<std::string>{"woodcutter"}},
         [](RulesFixture& f) { f.game().under_construction = {"woodcutter"}; },
         false},
        {"hagalaz beaten",
         {.hagalaz_beaten = 2},
         [](RulesFixture& f) { f.data.profile.saga.hagalaz = 2; },
         true},
        {"hagalaz short",
         {.hagalaz_beaten = 2},
         [](RulesFixture& f) { f.data.profile.saga.hagalaz = 1; },
         false},
        {"saga wins", {.saga_wins = 1}, [](RulesFixture& f) { f.data.profile.saga.wins = 1; }, true},
        {"saga wins short", {.saga_wins = 1}, none, false},
        {"settlement wins",
         {.settlement_wins = 2},
         [](RulesFixture& f) { f.data.profile.settlement.wins = 2; },
         true},
        {"settlement wins short",
         {.settlement_wins = 2},
         [](RulesFixture& f) { f.data.profile.settlement.wins = 1; },
         false},
        {"quality high on high",
         {.quality = QUALITY_HIGH},
         [](RulesFixture& f) { f.land(T, TERRAIN_BOG, QUALITY_HIGH); },
         true},
        {"quality high on normal",
         {.quality = QUALITY_HIGH},
         [](RulesFixture& f) { f.land(T, TERRAIN_BOG); },
         false},
        {"quality normal on high",
         {.quality = QUALITY_NORMAL},
         [](RulesFixture& f) { f.land(T, TERRAIN_BOG, QUALITY_HIGH); },
         false},
        {"quality on a missing tile", {.quality = QUALITY_NORMAL}, none, false},
        {"first failing key decides, later ones do not rescue",
         {.currency_min = 5, .turns_max = 100},
         [](RulesFixture& f) { f.game().currency = 1; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        // Clans, wins and hagalaz live in the profile, which a new saga does not stand for, so it
        // is replaced as well. set_up has to come after all three resets, or its state would be
        // lost.
        data.profile = ProfileRecord{};
        c.set_up(*this);
        // T is passed in every case, but a tile exists there only if set_up made one; that is what
        // the missing tile case relies on.
        EXPECT_EQ(logic.effects().meets_requirements(c.r, T), c.expected);
    }
}

// The rule asks for at least one finished neighbour that is something other than the named
// building. The homestead qualifies, a lone house does not. The tested position has no tile of its
// own in these cases, so the answer comes from the neighbours alone.
TEST_F(RequirementsTest, a_house_next_to_nothing_but_the_homestead_meets_its_adjacency) {
    struct Case {
        std::string name;
        std::function<void(RulesFixture&)> set_up;
        Cube where;
        bool expected;
    };
    // Out of the homestead's reach, since the homestead next door would satisfy the rule and hide
    // what the cases are about.
    const Cube far{3, -3, 0};
    const Cube far_n = Hex::neighbor(far, 0);
    const std::vector<Case> cases{
        {"the homestead counts", [](RulesFixture&) {}, T, true},
        {"no neighbours at all", [](RulesFixture&) {}, far, false},
        {"only a house",
         [&](RulesFixture& f) {
             // State and building are written by hand instead of through place(), so the case
             // depends on nothing but the tile record.
             TileRecord& t = f.land(far_n, TERRAIN_BOG, QUALITY_NORMAL, STATE_BUILDING);
             t.building = "house";
         },
         far, false},
        {"a hunter",
         [&](RulesFixture& f) {
             TileRecord& t = f.land(far_n, TERRAIN_HIGHLAND, QUALITY_NORMAL, STATE_BUILDING);
             t.building = "hunter";
         },
         far, true},
        {"a building still under construction",
         [&](RulesFixture& f) {
             TileRecord& t = f.land(far_n, TERRAIN_HIGHLAND);
             // Construction is a status entry that names the coming building; the tile's own
             // building field stays unset, and the hunter does not count yet.
             t.status.push_back(StatusEntry{.type = STATUS_BUILDING, .building = "hunter"});
         },
         far, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        c.set_up(*this);
        EXPECT_EQ(logic.effects().meets_requirements({.adjacent_to_other_than = "house"}, c.where),
                  c.expected);
    }
}

TEST_F(RequirementsTest, building_adjacent_needs_one_listed_building_next_to_the_tile) {
    const Cube n = Hex::neighbor(T, 0);
    TileRecord& t = land(n, TERRAIN_BOG, QUALITY_NORMAL, STATE_BUILDING);
    t.building = "peat_farm";
    // One match from the list is enough: the kiln is absent, but the peat farm stands next to T.
    // This differs from the building key, where each listed building is needed.
    EXPECT_TRUE(logic.effects().meets_requirements(
        {.building_adjacent = std::vector<std::string>{"kiln", "peat_farm"}}, T));
    EXPECT_FALSE(
        logic.effects().meets_requirements({.building_adjacent = std::vector<std::string>{"kiln"}}, T));
    // The tile's own building is no neighbour.
    EXPECT_FALSE(
        logic.effects().meets_requirements({.building_adjacent = std::vector<std::string>{"peat_farm"}}, n));
}

// A key that cannot be looked up fails instead of being skipped. The homestead does stand in this
// game, yet without a position there is nothing it could be adjacent to.
TEST_F(RequirementsTest, tile_keys_fail_without_a_tile_and_profile_keys_work_without_a_game) {
    EXPECT_FALSE(
        logic.effects().meets_requirements({.building_adjacent = std::vector<std::string>{"homestead"}}));
    EXPECT_FALSE(logic.effects().meets_requirements({.adjacent_to_other_than = "house"}));
    EXPECT_FALSE(logic.effects().meets_requirements({.quality = QUALITY_NORMAL}));

    // From here on there is no game. Keys read from the profile still give real answers, true for
    // the wins and false for the clan, while currency_max fails although no heart at all might
    // seem to be below 100.
    data.saga.reset();
    data.profile.settlement.wins = 1;
    EXPECT_TRUE(logic.effects().meets_requirements({.settlement_wins = 1}));
    EXPECT_FALSE(logic.effects().meets_requirements({.clan_purchase = "T_CLAN_WISE"}));
    EXPECT_FALSE(logic.effects().meets_requirements({.currency_max = 100}));
    EXPECT_TRUE(logic.effects().meets_requirements({}));
}

TEST_F(RequirementsTest, the_requirement_hint_agrees_with_the_rules_on_adjacency) {
    // A tile under construction next to the tile: not finished, so neither the rule nor the hint counts it.
    const Cube far{3, -3, 0};
    TileRecord& t = land(Hex::neighbor(far, 0), TERRAIN_HIGHLAND);
    t.building = "hunter";  // a damaged record: a building on a tile that is not STATE_BUILDING
    Requirements r{.adjacent_to_other_than = "house"};
    EXPECT_FALSE(logic.effects().meets_requirements(r, far));
    // The hint is empty exactly when the rule is met, so text is expected here and none after the
    // state changes.
    EXPECT_NE(Stringify::requirements(&r, game(), far), "");
    // Changing the state alone turns both answers around: the building name was there before and
    // did not count.
    t.state = STATE_BUILDING;
    EXPECT_TRUE(logic.effects().meets_requirements(r, far));
    EXPECT_EQ(Stringify::requirements(&r, game(), far), "");
}

}  // namespace
}  // namespace hx::testing_rules
