#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "config_land_support.h"
#include "core/config/buildings.h"

using namespace hx;
using namespace hx::land_support;
using Strings = std::vector<std::string>;

namespace {

constexpr int H = TERRAIN_HIGHLAND, G = TERRAIN_GRASSLAND, W = TERRAIN_WOODLAND, S = TERRAIN_SEA,
              B = TERRAIN_BOG;

struct Row {
    const char* key;
    const char* label;  // the part after T_BUILDING_
    int category;
    std::vector<int> tags;
    std::vector<int> terrain;
    std::optional<int> cost;
    std::optional<int> moons;
    std::optional<int> yield;
    std::vector<int> yield_vacant;
};

const std::vector<Row>& catalogue() {
    static const std::vector<int> land{B, W, G, H};
    static const std::vector<Row> rows = {
        {"homestead", "HOMESTEAD", TAG_PRODUCTION, {TAG_FIREPROOF}, {TERRAIN_HOMESTEAD}, {}, {}, 1, {}},
        {"hunter", "HUNTER", TAG_PRODUCTION, {}, {H}, 4, 2, 1, {H, W}},
        {"pasture", "PASTURE", TAG_PRODUCTION, {}, {G}, 4, 2, 1, {G, H}},
        {"woodcutter", "WOODCUTTER", TAG_PRODUCTION, {}, {W}, 4, 2, 1, {W, B}},
        {"fisherman", "FISHERMAN", TAG_PRODUCTION, {TAG_FIREPROOF}, {S}, 4, 2, 1, {S}},
        {"peat_farm", "PEATFARM", TAG_PRODUCTION, {}, {B}, 4, 2, 1, {B, G}},
        {"kiln", "KILN", TAG_PRODUCTION, {TAG_FIREPROOF}, land, 20, 4, {}, {}},
        {"weaver", "WEAVER", TAG_PRODUCTION, {}, land, 20, 4, {}, {}},
        {"tanner", "TANNER", TAG_PRODUCTION, {}, land, 20, 4, {}, {}},
        {"carpenter", "CARPENTER", TAG_PRODUCTION, {}, land, 20, 4, {}, {}},
        {"shipbuilder", "SHIPBUILDER", TAG_PRODUCTION, {}, {S}, 20, 4, {}, {}},
        {"skali", "SKALI", TAG_PRODUCTION, {}, land, 40, 6, {}, {}},
        {"smithy", "SMITHY", TAG_PRODUCTION, {}, land, 40, 6, {}, {}},
        {"wharf", "WHARF", TAG_PRODUCTION, {}, {S}, 24, 6, {}, {}},
        {"house", "HOUSE", TAG_UTILITY, {TAG_FIREPROOF}, {S, G, W, H, B}, 5, 3, {}, {}},
        {"gothi", "GOTHI", TAG_SACRED, {}, {W, G}, 11, 3, 1, {}},
        {"sacred_lagoon", "SACRED_LAGOON", TAG_SACRED, {TAG_SACRED_SITE}, {S}, 20, 6, {}, {}},
        {"sacred_grove", "SACRED_GROVE", TAG_SACRED, {TAG_SACRED_SITE}, {W}, 20, 6, {}, {}},
        {"sacred_bog", "SACRED_BOG", TAG_SACRED, {TAG_SACRED_SITE}, {B}, 20, 6, {}, {}},
        {"sacred_ravine", "SACRED_RAVINE", TAG_SACRED, {TAG_SACRED_SITE}, {H}, 20, 6, {}, {}},
        {"sacred_meadow", "SACRED_MEADOW", TAG_SACRED, {TAG_SACRED_SITE}, {G}, 20, 6, {}, {}},
    };
    return rows;
}

const Strings primary_producers{"hunter", "pasture", "woodcutter", "fisherman", "peat_farm"};
const Strings sacred_sites{"sacred_lagoon", "sacred_grove", "sacred_bog", "sacred_ravine", "sacred_meadow"};

bool in(const Strings& list, std::string_view key) {
    for (const auto& k : list)
        if (k == key) return true;
    return false;
}

const Config::BuildingRecord& building(std::string_view key) {
    const auto* b = Config::building_of(key);
    EXPECT_NE(b, nullptr) << key;
    static const Config::BuildingRecord none{};
    return b ? *b : none;
}

const std::vector<ConditionalEffect>& conditionals(std::string_view key) {
    const auto* list = building(key).effects.required();
    static const std::vector<ConditionalEffect> none;
    EXPECT_NE(list, nullptr) << key;
    return list ? *list : none;
}

Requirements adjacent(Strings keys) {
    return {.building_adjacent = std::move(keys)};
}
const Requirements high_quality{.quality = QUALITY_HIGH};
EffectRecord global(const char* key, double amount) {
    return fx::record({{FX_UPDATE_GLOBAL, fx::globals({{key, amount}})}});
}
EffectRecord local(Strings target, const char* key, double amount) {
    return fx::record({{FX_UPDATE_LOCAL, fx::local(std::move(target), {{key, amount}})}});
}

}  // namespace

TEST(ConfigBuildings, catalogue_rows_are_in_documented_order_with_every_field) {
    const auto& rows = catalogue();
    ASSERT_EQ(Config::buildings.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& b = Config::buildings[i];
        const auto& e = rows[i];
        SCOPED_TRACE(e.key);
        EXPECT_EQ(b.key, e.key);
        EXPECT_EQ(b.name, std::string("T_BUILDING_") + e.label);
        EXPECT_EQ(b.desc, std::string("T_BUILDING_") + e.label + "_DESC");
        EXPECT_EQ(b.category, e.category);
        EXPECT_EQ(b.tags, e.tags);
        EXPECT_EQ(b.terrain, e.terrain);
        ASSERT_EQ(b.construction.has_value(), e.cost.has_value());
        if (b.construction) {
            EXPECT_EQ(b.construction->cost, *e.cost);
            EXPECT_EQ(b.construction->moons, *e.moons);
        }
        EXPECT_EQ(b.yield, e.yield);
        EXPECT_EQ(b.yield_vacant, e.yield_vacant);
    }
}

TEST(ConfigBuildings, building_of_finds_every_key_and_rejects_others) {
    for (const auto& b : Config::buildings) EXPECT_EQ(Config::building_of(b.key), &b) << b.key;
    for (const char* bad : {"", "Hunter", "glacier", "sacred_", "peat farm", "house "})
        EXPECT_EQ(Config::building_of(bad), nullptr) << bad;
    std::set<std::string_view> keys;
    for (const auto& b : Config::buildings) EXPECT_TRUE(keys.insert(b.key).second) << "duplicate " << b.key;
}

TEST(ConfigBuildings, placement_requirements_match_each_kind) {
    struct Case {
        const char* key;
        Requirements requirements;
    };
    const std::vector<Case> cases = {
        {"homestead", {}},
        {"hunter", {}},
        {"pasture", {}},
        {"woodcutter", {}},
        {"fisherman", {}},
        {"peat_farm", {}},
        {"kiln", {.homestead_upgrade = 1, .building_adjacent = Strings{"peat_farm"}}},
        {"weaver", {.homestead_upgrade = 1, .building_adjacent = Strings{"pasture"}}},
        {"tanner", {.homestead_upgrade = 1, .building_adjacent = Strings{"hunter"}}},
        {"carpenter", {.homestead_upgrade = 1, .building_adjacent = Strings{"woodcutter"}}},
        {"shipbuilder",
         {.homestead_upgrade = 1,
          .building = Strings{"woodcutter"},
          .building_adjacent = Strings{"fisherman"}}},
        {"skali", {.homestead_upgrade = 3, .building_adjacent = Strings{"weaver", "tanner"}}},
        {"smithy", {.homestead_upgrade = 3, .building_adjacent = Strings{"kiln", "carpenter"}}},
        {"wharf", {.homestead_upgrade = 3, .building_adjacent = Strings{"shipbuilder"}}},
        {"house", {.adjacent_to_other_than = "house"}},
        {"gothi", {.homestead_upgrade = 1}},
        {"sacred_lagoon", {.homestead_upgrade = 2, .building_adjacent = Strings{"gothi"}}},
        {"sacred_grove", {.homestead_upgrade = 2, .building_adjacent = Strings{"gothi"}}},
        {"sacred_bog", {.homestead_upgrade = 2, .building_adjacent = Strings{"gothi"}}},
        {"sacred_ravine", {.homestead_upgrade = 2, .building_adjacent = Strings{"gothi"}}},
        {"sacred_meadow", {.homestead_upgrade = 2, .building_adjacent = Strings{"gothi"}}},
    };
    ASSERT_EQ(cases.size(), Config::buildings.size());
    for (const auto& c : cases) EXPECT_EQ(building(c.key).requirements, c.requirements) << c.key;
}

TEST(ConfigBuildings, count_limits_and_cost_surcharge) {
    for (const auto& b : Config::buildings) {
        SCOPED_TRACE(b.key);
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
        EXPECT_EQ(b.limit.bonus, in(primary_producers, b.key) ? std::string(b.key) + "_bonus_building" : "");
        EXPECT_EQ(b.limit.unlimited_flag, in(sacred_sites, b.key) ? "sacred_unlimited" : "");
        EXPECT_EQ(b.anywhere_flag, b.key == "gothi" ? "gothi_anywhere" : "");
    }
}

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
        bool production = b.key != "house" && b.key != "gothi" && !in(sacred_sites, b.key);
        EXPECT_EQ(b.category == TAG_PRODUCTION, production);
        // Vacant land pays only primary producers; only the fisherman lacks a second terrain.
        EXPECT_EQ(!b.yield_vacant.empty(), in(primary_producers, b.key));
        if (!b.yield_vacant.empty()) {
            EXPECT_EQ(b.yield_vacant.size(), b.key == "fisherman" ? 1u : 2u);
        }
    }
    EXPECT_EQ(fireproof, (std::set<std::string_view>{"homestead", "fisherman", "kiln", "house"}));
    EXPECT_TRUE(building("homestead").effects.empty());
}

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
