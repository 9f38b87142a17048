// The rule values' table: each row found by its key and its enumerator alike, the producers' values
// reacting as production because the buildings table marks them, and every row's text form naming what
// its text needs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/rule_values.h"

using namespace hx;

namespace {

TEST(RuleValues, every_key_finds_its_own_row_and_no_other_text_finds_one) {
    std::set<std::string_view> seen;
    for (const Config::RuleValueRow& row : Config::globals) {
        EXPECT_TRUE(seen.insert(row.key).second) << row.key << " twice";
        EXPECT_EQ(Config::rule_value_of(row.key), row.id) << row.key;
        EXPECT_EQ(Config::key_of(row.id), row.key);
    }
    for (std::string_view wrong : {"", "currency", "currency_cap ", "Currency_cap", "vacant_sum"})
        EXPECT_EQ(Config::rule_value_of(wrong), std::nullopt) << wrong;
}

TEST(RuleValues, a_buildable_producers_yield_and_multiplier_mark_production_dirty) {
    int producers = 0;
    for (const Config::BuildingRecord& b : Config::buildings) {
        if (!b.yield || !b.construction) continue;
        ++producers;
        for (const std::string& key : {std::string(b.key), std::string(b.key) + "_multiplier"}) {
            std::optional<RuleValue> id = Config::rule_value_of(key);
            ASSERT_TRUE(id) << key;
            EXPECT_EQ(Config::reaction_of(*id), Config::REACTION_PRODUCTION) << key;
        }
    }
    EXPECT_GT(producers, 0);
    // The table's own marks still hold next to the buildings'.
    EXPECT_EQ(Config::reaction_of(RULE_CURRENCY_CAP), Config::REACTION_CURRENCY_CAP);
    EXPECT_EQ(Config::reaction_of(RULE_HOMESTEAD_UPGRADE), Config::REACTION_NONE);
}

TEST(RuleValues, each_text_form_names_the_text_and_what_it_fills_in) {
    std::set<std::string_view> actions;
    for (const auto& label : Config::labels) actions.insert(label.key);
    for (const Config::RuleValueRow& row : Config::globals) {
        SCOPED_TRACE(std::string(row.key));
        EXPECT_EQ(row.text == Config::RULE_TEXT_NONE, row.text_key.empty());
        if (!row.text_key.empty()) {
            EXPECT_EQ(row.text_key.substr(0, 9), "T_EFFECT_");
        }
        const bool action =
            row.text == Config::RULE_TEXT_ACTION_COST || row.text == Config::RULE_TEXT_ACTION_TIME;
        EXPECT_EQ(action, !row.action.empty());
        if (action) {
            EXPECT_TRUE(actions.contains(row.action)) << row.action;
        }
        const bool about_a_building =
            row.text == Config::RULE_TEXT_BONUS_BUILDING || row.text == Config::RULE_TEXT_QUALITY_ADJACENT ||
            row.text == Config::RULE_TEXT_BONUS_TERRAIN || row.text == Config::RULE_TEXT_MULTIPLIER ||
            (row.text == Config::RULE_TEXT_TILE_GAIN && row.subject.empty());
        if (about_a_building) {
            EXPECT_NE(Config::building_of(row.building), nullptr) << row.building;
        }
        // A second vacant terrain is what a bonus-terrain value switches on.
        if (row.text == Config::RULE_TEXT_BONUS_TERRAIN) {
            EXPECT_EQ(Config::building_of(row.building)->yield_vacant.size(), 2u);
        }
    }
}

}  // namespace
