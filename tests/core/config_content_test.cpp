/*
 * Pins the content tables (quests, curiosities, events, daily setups, the gauntlet and
 * achievements) to rows written out here, so a change to a table has to be matched by a change to
 * its row. The first two tests instead sweep a flat list of effect records, gathered from the clan
 * tables and those content tables that carry effects, and check that their keys are known and that
 * they survive a round trip through the save notation. Later tests read rule values through two
 * small helpers, one giving a record's keys in stored order and one the amount under a key. The
 * tests only read the tables, so they don't depend on the order they run in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_effect_walk.h"
#include "core/config/achievements.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/curiosities.h"
#include "core/config/events.h"
#include "core/config/quests.h"
#include "core/model/notation.h"

using namespace hx;

namespace {

// Every effect record held by the clan and content tables, with where it came from.
std::vector<std::pair<std::string, EffectRecord>> all_table_effects() {
    // The label serves failure messages only and need not be unique: the three tiers of one
    // mastery share its name.
    std::vector<std::pair<std::string, EffectRecord>> out;
    for (const auto& c : Config::clans) out.emplace_back(c.name, c.effects);
    for (std::size_t i = 0; i < Config::difficulty.size(); ++i)
        out.emplace_back("difficulty " + std::to_string(i), Config::difficulty[i].effects);
    for (const auto& m : Config::masteries)
        for (const auto& t : m.tiers) out.emplace_back(m.name, t.effects);
    for (const auto& p : Config::perks) out.emplace_back(p.name, p.effects);
    for (const auto& c : Config::curiosities) out.emplace_back(c.name, c.effects);
    // Effects are optional on an event. The six arrivals have none and are skipped, so the
    // eighteen events add twelve entries.
    for (const auto& [key, e] : Config::events)
        if (e.effects) out.emplace_back(key, *e.effects);
    for (std::size_t i = 0; i < Config::daily.size(); ++i)
        out.emplace_back("daily " + std::to_string(i), *Config::daily[i].effects);
    out.emplace_back("gauntlet", Config::gauntlet().effects);
    return out;
}

// Keys come back in the order the record stores them, and the callers compare whole vectors, so a
// reordered, extra or missing key fails a test. A record without global changes gives an empty
// list.
std::vector<std::string> global_keys(const EffectRecord& r) {
    std::vector<std::string> keys;
    if (const GlobalChanges* g = r.globals())
        for (const auto& [k, v] : *g) keys.push_back(k);
    return keys;
}

// Returns -999 when the record has no global changes or lacks the key. Zero could not mark a
// missing key, because negative_events is stored with the amount 0. No row here expects -999, so a
// missing key shows up as a wrong amount.
double amount(const EffectRecord& r, const std::string& key) {
    const GlobalChanges* g = r.globals();
    const double* v = g ? g->find(key) : nullptr;
    return v ? *v : -999;
}

}  // namespace

TEST(ConfigContent, every_rule_value_in_the_tables_is_a_key_of_the_globals_table) {
    // The expected count below follows the order of the sweep: 11 clans, 5 difficulty levels, 15
    // mastery tiers (5 lines of 3), 12 perks, 8 curiosities, 12 events with effects, 11 daily
    // setups and the gauntlet, 75 in all. Adding a row to one of these tables means raising its
    // term.
    auto all = all_table_effects();
    // A table that silently lost its effects would pass the key check; the count guards against it.
    EXPECT_EQ(all.size(), 11u + 5u + 15u + 12u + 8u + 12u + 11u + 1u);
    for (const auto& [where, r] : all) {
        std::vector<std::string> keys;
        testing_support::collect_rule_keys(r, keys);
        // A record may lack rule keys only if it destroys buildings, as negative_4 and negative_4b
        // do. A curiosity holds its keys inside the artifact it adds, so it passes only if the
        // walk goes down into nested artifacts.
        EXPECT_FALSE(keys.empty() && r.destroy_count() == std::nullopt) << where << " changes nothing";
        for (const auto& k : keys) EXPECT_TRUE(testing_support::is_global_key(k)) << where << ": " << k;
    }
}

TEST(ConfigContent, every_effect_record_survives_the_save_notation) {
    for (const auto& [where, r] : all_table_effects())
        EXPECT_TRUE(testing_support::survives_notation(r)) << where;
    // Whole tables too: events carry optional requirements and triggers.
    auto events =
        notation::from_text<OrderedMap<std::string, Event>>(notation::to_text(Config::events.all()));
    // Parsing yields an empty optional on failure, so this must stop the test before the result is
    // dereferenced.
    ASSERT_TRUE(events.has_value());
    EXPECT_EQ(*events, Config::events.all());
    auto daily = notation::from_text<std::vector<Artifact>>(notation::to_text(Config::daily.all()));
    ASSERT_TRUE(daily.has_value());
    EXPECT_EQ(*daily, Config::daily.all());
}

TEST(ConfigContent, quests_are_indexed_by_kind_with_their_targets_and_regions) {
    // The size must equal QUEST_COUNT because a quest's kind is also its position in the table.
    ASSERT_EQ(Config::quests.size(), static_cast<std::size_t>(QUEST_COUNT));
    struct Row {
        int kind;
        const char* stem;
        int amount;
        std::vector<int> regions;
        std::optional<std::string> building;
    };
    // The glacier is region 2, the one index left out of 0 to 5.
    const std::vector<int> no_glacier{0, 1, 3, 4, 5};
    // Rows are looked up by kind, so their order here is free, but a new quest kind needs a row of
    // its own to be checked by the loop below.
    const Row rows[] = {
        {QUEST_UPGRADE, "UPGRADE", 4, {0, 1, 2, 3, 4, 5}, std::nullopt},
        {QUEST_HOUSES, "HOUSES", 10, no_glacier, std::nullopt},
        {QUEST_PRODUCTION, "PRODUCTION", 15, no_glacier, std::nullopt},
        {QUEST_UNIQUES, "UNIQUES", 10, no_glacier, std::nullopt},
        {QUEST_ALL_PRODUCTION, "ALL_PRODUCTION", 5, no_glacier, std::nullopt},
        {QUEST_GOTHI, "GOTHI", 10, no_glacier, std::nullopt},
        {QUEST_EXCESS, "EXCESS", 150, no_glacier, std::nullopt},
        {QUEST_SEA, "SEA", 10, no_glacier, std::nullopt},
        {QUEST_FISHERMAN, "FISHERMAN", 150, {4}, "fisherman"},
        {QUEST_WOODCUTTER, "WOODCUTTER", 150, {1}, "woodcutter"},
        {QUEST_HUNTER, "HUNTER", 150, {5}, "hunter"},
        {QUEST_PEAT_FARM, "PEAT_FARM", 150, {0}, "peat_farm"},
        {QUEST_PASTURE, "PASTURE", 150, {3}, "pasture"},
    };
    for (const Row& r : rows) {
        // The lookup gives a null pointer for a kind outside the table, hence the assert before
        // the fields are read.
        const Quest* q = Config::quests.at(r.kind);
        ASSERT_NE(q, nullptr) << r.kind;
        // Has to be a std::string: "T_QUEST_" + r.stem would add two char pointers, which does not
        // compile.
        const std::string stem = r.stem;
        SCOPED_TRACE(stem);
        EXPECT_EQ(q->name, "T_QUEST_" + stem + "_NAME");
        EXPECT_EQ(q->narrative, "T_QUEST_" + stem + "_NARRATIVE");
        // Harvest quests share one objective that names the building.
        EXPECT_EQ(q->desc,
                  r.building ? std::string("T_QUEST_BUILDING_OBJECTIVE") : "T_QUEST_" + stem + "_OBJECTIVE");
        EXPECT_EQ(q->amount, r.amount);
        EXPECT_EQ(q->regions, r.regions);
        EXPECT_EQ(q->building, r.building);
        // Only the harvest quests name a building, and their picture follows from it: "fisherman"
        // gives illustration_production_fisherman.webp.
        if (r.building) {
            EXPECT_EQ(q->illustration, "assets/gauntlet/illustration_production_" + *r.building + ".webp");
        }
    }
    EXPECT_EQ(Config::quests.at(QUEST_PRODUCTION)->illustration,
              "assets/gauntlet/illustration_production_15.webp");
    EXPECT_EQ(Config::quests.at(QUEST_EXCESS)->illustration, "assets/gauntlet/illustration_trade.webp");
    // QUEST_COUNT is one past the last kind, so this and -1 test both ends of the range.
    EXPECT_EQ(Config::quests.at(QUEST_COUNT), nullptr);
    EXPECT_EQ(Config::quests.at(-1), nullptr);
}

TEST(ConfigContent, only_the_upgrade_quest_may_be_set_in_the_glacier_region) {
    // Both sides are booleans: for QUEST_HOUSES the call must give false to match false, and only
    // for QUEST_UPGRADE must it give true.
    for (int kind = 0; kind < QUEST_COUNT; ++kind)
        EXPECT_EQ(Config::quest_allows_region(*Config::quests.at(kind), 2), kind == QUEST_UPGRADE) << kind;
    // The peat farm quest lists region 0 alone, so its neighbour 1 must be refused.
    EXPECT_TRUE(Config::quest_allows_region(*Config::quests.at(QUEST_PEAT_FARM), 0));
    EXPECT_FALSE(Config::quest_allows_region(*Config::quests.at(QUEST_PEAT_FARM), 1));
}

TEST(ConfigContent, curiosities_add_a_settlement_artifact_named_like_themselves) {
    struct Row {
        const char* key;
        double amount;
    };
    // Row order is table order, since rows and curiosities are matched by index.
    const Row rows[] = {{"currency_cap", 5},          {"construction_cost", -1},
                        {"winter_modifier", -3},      {"vegvisir", 1},
                        {"exploration_time", -0.25},  {"quality_roll_chance", 0.05},
                        {"construction_time", -0.25}, {"exploration_cost", -1}};
    ASSERT_EQ(Config::curiosities.size(), std::size(rows));
    ASSERT_EQ(Config::curiosities.size(), static_cast<std::size_t>(Config::curiosity_count));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Curiosity& c = Config::curiosities[i];
        // Names and files count from one while the table counts from zero: index 0 is T_SPECIAL_1
        // and index 7 is T_SPECIAL_8.
        const std::string n = std::to_string(i + 1);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, "T_SPECIAL_" + n);
        EXPECT_EQ(c.composition, "tiles/compositions/special_" + n);
        ASSERT_EQ(c.effects.kinds.size(), 1u);
        // The rule value sits two levels down: the curiosity's own record holds just an artifact,
        // and that artifact's optional effects hold the global change. Reading the amount from
        // c.effects directly would give -999.
        const Artifact* a = c.effects.artifact();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->type, FX_TYPE_SETTLEMENT);
        EXPECT_EQ(a->name, c.name);
        EXPECT_EQ(a->icon, "assets/icons_artifact/special_" + n + ".jpeg");
        ASSERT_TRUE(a->effects.has_value());
        EXPECT_EQ(global_keys(*a->effects), std::vector<std::string>{rows[i].key});
        EXPECT_DOUBLE_EQ(amount(*a->effects, rows[i].key), rows[i].amount);
    }
    // With eight curiosities the last valid index is 7. UNIQUE_NONE must miss the table too, so
    // that "no unique" never resolves to a curiosity.
    EXPECT_EQ(Config::curiosities.at(8), nullptr);
    EXPECT_EQ(Config::curiosities.at(UNIQUE_NONE), nullptr);
}

TEST(ConfigContent, events_are_listed_in_candidate_order) {
    // Comparing the whole list pins the order as well as the set of keys, so inserting or moving
    // an event fails here even if its contents are right.
    const std::vector<std::string> expected{
        "arrival_0",  "arrival_1",   "arrival_2",  "arrival_3",   "arrival_4",  "arrival_5",
        "positive_1", "positive_2",  "positive_3", "positive_4",  "negative_1", "negative_1b",
        "negative_2", "negative_2b", "negative_3", "negative_3b", "negative_4", "negative_4b"};
    std::vector<std::string> keys;
    for (const auto& [k, e] : Config::events) keys.push_back(k);
    EXPECT_EQ(keys, expected);
}

TEST(ConfigContent, arrivals_count_regions_from_one_in_their_texts_and_are_never_drawn) {
    // The key keeps the region's zero-based index but the texts add one: region 0 is arrival_0
    // with T_REGION_1_ARRIVAL_TITLE.
    for (int region = 0; region < 6; ++region) {
        EXPECT_EQ(Config::arrival_event_key(region), "arrival_" + std::to_string(region));
        const Event* e = Config::events.find(Config::arrival_event_key(region));
        ASSERT_NE(e, nullptr) << region;
        const std::string n = std::to_string(region + 1);
        EXPECT_EQ(e->name, "T_REGION_" + n + "_ARRIVAL_TITLE");
        EXPECT_EQ(e->desc, "T_REGION_" + n + "_ARRIVAL_TEXT");
        // An arrival carries no trigger, which is what keeps it apart from the blessings and
        // curses, whose rows below each have one.
        EXPECT_FALSE(e->trigger.has_value());
        EXPECT_FALSE(e->effects.has_value());
        EXPECT_FALSE(e->requirements.has_value());
    }
    EXPECT_EQ(Config::events.find("arrival_6"), nullptr);
}

TEST(ConfigContent, blessings_and_curses_hold_their_texts_and_effects) {
    struct Row {
        const char* key;
        const char* name;
        int trigger;
        const char* rule;  // nullptr: burns a building
        double amount;
    };
    // Each curse comes as a pair, plain and with a "b", that differs in its texts but must keep
    // the same trigger, rule and amount. Change both rows together.
    const Row rows[] = {
        {"positive_1", "T_EVENT_EXPLORATION_7", EVENT_EXPLORATION, "currency_cap", 1},
        {"positive_2", "T_EVENT_EXPLORATION_10", EVENT_EXPLORATION, "winter_modifier", -1},
        {"positive_3", "T_EVENT_EXPLORATION_12", EVENT_EXPLORATION, "quality_roll_chance", 0.01},
        {"positive_4", "T_EVENT_EXPLORATION_8", EVENT_EXPLORATION, "exploration_cost", -1},
        {"negative_1", "T_EVENT_RANDOM_4", EVENT_RANDOM, "winter_modifier", 2},
        {"negative_1b", "T_EVENT_RANDOM_4B", EVENT_RANDOM, "winter_modifier", 2},
        {"negative_2", "T_EVENT_RANDOM_9", EVENT_RANDOM, "construction_cost", 1},
        {"negative_2b", "T_EVENT_RANDOM_9B", EVENT_RANDOM, "construction_cost", 1},
        {"negative_3", "T_EVENT_RANDOM_6", EVENT_RANDOM, "exploration_cost", 1},
        {"negative_3b", "T_EVENT_RANDOM_6B", EVENT_RANDOM, "exploration_cost", 1},
        {"negative_4", "T_EVENT_RANDOM_3", EVENT_RANDOM, nullptr, 1},
        {"negative_4b", "T_EVENT_RANDOM_3B", EVENT_RANDOM, nullptr, 1},
    };
    for (const Row& r : rows) {
        const Event* e = Config::events.find(r.key);
        ASSERT_NE(e, nullptr) << r.key;
        SCOPED_TRACE(r.key);
        EXPECT_EQ(e->name, r.name);
        EXPECT_EQ(e->desc, std::string(r.name) + "_DESC");
        // An empty optional never equals an int, so this also fails when the trigger is missing.
        EXPECT_EQ(e->trigger, r.trigger);
        ASSERT_TRUE(e->effects.has_value());
        ASSERT_EQ(e->effects->kinds.size(), 1u);
        // Events that move a rule value must have no requirements at all; only the burning ones
        // may be held back.
        if (r.rule) {
            EXPECT_EQ(global_keys(*e->effects), std::vector<std::string>{r.rule});
            EXPECT_DOUBLE_EQ(amount(*e->effects, r.rule), r.amount);
            EXPECT_FALSE(e->requirements.has_value());
        } else {
            // A fire needs three finished buildings; without them the other six curses stay equally likely.
            EXPECT_EQ(e->effects->destroy_count(), 1);
            ASSERT_TRUE(e->requirements.has_value());
            // Compares the whole struct, so a further requirement set beside the building count
            // would fail as well.
            EXPECT_EQ(*e->requirements, Requirements{.building_count = 3});
        }
    }
}

TEST(ConfigContent, daily_setups_start_with_the_shared_values_then_their_own) {
    struct Row {
        std::vector<std::string> keys;
        std::vector<double> amounts;
    };
    // Only what a setup adds to the shared values is listed, in table order. Keys and amounts are
    // paired by position, so both lists of a row must have the same length.
    const Row own[] = {
        {{"builders", "explorers"}, {3, 3}},
        {{"quality_roll_chance"}, {0.25}},
        {{"currency_cap"}, {50}},
        {{"gothi"}, {2}},
        {{"fisherman"}, {2}},
        {{"pasture"}, {2}},
        {{"woodcutter"}, {2}},
        {{"peat_farm"}, {2}},
        {{"hunter"}, {2}},
        {{"mastery_point_at_start"}, {6}},
        {{"everything_instant"}, {1}},
    };
    ASSERT_EQ(Config::daily.size(), std::size(own));
    ASSERT_EQ(Config::daily.size(), static_cast<std::size_t>(Config::daily_count));
    for (std::size_t i = 0; i < std::size(own); ++i) {
        const Artifact& a = Config::daily[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.type, FX_TYPE_SETTLEMENT);
        EXPECT_EQ(a.name, "T_UI_DAILY_TRIAL");
        EXPECT_EQ(a.icon, "assets/icons_artifact/daily_trial.png");
        ASSERT_TRUE(a.effects.has_value());
        ASSERT_EQ(a.effects->kinds.size(), 1u);
        // The three shared values lead, then the setup's own. For setup 0 the expected keys end in
        // builders and explorers, and the amounts become 0, 5, 20, 3, 3. The key comparison below
        // is ordered, so a setup that stores its own value first fails.
        std::vector<std::string> keys{"negative_events", "threshold_upgrade", "threshold_win"};
        std::vector<double> amounts{0, 5, 20};
        keys.insert(keys.end(), own[i].keys.begin(), own[i].keys.end());
        amounts.insert(amounts.end(), own[i].amounts.begin(), own[i].amounts.end());
        EXPECT_EQ(global_keys(*a.effects), keys);
        for (std::size_t k = 0; k < keys.size(); ++k)
            EXPECT_DOUBLE_EQ(amount(*a.effects, keys[k]), amounts[k]);
    }
    // Eleven setups take the indices 0 to 10, so 11 is the first one past the end.
    EXPECT_EQ(Config::daily.at(11), nullptr);
    EXPECT_EQ(Config::daily.at(-1), nullptr);
}

TEST(ConfigContent, daily_setup_zero_gives_five_builders_and_five_explorers) {
    const EffectRecord& fx = *Config::daily.at(0)->effects;
    // An unknown key falls back to -999, so a renamed global gives -999 + 3 = -996 below and fails
    // instead of passing by chance.
    auto default_of = [](std::string_view key) {
        for (const auto& g : Config::globals)
            if (g.key == key) return g.value;
        return -999.0;
    };
    // The setup stores an addition, not a total: it adds 3, so the default must be 2 to reach
    // five. Changing the default in the globals table breaks this test even though the setup is
    // untouched.
    EXPECT_DOUBLE_EQ(default_of("builders") + amount(fx, "builders"), 5);
    EXPECT_DOUBLE_EQ(default_of("explorers") + amount(fx, "explorers"), 5);
}

TEST(ConfigContent, gauntlet_modifiers_are_the_three_shared_values_in_order) {
    // These are the same keys and amounts that open each daily setup, so a change to the shared
    // values has to be made in both tests.
    const EffectRecord& fx = Config::gauntlet().effects;
    ASSERT_EQ(fx.kinds.size(), 1u);
    EXPECT_EQ(global_keys(fx),
              (std::vector<std::string>{"negative_events", "threshold_upgrade", "threshold_win"}));
    EXPECT_DOUBLE_EQ(amount(fx, "negative_events"), 0);
    EXPECT_DOUBLE_EQ(amount(fx, "threshold_upgrade"), 5);
    EXPECT_DOUBLE_EQ(amount(fx, "threshold_win"), 20);
}

TEST(ConfigContent, achievements_are_in_screen_order_with_icons_one_to_fifteen) {
    // The position in this list sets the icon, the number sets the key and texts. The two part
    // ways at index 5, which is T_ACHIEVEMENT_18 with icon 6.png.
    const int key_numbers[] = {1, 2, 3, 4, 5, 18, 19, 8, 9, 10, 16, 17, 13, 14, 15};
    ASSERT_EQ(Config::achievements.size(), std::size(key_numbers));
    ASSERT_EQ(Config::achievements.size(), static_cast<std::size_t>(Config::achievement_count));
    for (std::size_t i = 0; i < std::size(key_numbers); ++i) {
        // The key is held twice, as the map key and inside the record, and the two must agree.
        const auto& [key, a] = Config::achievements.at_index(i);
        const std::string expected = "T_ACHIEVEMENT_" + std::to_string(key_numbers[i]);
        SCOPED_TRACE(expected);
        EXPECT_EQ(key, expected);
        EXPECT_EQ(a.key, expected);
        EXPECT_EQ(a.name, expected);
        EXPECT_EQ(a.desc, expected + "_DESC");
        EXPECT_EQ(a.icon, "assets/achievements/" + std::to_string(i + 1) + ".png");
    }
    // Numbers run to 19 with 6, 7, 11 and 12 left out, which leaves the fifteen rows. Looking up a
    // left-out key must give null.
    EXPECT_NE(Config::achievements.find("T_ACHIEVEMENT_19"), nullptr);
    for (const char* unused : {"T_ACHIEVEMENT_6", "T_ACHIEVEMENT_7", "T_ACHIEVEMENT_11", "T_ACHIEVEMENT_12"})
        EXPECT_EQ(Config::achievements.find(unused), nullptr) << unused;
}

TEST(ConfigContent, achievement_names_point_at_the_rows_their_rules_unlock) {
    // The constants are compared with literal keys and not looked up in the table. That the rows
    // exist rests on the screen order test above, whose list includes 5, 18, 19, 16, 17 and 15.
    EXPECT_EQ(Config::achievement::won_quickly, "T_ACHIEVEMENT_5");
    EXPECT_EQ(Config::achievement::won_with_one_house, "T_ACHIEVEMENT_18");
    EXPECT_EQ(Config::achievement::won_with_many_uniques, "T_ACHIEVEMENT_19");
    EXPECT_EQ(Config::achievement::gothi_yield, "T_ACHIEVEMENT_16");
    EXPECT_EQ(Config::achievement::won_without_mastery, "T_ACHIEVEMENT_17");
    EXPECT_EQ(Config::achievement::saga_won_hagalaz_4, "T_ACHIEVEMENT_15");
}
