/*
 * Checks the building catalogue in Config::buildings, both as a whole and building by building.
 * The general tests walk the table and hold rules for order, price, terrain, names and limits, so
 * a new row is covered without being listed. The later tests look up single buildings through
 * building() and conditionals() and compare their effects with records made by adjacent(),
 * global() and local(). Those comparisons take in the whole record, and the position of an entry
 * in a list counts too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "config_land_support.h"
#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/terrain.h"

using namespace hx;
using namespace hx::land_support;
using Strings = std::vector<std::string>;

namespace {

// These two lists decide which rows may have a bonus building, vacant land or the sacred site tag.
// A new building of either sort must be added here, or the tests below treat it as an exception.
const Strings primary_producers{"hunter", "pasture", "woodcutter", "fisherman", "peat_farm"};
const Strings sacred_sites{"sacred_lagoon", "sacred_grove", "sacred_bog", "sacred_ravine", "sacred_meadow"};

bool in(const Strings& list, std::string_view key) {
    for (const auto& k : list)
        if (k == key) return true;
    return false;
}

// An unknown key is recorded as a failure and answered with an empty record instead of a null
// dereference, so the test goes on and reports the rest. That record is static because the
// function returns a reference, which must outlive the call.
const Config::BuildingRecord& building(std::string_view key) {
    const auto* b = Config::building_of(key);
    EXPECT_NE(b, nullptr) << key;
    static const Config::BuildingRecord none{};
    return b ? *b : none;
}

// Gives the conditional effects of a building, or a static empty list with a recorded failure when
// it has none. Callers assert the size before indexing, so that empty list stops them before
// list[0].
const std::vector<ConditionalEffect>& conditionals(std::string_view key) {
    const auto* list = building(key).effects.required();
    static const std::vector<ConditionalEffect> none;
    EXPECT_NE(list, nullptr) << key;
    return list ? *list : none;
}

// Sets one requirement and leaves the others at their defaults. Since the tests compare whole
// records, an extra condition in the catalogue, such as a quality, fails as surely as a wrong
// neighbour.
Requirements adjacent(Strings keys) {
    return {.building_adjacent = std::move(keys)};
}
const Requirements high_quality{.quality = QUALITY_HIGH};
EffectRecord global(const char* key, double amount) {
    return fx::record({{FX_UPDATE_GLOBAL, fx::globals({{key, amount}})}});
}
// Builds a local update of one value. An empty target list is a case of its own, expected for the
// primary producers, while crafts and halls name the buildings they reach.
EffectRecord local(Strings target, const char* key, double amount) {
    return fx::record({{FX_UPDATE_LOCAL, fx::local(std::move(target), {{key, amount}})}});
}

}  // namespace

// The kinds a building on the map can stand on: what world generation lays, the glacier aside.
bool placeable(int terrain) {
    // The glacier is refused before the weights are looked at, so it stays out even if it has a
    // weight above 0.
    if (terrain == TERRAIN_GLACIER) return false;
    for (const auto& w : Config::terrain_weights)
        if (w.terrain == terrain && w.weight > 0) return true;
    return false;
}

// The buildings a kind needs before it can be placed: those it needs standing or next to it.
Strings needed(const Config::BuildingRecord& b) {
    Strings out;
    // Both lists are optional, and an unset one adds nothing. A building with neither gives an
    // empty result, which the producer test reads as the start of a chain.
    if (b.requirements.building)
        out.insert(out.end(), b.requirements.building->begin(), b.requirements.building->end());
    if (b.requirements.building_adjacent)
        out.insert(out.end(), b.requirements.building_adjacent->begin(),
                   b.requirements.building_adjacent->end());
    return out;
}

// Row number of a key in the table, or -1 when there is no such row. Callers must rule out -1
// before using it as an index, because the cast to size_t would turn it into a huge number.
int position(std::string_view key) {
    for (std::size_t i = 0; i < Config::buildings.size(); ++i)
        if (Config::buildings[i].key == key) return static_cast<int>(i);
    return -1;
}

TEST(ConfigBuildings, the_homestead_leads_and_every_other_row_is_priced_timed_and_placeable) {
    ASSERT_GT(Config::buildings.size(), 1u);
    const auto& home = Config::buildings[0];
    EXPECT_EQ(home.key, "homestead");
    // Having no construction record sets the homestead apart, so the loop below starts at row 1
    // and may assert one for each remaining row before reading its cost.
    EXPECT_FALSE(home.construction.has_value()) << "the homestead is never built";
    EXPECT_EQ(home.terrain, std::vector<int>{TERRAIN_HOMESTEAD});
    for (std::size_t i = 1; i < Config::buildings.size(); ++i) {
        const auto& b = Config::buildings[i];
        SCOPED_TRACE(b.key);
        // The prefix T_BUILDING_ is 11 characters long, and the description key is the name key
        // with _DESC added.
        EXPECT_EQ(b.name.substr(0, 11), "T_BUILDING_");
        EXPECT_EQ(b.desc, std::string(b.name) + "_DESC");
        ASSERT_TRUE(b.construction.has_value());
        EXPECT_GT(b.construction->cost, 0);
        EXPECT_GT(b.construction->moons, 0);
        ASSERT_FALSE(b.terrain.empty());
        std::set<int> kinds;
        for (int t : b.terrain) {
            EXPECT_TRUE(placeable(t)) << t;
            // insert() reports false in its second member when the value was already there, which
            // is how a terrain listed twice is caught.
            EXPECT_TRUE(kinds.insert(t).second) << "terrain " << t << " twice";
        }
    }
}

// Categories follow one another in the build overlay's order, each in one run of rows.
TEST(ConfigBuildings, rows_of_a_category_stand_together_in_the_overlays_order) {
    std::vector<int> runs;
    // Adds a category when it differs from the last one noted, so rows P, P, U, S shrink to P, U,
    // S. A production row placed among the utilities would give P, U, P, U, S and fail.
    for (const auto& b : Config::buildings)
        if (runs.empty() || runs.back() != b.category) runs.push_back(b.category);
    EXPECT_EQ(runs, (std::vector<int>{TAG_PRODUCTION, TAG_UTILITY, TAG_SACRED}));
}

// A kind that needs others comes after them in the table (the build overlay lists the chain in order),
// costs more and takes at least as long as each, and asks at least the homestead level they ask: so
// every row can be reached from the producers, and a price copied wrong up or down a chain shows.
TEST(ConfigBuildings, every_row_is_reachable_and_dearer_than_what_it_needs) {
    for (const auto& b : Config::buildings) {
        SCOPED_TRACE(b.key);
        // A row without a level counts as 0. Levels index homestead_labels, so the highest one
        // allowed is its size minus one.
        const int level = b.requirements.homestead_upgrade.value_or(0);
        EXPECT_GE(level, 0);
        EXPECT_LT(level, static_cast<int>(Config::homestead_labels.size()))
            << "a level the homestead reaches";
        if (b.requirements.adjacent_to_other_than) {
            EXPECT_GE(position(*b.requirements.adjacent_to_other_than), 0);
        }
        for (const std::string& key : needed(b)) {
            const int at = position(key);
            // This must stop the test before the cast below, since a misspelt key gives -1.
            ASSERT_GE(at, 0) << key << " is no building";
            // A needed row has to stand strictly earlier, which also rules out two buildings that
            // need each other and a building that needs itself.
            EXPECT_LT(at, position(b.key)) << key << " comes later than what needs it";
            const auto& need = Config::buildings[static_cast<std::size_t>(at)];
            ASSERT_TRUE(b.construction && need.construction);
            EXPECT_GT(b.construction->cost, need.construction->cost) << key;
            EXPECT_GE(b.construction->moons, need.construction->moons) << key;
            // The level must be strictly higher than that of the needed building, while the
            // building time may be equal. When the needed building asks for no level, which counts
            // as 0, this one must ask for at least 1, and a third link in the chain for at least
            // 2.
            EXPECT_GT(level, need.requirements.homestead_upgrade.value_or(0)) << key;
        }
    }
}

// Every producer of the land stands on one kind and is paid for vacant land of that kind first; each
// kind of land a settlement can build on has its one producer.
TEST(ConfigBuildings, producers_stand_on_one_kind_and_count_vacant_land_of_it_first) {
    // Collects the terrain of each producer. A failed insert means that two producers share a
    // kind, and the loop over terrain_weights afterwards finds kinds left without one. Together
    // they pair each placeable kind with exactly one producer.
    std::set<int> produced;
    for (const auto& b : Config::buildings) {
        if (b.yield_vacant.empty()) continue;
        SCOPED_TRACE(b.key);
        EXPECT_TRUE(b.yield.has_value());
        // The next checks read the front of the terrain list, so its size is asserted first;
        // yield_vacant is known to be filled because empty ones were skipped above.
        ASSERT_EQ(b.terrain.size(), 1u);
        EXPECT_EQ(b.yield_vacant.front(), b.terrain.front());
        for (int t : b.yield_vacant) EXPECT_TRUE(placeable(t)) << t;
        EXPECT_TRUE(needed(b).empty()) << "a producer is where a chain begins";
        EXPECT_TRUE(produced.insert(b.terrain.front()).second) << "two producers on one kind";
    }
    for (const auto& w : Config::terrain_weights) {
        if (placeable(w.terrain)) EXPECT_TRUE(produced.count(w.terrain)) << "no producer on " << w.terrain;
    }
}

TEST(ConfigBuildings, building_of_finds_every_key_and_rejects_others) {
    // Compares addresses, not contents: the lookup must return the table's own row. Were two rows
    // to share a key, one of them could not be found this way.
    for (const auto& b : Config::buildings) EXPECT_EQ(Config::building_of(b.key), &b) << b.key;
    // Near misses of real keys: wrong case, a bare prefix, a space for an underscore and a
    // trailing space. The lookup must match exactly rather than trim or fold, and a terrain name
    // is no building.
    for (const char* bad : {"", "Hunter", "glacier", "sacred_", "peat farm", "house "})
        EXPECT_EQ(Config::building_of(bad), nullptr) << bad;
    std::set<std::string_view> keys;
    for (const auto& b : Config::buildings) EXPECT_TRUE(keys.insert(b.key).second) << "duplicate " << b.key;
}

TEST(ConfigBuildings, count_limits_and_cost_surcharge) {
    for (const auto& b : Config::buildings) {
        SCOPED_TRACE(b.key);
        // The house is the one building without a base limit, and its price rises with copies by 5
        // instead. It leaves the loop here because the checks below expect a base limit of 1.
        if (b.key == "house") {
            EXPECT_FALSE(b.limit.base.has_value());
            ASSERT_TRUE(b.construction);
            EXPECT_EQ(b.construction->cost_per_copy, 5);
            continue;
        }
        EXPECT_EQ(b.limit.base, 1);
        ASSERT_EQ(b.construction.has_value(), b.key != "homestead");
        if (b.construction) {
            EXPECT_EQ(b.construction->cost_per_copy, 0);
        }
        // The names are built from the key: hunter must have hunter_bonus_building. The sacred
        // sites share one flag, sacred_unlimited, instead of having one each.
        EXPECT_EQ(b.limit.bonus, in(primary_producers, b.key) ? std::string(b.key) + "_bonus_building" : "");
        EXPECT_EQ(b.limit.unlimited_flag, in(sacred_sites, b.key) ? "sacred_unlimited" : "");
        EXPECT_EQ(b.anywhere_flag, b.key == "gothi" ? "gothi_anywhere" : "");
    }
}

// Paths are put together from the key, so hunter needs icon_hunter.png, building_hunter and, as a
// primary producer, vacant_hunter. Renaming a key therefore means renaming its assets as well.
TEST(ConfigBuildings, assets_follow_the_key) {
    for (const auto& b : Config::buildings) {
        SCOPED_TRACE(b.key);
        if (b.key == "homestead") {
            EXPECT_TRUE(b.icon.empty());
            EXPECT_TRUE(b.prefab.empty());
        } else {
            EXPECT_EQ(b.icon, "assets/icons/icon_" + std::string(b.key) + ".png");
            EXPECT_EQ(b.prefab, "tiles/prefab_buildings/building_" + std::string(b.key));
        }
        EXPECT_EQ(b.prefab_vacant,
                  in(primary_producers, b.key) ? "tiles/prefab_props/vacant_" + std::string(b.key) : "");
    }
}

TEST(ConfigBuildings, catalogue_invariants_rules_rely_on) {
    std::set<std::string_view> fireproof;
    for (const auto& b : Config::buildings) {
        SCOPED_TRACE(b.key);
        if (Config::has_tag(b, TAG_FIREPROOF)) fireproof.insert(b.key);
        EXPECT_EQ(Config::has_tag(b, TAG_SACRED_SITE), in(sacred_sites, b.key));
        for (int t : b.terrain) EXPECT_NE(t, TERRAIN_GLACIER);
        // Production is whatever is left once the house, the gothi and the sacred sites are taken
        // out, so the homestead, crafts and halls count as production too.
        bool production = b.key != "house" && b.key != "gothi" && !in(sacred_sites, b.key);
        EXPECT_EQ(b.category == TAG_PRODUCTION, production);
        // Vacant land pays only primary producers; only the fisherman lacks a second terrain.
        EXPECT_EQ(!b.yield_vacant.empty(), in(primary_producers, b.key));
        if (!b.yield_vacant.empty()) {
            EXPECT_EQ(b.yield_vacant.size(), b.key == "fisherman" ? 1u : 2u);
        }
    }
    // The comparison is with the exact set, so both a missing fireproof tag and an extra one fail.
    EXPECT_EQ(fireproof, (std::set<std::string_view>{"homestead", "fisherman", "kiln", "house"}));
    EXPECT_TRUE(building("homestead").effects.empty());
}

// Rule values are found by names joined at run time, so a missing one would show nowhere else in
// the table. For hunter the names are hunter, hunter_multiplier and, as it has two vacant
// terrains, hunter_bonus_terrain. The fisherman has one vacant terrain and is checked for
// fisherman_bonus_quality instead.
TEST(ConfigBuildings, producer_rule_values_exist_in_globals) {
    for (const auto& b : Config::buildings) {
        if (!b.yield) continue;
        const std::string key(b.key);
        SCOPED_TRACE(key);
        EXPECT_TRUE(is_global_key(key));
        // The homestead yields 1 plus its flat bonus and is never multiplied.
        if (key != "homestead") {
            EXPECT_TRUE(is_global_key(key + "_multiplier"));
        }
        if (b.yield_vacant.size() > 1) {
            EXPECT_TRUE(is_global_key(key + "_bonus_terrain"));
        }
    }
    EXPECT_TRUE(is_global_key("fisherman_bonus_quality"));
}

TEST(ConfigBuildings, every_rule_value_named_by_the_catalogue_is_a_global) {
    for (const auto& b : Config::buildings) {
        SCOPED_TRACE(b.key);
        // Gathers the names used inside the effects; the requirement flag and the three limit and
        // placement names sit outside the effects and are checked separately below.
        for (const auto& k : rule_keys(b.effects)) EXPECT_TRUE(is_global_key(k)) << k;
        if (b.requirements.has_flag) {
            EXPECT_TRUE(is_global_key(*b.requirements.has_flag));
        }
        for (std::string_view k : {b.limit.bonus, b.limit.unlimited_flag, b.anywhere_flag})
            if (!k.empty()) {
                EXPECT_TRUE(is_global_key(k)) << k;
            }
    }
}

TEST(ConfigBuildings, effects_survive_the_save_notation) {
    for (const auto& b : Config::buildings) EXPECT_TRUE(survives_notation(b.effects)) << b.key;
}

// The bonus raises the producer's own value by 1 and names no target, unlike the crafts, which
// name the producer they reach. The check on kinds makes sure that no unconditional effect stands
// beside the conditional one.
TEST(ConfigBuildings, primary_producer_gains_one_on_its_own_tile_on_high_quality) {
    for (const auto& key : primary_producers) {
        const auto& list = conditionals(key);
        ASSERT_EQ(list.size(), 1u) << key;
        EXPECT_EQ(list[0].requirements, high_quality) << key;
        EXPECT_EQ(list[0].effects, local({}, key.c_str(), 1)) << key;
        EXPECT_EQ(building(key).effects.kinds.size(), 1u) << key;
    }
}

TEST(ConfigBuildings, crafts_multiply_their_producer_then_pay_on_high_quality) {
    struct Case {
        const char* craft;
        const char* producer;
        const char* quality_key;
        double quality_amount;
    };
    // Read the kiln row as follows: next to a peat_farm it adds 1 to peat_farm_multiplier with the
    // peat_farm as target, and on high quality it changes the global winter_modifier by -2. The
    // shipbuilder's second effect raises fisherman itself, the value its own producer yields.
    for (const Case& c : std::vector<Case>{{"kiln", "peat_farm", "winter_modifier", -2},
                                           {"weaver", "pasture", "winter_modifier", -2},
                                           {"tanner", "hunter", "exploration_time", -0.25},
                                           {"carpenter", "woodcutter", "construction_cost", -1},
                                           {"shipbuilder", "fisherman", "fisherman", 1}}) {
        SCOPED_TRACE(c.craft);
        const auto& list = conditionals(c.craft);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].requirements, adjacent({c.producer}));
        EXPECT_EQ(list[0].effects, local({c.producer}, (std::string(c.producer) + "_multiplier").c_str(), 1));
        EXPECT_EQ(list[1].requirements, high_quality);
        EXPECT_EQ(list[1].effects, global(c.quality_key, c.quality_amount));
        EXPECT_FALSE(list[0].hidden || list[1].hidden);
    }
}

// A hall requires the craft beside it, but its effect targets both the craft and that craft's
// producer and raises the producer's multiplier. For skali, a neighbouring weaver brings
// pasture_multiplier 1 to weaver and pasture. The wharf builds on one craft and so has two entries
// where the others have three.
TEST(ConfigBuildings, halls_reach_producers_through_their_craft) {
    const auto& skali = conditionals("skali");
    ASSERT_EQ(skali.size(), 3u);
    EXPECT_EQ(skali[0].requirements, adjacent({"weaver"}));
    EXPECT_EQ(skali[0].effects, local({"weaver", "pasture"}, "pasture_multiplier", 1));
    EXPECT_EQ(skali[1].requirements, adjacent({"tanner"}));
    EXPECT_EQ(skali[1].effects, local({"tanner", "hunter"}, "hunter_multiplier", 1));
    EXPECT_EQ(skali[2].requirements, high_quality);
    EXPECT_EQ(skali[2].effects, global("homestead", 1));

    const auto& smithy = conditionals("smithy");
    ASSERT_EQ(smithy.size(), 3u);
    EXPECT_EQ(smithy[0].requirements, adjacent({"carpenter"}));
    EXPECT_EQ(smithy[0].effects, local({"carpenter", "woodcutter"}, "woodcutter_multiplier", 1));
    EXPECT_EQ(smithy[1].requirements, adjacent({"kiln"}));
    EXPECT_EQ(smithy[1].effects, local({"kiln", "peat_farm"}, "peat_farm_multiplier", 1));
    EXPECT_EQ(smithy[2].requirements, high_quality);
    EXPECT_EQ(smithy[2].effects, global("homestead", 1));

    const auto& wharf = conditionals("wharf");
    ASSERT_EQ(wharf.size(), 2u);
    EXPECT_EQ(wharf[0].requirements, adjacent({"shipbuilder"}));
    EXPECT_EQ(wharf[0].effects, local({"shipbuilder", "fisherman"}, "fisherman_multiplier", 1));
    EXPECT_EQ(wharf[1].requirements, high_quality);
    EXPECT_EQ(wharf[1].effects, global("winter_interest_per_5", 1));
}

// The conditions nest: a house that meets the third entry also meets the first two. On high
// quality with a neighbour that is no house, the cap gains are 10 and 5, or 15, and the flag
// brings another 10 for 25. The third entry is marked hidden, unlike the first two.
TEST(ConfigBuildings, house_cap_bonuses_with_a_hidden_flagged_third) {
    const auto& list = conditionals("house");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].requirements, (Requirements{.adjacent_to_other_than = "house"}));
    EXPECT_EQ(list[0].effects, global("currency_cap", 10));
    EXPECT_FALSE(list[0].hidden);
    EXPECT_EQ(list[1].requirements,
              (Requirements{.adjacent_to_other_than = "house", .quality = QUALITY_HIGH}));
    EXPECT_EQ(list[1].effects, global("currency_cap", 5));
    EXPECT_FALSE(list[1].hidden);
    EXPECT_EQ(list[2].requirements, (Requirements{.has_flag = "house_on_quality_cap_bonus",
                                                  .adjacent_to_other_than = "house",
                                                  .quality = QUALITY_HIGH}));
    EXPECT_EQ(list[2].effects, global("currency_cap", 10));
    EXPECT_TRUE(list[2].hidden);
}

TEST(ConfigBuildings, gothi_and_sacred_sites) {
    const auto& gothi = conditionals("gothi");
    ASSERT_EQ(gothi.size(), 1u);
    EXPECT_EQ(gothi[0].requirements, high_quality);
    EXPECT_EQ(gothi[0].effects, global("gothi", 1));

    // The sites share one pattern and differ in key alone: 1 on gothi_multiplier without
    // condition, then 1 on gothi on high quality, both aimed at the gothi. A site with other
    // amounts would need its own case here.
    for (const auto& key : sacred_sites) {
        SCOPED_TRACE(key);
        const EffectRecord& e = building(key).effects;
        // The plain multiplier comes first: it is applied once, before the conditional bonus is judged.
        ASSERT_EQ(e.kinds.size(), 2u);
        EXPECT_EQ(e.kinds.at_index(0).first, FX_UPDATE_LOCAL);
        EXPECT_EQ(e.kinds.at_index(1).first, FX_UPDATE_REQUIRED);
        ASSERT_NE(e.local(), nullptr);
        EXPECT_EQ(*e.local(), (LocalUpdate{.target = {"gothi"}, .change = {{"gothi_multiplier", 1}}}));
        const auto& list = conditionals(key);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].requirements, high_quality);
        EXPECT_EQ(list[0].effects, local({"gothi"}, "gothi", 1));
    }
}
