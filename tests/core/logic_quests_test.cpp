/*
 * Checks how each quest's progress is fed and when it wins the settlement. House and landmark
 * counts follow place() and take() directly, yield quests move when calculate_currency_gain()
 * runs, harvest quests when _gain_currency() pays out, and the sea quest when a tile is explored.
 * The quest has to be set before the actions that should count. Some progress is a recount that
 * can fall, some a best value or a running sum that does not.
 */
#include <gtest/gtest.h>

#include "core/hex.h"
#include "rules_fixture.h"

namespace hx::testing_rules {
namespace {

using Quests = RulesFixture;

// Tiles of a small grassland map around a spot away from the homestead.
constexpr Cube P{4, -4, 0};

TEST_F(Quests, the_house_count_rises_and_falls_with_the_houses_and_completes_at_ten) {
    game().quest = QUEST_HOUSES;
    std::vector<Cube> spots = Hex::get_spiral(2);
    spots.erase(spots.begin());  // the homestead
    // The whole ring is prepared first, so each later place() changes only the number of houses. P
    // lies four steps out and is none of these spots.
    for (const Cube& c : spots) land(c, TERRAIN_GRASSLAND);
    for (int i = 0; i < 9; ++i) place("house", spots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(game().quest_progress, 9);
    take(spots[0]);
    EXPECT_EQ(game().quest_progress, 8);
    land(P, TERRAIN_HIGHLAND);
    place("hunter", P);
    EXPECT_EQ(game().quest_progress, 8) << "only houses are counted";
    // One house was taken away, so this is the ninth again and must not win; the next one is the
    // tenth.
    place("house", spots[9]);
    EXPECT_EQ(count("game_won"), 0);
    place("house", spots[10]);
    EXPECT_EQ(game().quest_progress, 10);
    EXPECT_EQ(count("game_won"), 1);
    // Later updates ask again; the settlement ends once.
    place("house", spots[11]);
    EXPECT_EQ(count("game_won"), 1);
}

// Progress is the best yield seen, with the homestead's base of 1 included: 1 + 2 = 3, and later 1
// + 14 = 15, which wins. The gothi's 1 + 9 = 10 would have raised it to 10 if it counted.
TEST_F(Quests, the_production_quest_keeps_the_best_tile_yield_including_the_homestead) {
    game().quest = QUEST_PRODUCTION;
    set_global("homestead", 2);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 3);
    EXPECT_EQ(count("quest_progress_changed"), 1);
    land(P, TERRAIN_WOODLAND);
    place("gothi", P);
    set_global("gothi", 9);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 3) << "the gothi does not count here";
    set_global("homestead", 0);
    log.clear();
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 3) << "the progress never falls";
    EXPECT_EQ(count("quest_progress_changed"), 0);
    set_global("homestead", 14);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(count("game_won"), 1);
}

TEST_F(Quests, the_gothi_quest_counts_only_the_gothi) {
    game().quest = QUEST_GOTHI;
    // The homestead now yields 21, which has to leave this quest at 0; only the gothi's 1 + 6 = 7
    // shows up.
    set_global("homestead", 20);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 0);
    land(P, TERRAIN_WOODLAND);
    place("gothi", P);
    set_global("gothi", 6);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 7);
}

TEST_F(Quests, the_rainbow_counts_kinds_whose_best_tile_yields_five) {
    game().quest = QUEST_ALL_PRODUCTION;
    struct Producer {
        const char* key;
        int terrain;
        Cube at;
        double bonus;
    };
    // The spots lie at least four steps from one another and from the homestead, so no producer
    // affects another's yield. The pasture's smaller bonus keeps it under five, so four of the
    // five kinds count at first.
    const std::vector<Producer> producers{
        {"fisherman", TERRAIN_SEA, {4, -4, 0}, 4},     {"woodcutter", TERRAIN_WOODLAND, {-4, 4, 0}, 4},
        {"hunter", TERRAIN_HIGHLAND, {4, 0, -4}, 4},   {"peat_farm", TERRAIN_BOG, {-4, 0, 4}, 4},
        {"pasture", TERRAIN_GRASSLAND, {0, 4, -4}, 3},
    };
    for (const auto& p : producers) {
        land(p.at, p.terrain);
        place(p.key, p.at);
        set_global(p.key, p.bonus);
    }
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 4);
    take(Cube{4, 0, -4});
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 3) << "the count falls with the hunter";
    // The hunter's bonus of 4 is still set in this game, so rebuilding it is enough to bring its
    // kind back. Raising the pasture completes the fifth.
    land(Cube{4, 0, -4}, TERRAIN_HIGHLAND);
    place("hunter", Cube{4, 0, -4});
    set_global("pasture", 4);
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().quest_progress, 5);
    EXPECT_EQ(count("game_won"), 1);
}

TEST_F(Quests, other_quests_ignore_the_rainbow) {
    game().quest = QUEST_UPGRADE;
    // No kind yields five on this map, so a recount that ignored the active quest would overwrite
    // the 2 with 0.
    game().quest_progress = 2;
    logic.quests().check_rainbow_production();
    EXPECT_EQ(game().quest_progress, 2);
    EXPECT_EQ(count("quest_progress_changed"), 0);
}

TEST_F(Quests, a_harvest_quest_adds_the_yields_of_its_building_even_when_the_cap_takes_them) {
    game().quest = QUEST_PEAT_FARM;
    land(P, TERRAIN_BOG);
    land(Hex::neighbor(P, 0), TERRAIN_BOG);
    land(Cube{-4, 0, 4}, TERRAIN_BOG);
    place("peat_farm", P);
    place("peat_farm", Cube{-4, 0, 4});
    set_global("peat_farm", 2);
    logic.production().calculate_currency_gain();
    // 1 + 2 + one vacant bog, and 1 + 2.
    EXPECT_EQ(game().world.find(P)->currency_gain, 4);
    // Heart starts at the cap, so nothing of either harvest can be kept, and still each adds 4 + 3
    // = 7. The homestead's own yield is left out of the sum.
    game().currency = 15;
    logic.production()._gain_currency();
    EXPECT_EQ(game().quest_progress, 7);
    logic.production()._gain_currency();
    EXPECT_EQ(game().quest_progress, 14);
    EXPECT_EQ(game().currency, 15);
}

TEST_F(Quests, the_sea_quest_counts_explored_sea_tiles_only) {
    struct Case {
        int quest;
        int terrain;
        double progress;
    };
    for (const Case c : {Case{QUEST_SEA, TERRAIN_SEA, 1}, Case{QUEST_SEA, TERRAIN_BOG, 0},
                         Case{QUEST_UPGRADE, TERRAIN_SEA, 0}}) {
        // A new game brings progress back to 0, so the sea tile of the first case cannot carry
        // over into those that expect nothing.
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        game().quest = c.quest;
        land(P, c.terrain);
        logic.tile_explore(P);  // the hook as an exploration completes
        EXPECT_EQ(game().quest_progress, c.progress);
    }
    logic.quests().on_tile_explore(Cube{9, -9, 0});  // no such tile
}

// Progress counts pairs of a building and an adjacent landmark or curiosity, not distinct
// buildings or sites. The house at both makes 2 by itself, the one at {1,-1,0} adds a second pair
// with the same landmark for 3, and taking the first removes its two pairs at once. The curiosity
// counts although its tile is still unexplored.
TEST_F(Quests, the_uniques_count_takes_buildings_next_to_the_landmark_and_curiosities) {
    game().quest = QUEST_UNIQUES;
    const Cube landmark{2, -2, 0}, curiosity{2, 0, -2}, event{-2, 2, 0};
    land(landmark, TERRAIN_GRASSLAND, QUALITY_NORMAL, STATE_UNIQUE).unique = UNIQUE_LANDMARK;
    land(curiosity, TERRAIN_GRASSLAND, QUALITY_NORMAL, STATE_UNEXPLORED).unique = 0;  // not explored yet
    land(event, TERRAIN_GRASSLAND, QUALITY_NORMAL, STATE_BUILDABLE).unique = UNIQUE_EVENT;
    // {2,-1,-1} touches both the landmark and the curiosity; {1,-1,0} touches the landmark and the homestead.
    const Cube both{2, -1, -1}, by_event{-1, 1, 0}, lone{-3, -1, 4};
    for (const Cube& c : {both, by_event, lone, Cube{1, -1, 0}}) land(c, TERRAIN_GRASSLAND);
    place("house", both);
    EXPECT_EQ(game().quest_progress, 2);
    place("house", by_event);
    place("house", lone);
    EXPECT_EQ(game().quest_progress, 2) << "event tiles and lone tiles count nothing";
    place("house", Cube{1, -1, 0});
    EXPECT_EQ(game().quest_progress, 3);
    take(both);
    EXPECT_EQ(game().quest_progress, 1);
}

TEST_F(Quests, the_homestead_next_to_a_curiosity_counts_for_the_uniques) {
    game().quest = QUEST_UNIQUES;
    land(Cube{1, -1, 0}, TERRAIN_GRASSLAND, QUALITY_NORMAL, STATE_UNIQUE).unique = 3;
    // Nothing is placed here that would start a recount, so the check is called directly.
    logic.quests().check_uniques();
    EXPECT_EQ(game().quest_progress, 1);
}

}  // namespace
}  // namespace hx::testing_rules
