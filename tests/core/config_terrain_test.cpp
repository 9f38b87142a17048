/*
 * Pins the terrain, weight and region tables to expected values and checks the rules that tie them
 * together: a kind is found by its number, a region is built round a drawable kind, a landmark
 * grants one artifact. The tests only read the constant tables under Config, so they share no
 * state and can run in any order. Expected rows are spelled out beside the loops, so a deliberate
 * change to a table has to be made here too. The last test relies on the shared support header for
 * its key walk and its round trip through the save notation.
 */
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>
#include <string>

#include "config_land_support.h"
#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/terrain.h"

using namespace hx;
using namespace hx::land_support;

namespace {

// A kind is drawable when it has a row in the weights table, whatever the weight in it. The
// homestead has no row there, so it can be neither a region's primary kind nor its landmark's
// terrain.
bool is_drawable(int kind) {
    for (const auto& w : Config::terrain_weights)
        if (w.terrain == kind) return true;
    return false;
}

}  // namespace

// The homestead leads the walk and is named and drawn as the homestead building is, one picture per
// level; every other kind has its own name, biome icon, tint and pictures, none shared with another.
TEST(ConfigTerrain, every_kind_has_its_own_name_icon_tint_and_pictures_the_homestead_first) {
    // Asserted, not just expected, because the next line binds a reference to element 0.
    ASSERT_GT(Config::terrains.size(), 0u);
    const auto& home = Config::terrains[0];
    EXPECT_EQ(home.kind, TERRAIN_HOMESTEAD);
    ASSERT_NE(Config::building_of("homestead"), nullptr);
    EXPECT_EQ(home.name, Config::building_of("homestead")->name);
    EXPECT_FALSE(home.icon.has_value());
    EXPECT_FALSE(home.color.has_value());
    // The picture count is tied to the labels table, so a new homestead level needs both a label
    // and a picture.
    EXPECT_EQ(home.variations.size(), Config::homestead_labels.size());
    const std::regex tint("#[0-9a-f]{6}");
    // These sets outlive the loop over kinds: insert() reports false in its second field when an
    // earlier kind already used the value, which is how sharing is caught.
    std::set<std::string_view> names, icons, colors, pictures;
    for (const auto& t : Config::terrains) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(names.insert(t.name).second);
        ASSERT_FALSE(t.variations.empty());
        // A kind's pictures are numbered variants of one stem.
        const std::string_view first = t.variations.front();
        // The + 1 keeps the underscore: "tiles/compositions/bog_1" gives the stem
        // "tiles/compositions/bog_". Without any underscore rfind returns npos, npos + 1 wraps to
        // 0, and the empty stem fails the next check.
        const std::string_view stem = first.substr(0, first.rfind('_') + 1);
        EXPECT_TRUE(stem.starts_with("tiles/compositions/")) << first;
        for (std::string_view v : t.variations) {
            EXPECT_TRUE(v.starts_with(stem)) << v;
            EXPECT_TRUE(pictures.insert(v).second) << v << " drawn for two kinds";
        }
        // The homestead has neither icon nor tint, so the checks below would dereference empty
        // optionals. Its name and pictures are already in the sets by now.
        if (t.kind == TERRAIN_HOMESTEAD) continue;
        EXPECT_TRUE(t.name.starts_with("T_TERRAIN_"));
        ASSERT_TRUE(t.icon && t.color);
        EXPECT_TRUE(t.icon->starts_with("assets/icons_biome/icon_") && t.icon->ends_with(".png")) << *t.icon;
        // regex_match has to cover the whole string, so a short form such as "#abc" or an
        // upper-case digit fails.
        EXPECT_TRUE(std::regex_match(std::string(*t.color), tint)) << *t.color;
        EXPECT_TRUE(icons.insert(*t.icon).second);
        EXPECT_TRUE(colors.insert(*t.color).second);
    }
    EXPECT_EQ(&Config::terrain[0], &Config::terrains[0]);  // one table under both names
}

TEST(ConfigTerrain, terrain_of_finds_each_kind_once_and_nothing_else) {
    // Counting through the enumerators needs them to be consecutive from TERRAIN_HOMESTEAD to
    // TERRAIN_BOG. A gap would fail the null check, and a kind numbered after the bog would not be
    // visited.
    for (int kind = TERRAIN_HOMESTEAD; kind <= TERRAIN_BOG; ++kind) {
        const auto* t = Config::terrain_of(kind);
        ASSERT_NE(t, nullptr) << kind;
        EXPECT_EQ(t->kind, kind);
        int copies = 0;
        for (const auto& r : Config::terrains) copies += r.kind == kind;
        EXPECT_EQ(copies, 1) << kind;
    }
    // WINTER and QUALITY_NORMAL are enumerators that are not terrain kinds, so this also shows
    // that their numbers do not collide with a kind's.
    for (int bad : std::vector<int>{WINTER, QUALITY_NORMAL, -1, 1000})
        EXPECT_EQ(Config::terrain_of(bad), nullptr) << bad;
}

TEST(ConfigTerrain, only_glacier_and_homestead_never_roll_quality) {
    for (const auto& t : Config::terrains)
        EXPECT_EQ(t.roll_quality, t.kind != TERRAIN_GLACIER && t.kind != TERRAIN_HOMESTEAD) << t.name;
}

// The index counts from 0 while most pictures are numbered from 1, so sea 1 is "sea_2"; the
// homestead's pictures start at 0, so homestead 3 is "homestead_upgrade_3". An index outside the
// kind's own list, below zero included, or an unknown kind gives an empty text and not a
// neighbour's picture.
TEST(ConfigTerrain, variation_lookup_stays_inside_each_kind) {
    struct Case {
        int kind;
        int variation;
        std::string_view expected;
    };
    for (const Case& c : std::vector<Case>{
             {TERRAIN_HOMESTEAD, 0, "tiles/compositions/homestead_upgrade_0"},
             {TERRAIN_HOMESTEAD, 3, "tiles/compositions/homestead_upgrade_3"},
             {TERRAIN_BOG, 0, "tiles/compositions/bog_1"},
             {TERRAIN_BOG, 1, ""},
             {TERRAIN_SEA, 1, "tiles/compositions/sea_2"},
             {TERRAIN_SEA, 2, ""},
             {TERRAIN_GRASSLAND, 2, "tiles/compositions/grassland_3"},
             {TERRAIN_WOODLAND, 3, ""},
             {TERRAIN_GLACIER, -1, ""},
             {QUALITY_HIGH, 0, ""},
         })
        EXPECT_EQ(Config::terrain_variation(c.kind, c.variation), c.expected) << c.kind << "/" << c.variation;
}

// Rows are compared by position, so the same weights in another order fail as well.
TEST(ConfigTerrain, terrain_weights_lay_kinds_in_generation_order) {
    const std::array<std::pair<int, int>, 6> expected{{{TERRAIN_GRASSLAND, 20},
                                                       {TERRAIN_WOODLAND, 20},
                                                       {TERRAIN_HIGHLAND, 20},
                                                       {TERRAIN_SEA, 20},
                                                       {TERRAIN_BOG, 20},
                                                       {TERRAIN_GLACIER, 3}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Config::terrain_weights[i].terrain, expected[i].first) << i;
        EXPECT_EQ(Config::terrain_weights[i].weight, expected[i].second) << i;
    }
}

TEST(ConfigTerrain, region_rows_are_in_documented_order) {
    struct Row {
        const char* land;
        const char* tree;
        const char* music;
        int difficulty;
        int primary_biome;
    };
    const std::array<Row, 6> rows{{
        {"#c5d37a", "#cb8118", "region_wetland", 1, TERRAIN_BOG},
        {"#8bc16d", "#406f3c", "region_forest", 2, TERRAIN_WOODLAND},
        {"#c6e1b7", "#a5cc97", "region_glacier", 6, TERRAIN_GLACIER},
        {"#fbd67f", "#ffc709", "region_grassland", 3, TERRAIN_GRASSLAND},
        {"#7ba181", "#4e615e", "region_sea", 4, TERRAIN_SEA},
        {"#d8b078", "#749886", "region_highland", 5, TERRAIN_HIGHLAND},
    }};
    ASSERT_EQ(Config::regions.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = Config::regions[i];
        // Text keys and landmark pictures count regions from 1, the table from 0: row 0 uses
        // "T_REGION_1_NAME".
        const std::string n = std::to_string(i + 1);
        SCOPED_TRACE(n);
        EXPECT_EQ(r.name, "T_REGION_" + n + "_NAME");
        EXPECT_EQ(r.desc, "T_REGION_" + n + "_DESC");
        EXPECT_EQ(r.land_modulate, rows[i].land);
        EXPECT_EQ(r.tree_modulate, rows[i].tree);
        // One sea tint serves all regions, which is why Row has no column for it.
        EXPECT_EQ(r.sea_modulate, "#5aafa2");
        EXPECT_EQ(r.music, std::string("assets/music/") + rows[i].music + ".mp3");
        EXPECT_EQ(r.difficulty, rows[i].difficulty);
        EXPECT_EQ(r.primary_biome, rows[i].primary_biome);
    }
}

// Each region is the home of another kind and as hard as no other, so the six regions lay six
// different lands, one step of difficulty apart (the amounts themselves: world_generation_test).
TEST(ConfigTerrain, every_region_has_a_primary_kind_and_a_difficulty_of_its_own) {
    std::set<int> primaries, difficulties;
    for (const auto& r : Config::regions) {
        primaries.insert(r.primary_biome);
        difficulties.insert(r.difficulty);
    }
    EXPECT_EQ(primaries.size(), Config::regions.size());
    // The primaries are distinct, and region_invariants_hold requires each to be drawable, so
    // equal counts mean that no drawable kind is left over.
    EXPECT_EQ(primaries.size(), Config::terrain_weights.size()) << "a drawable kind is nobody's home";
    EXPECT_EQ(difficulties.size(), Config::regions.size());
    // A std::set is sorted, so its ends are the smallest and largest values. Six distinct whole
    // numbers running from 1 to 6 leave no step out.
    EXPECT_EQ(*difficulties.begin(), 1);
    EXPECT_EQ(*difficulties.rbegin(), static_cast<int>(Config::regions.size()));
}

TEST(ConfigTerrain, region_invariants_hold) {
    for (const auto& r : Config::regions) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(is_drawable(r.primary_biome));
        EXPECT_TRUE(is_drawable(r.landmark.terrain));
        EXPECT_GE(r.difficulty, 1);
        EXPECT_LE(r.difficulty, 6);
    }
}

// Compares addresses, so region_of must hand out the table's own row. Index 6 is the first one
// past the end and has to give null, like a negative or huge one.
TEST(ConfigTerrain, region_of_guards_saved_indices) {
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Config::region_of(i), &Config::regions[static_cast<std::size_t>(i)]);
    for (int bad : {-1, 6, 1 << 30}) EXPECT_EQ(Config::region_of(bad), nullptr) << bad;
}

TEST(ConfigTerrain, each_landmark_grants_a_saga_artifact_named_after_it) {
    // One row per region, in region order: the landmark's terrain, then the rule value its
    // artifact changes and the amount.
    struct Row {
        int terrain;
        const char* key;
        double amount;
    };
    const std::array<Row, 6> rows{{
        {TERRAIN_HIGHLAND, "explorers", 1},
        {TERRAIN_BOG, "builders", 1},
        {TERRAIN_SEA, "winter_modifier", -5},
        {TERRAIN_BOG, "quality_roll_chance", 0.1},
        {TERRAIN_GRASSLAND, "currency_cap", 5},
        {TERRAIN_SEA, "homestead", 1},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& l = Config::regions[i].landmark;
        const std::string n = std::to_string(i + 1);
        SCOPED_TRACE(n);
        EXPECT_EQ(l.terrain, rows[i].terrain);
        EXPECT_EQ(l.composition, "tiles/compositions/landmark_" + n);
        EXPECT_EQ(l.name, "T_LANDMARK_" + n);
        EXPECT_EQ(l.desc, "T_LANDMARK_" + n + "_DESC");

        ASSERT_EQ(l.effects.kinds.size(), 1u);
        const Artifact* a = l.effects.artifact();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->type, FX_TYPE_SAGA);
        EXPECT_EQ(a->name, l.name);  // world generation finds an earlier landmark by this name
        EXPECT_EQ(a->icon, "assets/icons_artifact/landmark_" + n + ".png");
        ASSERT_TRUE(a->effects.has_value());
        // The whole record is compared, so a second rule value or another effect inside the
        // artifact would fail too.
        EXPECT_EQ(*a->effects,
                  fx::record({{FX_UPDATE_GLOBAL, fx::globals({{rows[i].key, rows[i].amount}})}}));
    }
}

TEST(ConfigTerrain, landmark_effects_touch_only_rule_values_and_survive_notation) {
    for (const auto& r : Config::regions) {
        SCOPED_TRACE(r.name);
        auto keys = rule_keys(r.landmark.effects);
        // rule_keys descends into the artifact, so a single key here means that the landmark
        // touches one rule value in all.
        EXPECT_EQ(keys.size(), 1u);
        for (const auto& k : keys) EXPECT_TRUE(is_global_key(k)) << k;
        EXPECT_TRUE(survives_notation(r.landmark.effects));
    }
}
