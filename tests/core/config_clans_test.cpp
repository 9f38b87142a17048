#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config_effect_walk.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/model/notation.h"
#include "core/text/clan_effect_lines.h"

using namespace hx;

namespace {

std::vector<std::string> keys_of(const EffectRecord& r) {
    std::vector<std::string> keys;
    if (const GlobalChanges* g = r.globals())
        for (const auto& [k, v] : *g) keys.push_back(k);
    return keys;
}

double amount(const EffectRecord& r, const std::string& key) {
    const GlobalChanges* g = r.globals();
    if (!g) return -999;
    const double* v = g->find(key);
    return v ? *v : -999;
}

// Every effect of these four tables is a single FX_UPDATE_GLOBAL.
bool only_global_update(const EffectRecord& r) {
    return r.kinds.size() == 1 && r.globals() != nullptr;
}

}  // namespace

TEST(ConfigClans, table_lengths_match_the_stored_positions) {
    EXPECT_EQ(Config::clans.size(), 11u);
    EXPECT_EQ(Config::clans.size(), static_cast<std::size_t>(Config::clan_count));
    EXPECT_EQ(Config::difficulty.size(), 5u);
    EXPECT_EQ(Config::difficulty.size(), static_cast<std::size_t>(Config::difficulty_count));
    EXPECT_EQ(Config::masteries.size(), 5u);
    EXPECT_EQ(Config::masteries.size(), static_cast<std::size_t>(Config::mastery_count));
    // The profile pads its ranks with perk_count: a mismatch would drop or invent ranks on load.
    EXPECT_EQ(Config::perks.size(), static_cast<std::size_t>(Config::perk_count));
    EXPECT_EQ(Config::perk_count, 12);
    for (const auto& m : Config::masteries) EXPECT_EQ(m.tiers.size(), 3u) << m.name;
}

// Each clan is named, drawn and explained by its own keys and banner, and gives exactly two rule
// values of its own (no other clan changes either): the first shown as its starting bonus, the second as
// its ability, each on its own line.
TEST(ConfigClans, every_clan_has_its_own_texts_banner_and_two_rule_values_shown_as_two_lines) {
    std::set<std::string> names, banners, values;
    for (std::size_t i = 0; i < Config::clans.size(); ++i) {
        const Clan& c = Config::clans[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name.substr(0, 7), "T_CLAN_");
        EXPECT_TRUE(names.insert(c.name).second);
        EXPECT_TRUE(banners.insert(c.banner).second);
        EXPECT_EQ(c.nick, c.name + "_NICK");
        EXPECT_EQ(c.desc, c.name + "_DESC");
        EXPECT_EQ(c.icon, "assets/clans/clan_" + c.banner + ".png");
        ASSERT_TRUE(only_global_update(c.effects));
        const std::vector<std::string> keys = keys_of(c.effects);
        ASSERT_EQ(keys.size(), 2u);
        for (const std::string& key : keys) {
            EXPECT_TRUE(testing_support::is_global_key(key)) << key;
            EXPECT_NE(amount(c.effects, key), 0) << key << " changes nothing";
            EXPECT_TRUE(values.insert(key).second) << key << " is another clan's too";
        }
        const ClanEffectLines lines = clan_effect_lines(static_cast<int>(i));
        EXPECT_FALSE(lines.starting_bonus.empty());
        EXPECT_FALSE(lines.ability.empty());
        EXPECT_NE(lines.starting_bonus, lines.ability);
    }
    // The winter overlay words the save differently for index 8.
    EXPECT_EQ(Config::clans[Config::clan_iceborn].name, "T_CLAN_ICEBORN");
}

TEST(ConfigClans, unlocks_are_wins_for_six_clans_and_purchases_for_five) {
    struct Unlock {
        std::optional<int> wins;
        bool purchase;
    };
    const Unlock unlocks[] = {{std::nullopt, false},
                              {1, false},
                              {1, false},
                              {2, false},
                              {2, false},
                              {2, false},
                              {std::nullopt, true},
                              {std::nullopt, true},
                              {std::nullopt, true},
                              {std::nullopt, true},
                              {std::nullopt, true}};
    ASSERT_EQ(Config::clans.size(), std::size(unlocks));
    for (std::size_t i = 0; i < std::size(unlocks); ++i) {
        const Clan& c = Config::clans[i];
        SCOPED_TRACE(c.name);
        if (!unlocks[i].wins && !unlocks[i].purchase) {
            // The Bears are open to a new profile.
            EXPECT_TRUE(!c.requirements || c.requirements->empty());
            EXPECT_FALSE(c.renown_price.has_value());
            continue;
        }
        ASSERT_TRUE(c.requirements.has_value());
        EXPECT_EQ(c.requirements->settlement_wins, unlocks[i].wins);
        if (unlocks[i].purchase) {
            // The purchase names the clan itself: that name is what the renown screen appends.
            EXPECT_EQ(c.requirements->clan_purchase, c.name);
            EXPECT_EQ(c.renown_price, 250);
        } else {
            EXPECT_FALSE(c.requirements->clan_purchase.has_value());
            EXPECT_FALSE(c.renown_price.has_value());
        }
        // Only the two keys the clan screen explains may lock a clan.
        Requirements rest = *c.requirements;
        rest.settlement_wins.reset();
        rest.clan_purchase.reset();
        EXPECT_TRUE(rest.empty());
    }
}

TEST(ConfigClans, lock_line_gives_the_first_reason_that_applies) {
    struct Case {
        int clan;
        bool settled;
        std::string_view key;
        std::optional<int> number;
    };
    const Case cases[] = {
        {0, false, "", std::nullopt},
        {0, true, "T_UI_CLAN_SETTLED", std::nullopt},
        {1, false, "T_UI_UNLOCKED_SETTLEMENT", 1},
        {3, false, "T_UI_UNLOCKED_SETTLEMENT", 2},
        {3, true, "T_UI_CLAN_SETTLED", std::nullopt},
        {6, false, "T_UI_CLAN_REQ_PURCHASE", std::nullopt},
        {10, true, "T_UI_CLAN_SETTLED", std::nullopt},
    };
    for (const Case& c : cases) {
        Config::ClanLockLine line = Config::clan_lock_line(Config::clans[c.clan], c.settled);
        EXPECT_EQ(line.key, c.key) << c.clan << " settled " << c.settled;
        EXPECT_EQ(line.number, c.number) << c.clan;
    }
}

TEST(ConfigClans, clan_artifact_is_a_settlement_artifact_with_a_copy_of_the_effects) {
    auto a = Config::clan_artifact(8);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->type, FX_TYPE_SETTLEMENT);
    EXPECT_EQ(a->name, "T_CLAN_ICEBORN");
    EXPECT_EQ(a->icon, "assets/clans/clan_3.png");
    EXPECT_EQ(a->effects, Config::clans[8].effects);
    for (int bad : {-1, 11, 1000}) {
        EXPECT_FALSE(Config::clan_artifact(bad).has_value()) << bad;
        EXPECT_EQ(Config::clans.at(bad), nullptr) << bad;
    }
}

TEST(ConfigClans, difficulty_levels_hold_their_renown_and_rule_values_in_order) {
    struct Row {
        int renown;
        std::vector<std::string> keys;
        std::vector<double> amounts;
    };
    const Row rows[] = {
        {10, {"negative_events"}, {0.25}},
        {15, {"negative_events", "threshold_upgrade", "threshold_win"}, {0.5, 1, 10}},
        {25, {"negative_events", "threshold_upgrade", "threshold_win"}, {0.75, 3, 20}},
        {40, {"negative_events", "threshold_upgrade", "threshold_win"}, {1, 5, 30}},
        {55, {"negative_events", "threshold_upgrade", "threshold_win", "winter_per_year"}, {1, 5, 40, 1}},
    };
    for (int level = 0; level < 5; ++level) {
        const Difficulty& d = Config::difficulty[level];
        SCOPED_TRACE(level);
        EXPECT_EQ(d.renown_per_settlement, rows[level].renown);
        EXPECT_EQ(d.icon, "assets/icons/icon_hagalaz_" + std::to_string(level) + ".png");
        ASSERT_TRUE(only_global_update(d.effects));
        EXPECT_EQ(keys_of(d.effects), rows[level].keys);
        for (std::size_t k = 0; k < rows[level].keys.size(); ++k)
            EXPECT_DOUBLE_EQ(amount(d.effects, rows[level].keys[k]), rows[level].amounts[k]);
    }
}

TEST(ConfigClans, hardest_level_asks_for_ten_twenty_thirty_and_seventy) {
    const EffectRecord& fx = Config::difficulty[4].effects;
    std::vector<double> thresholds;
    for (std::size_t i = 0; i < Config::upgrades.size(); ++i) {
        bool winning = i + 1 == Config::upgrades.size();
        thresholds.push_back(Config::upgrades[i].threshold +
                             amount(fx, winning ? "threshold_win" : "threshold_upgrade"));
    }
    EXPECT_EQ(thresholds, (std::vector<double>{10, 20, 30, 70}));
}

TEST(ConfigClans, difficulty_artifact_is_a_saga_artifact_named_normal_only_at_level_zero) {
    for (int level = 0; level < 5; ++level) {
        auto a = Config::difficulty_artifact(level);
        ASSERT_TRUE(a.has_value()) << level;
        EXPECT_EQ(a->type, FX_TYPE_SAGA);
        EXPECT_EQ(a->name, level == 0 ? "T_UI_DIFFICULTY_NORMAL" : "T_UI_HAGALAZ") << level;
        EXPECT_EQ(a->icon, Config::difficulty[level].icon) << level;
        EXPECT_EQ(a->effects, Config::difficulty[level].effects);
    }
    EXPECT_FALSE(Config::difficulty_artifact(5).has_value());
    EXPECT_FALSE(Config::difficulty_artifact(-1).has_value());
}

TEST(ConfigClans, mastery_lines_give_yield_then_land_then_a_second_building) {
    const char* producers[] = {"fisherman", "woodcutter", "peat_farm", "pasture", "hunter"};
    const char* names[] = {"T_MASTERY_FISHERMAN", "T_MASTERY_WOODCUTTER", "T_MASTERY_PEAT_FARM",
                           "T_MASTERY_PASTURE", "T_MASTERY_HUNTER"};
    for (int line = 0; line < 5; ++line) {
        const Mastery& m = Config::masteries[line];
        const std::string p = producers[line];
        SCOPED_TRACE(p);
        EXPECT_EQ(m.name, names[line]);
        EXPECT_EQ(m.icon, "assets/icons/icon_" + p + ".png");
        // The fisherman's second tier counts quality sea; the others widen vacant terrain.
        const std::string tier2 = p == "fisherman" ? "fisherman_bonus_quality" : p + "_bonus_terrain";
        const std::string expected[] = {p, tier2, p + "_bonus_building"};
        for (int t = 0; t < 3; ++t) {
            ASSERT_TRUE(only_global_update(m.tiers[t].effects));
            EXPECT_EQ(keys_of(m.tiers[t].effects), std::vector<std::string>{expected[t]});
            EXPECT_DOUBLE_EQ(amount(m.tiers[t].effects, expected[t]), 1);
        }
    }
}

TEST(ConfigClans, perks_keep_their_order_prices_and_one_value_per_rank) {
    struct Row {
        const char* name;
        int ranks;
        int price;
        const char* key;
        double per_rank;
    };
    const Row rows[] = {
        {"T_FAVOR_BALDER", 5, 50, "currency_at_start", 1},
        {"T_FAVOR_MIMIR", 5, 75, "currency_cap", 1},
        {"T_FAVOR_IDUNN", 5, 75, "quality_roll_chance", 0.01},
        {"T_FAVOR_FRIGG", 5, 50, "construction_time", -0.02},
        {"T_FAVOR_HERMOD", 5, 50, "exploration_time", -0.02},
        {"T_FAVOR_ULLR", 1, 300, "vegvisir", 1},
        {"T_FAVOR_BRAGI", 1, 400, "gothi", 1},
        {"T_FAVOR_NJORD", 1, 400, "fisherman", 1},
        {"T_FAVOR_VALE", 1, 400, "pasture", 1},
        {"T_FAVOR_VIDAR", 1, 400, "woodcutter", 1},
        {"T_FAVOR_BORN", 1, 400, "peat_farm", 1},
        {"T_FAVOR_SKADI", 1, 400, "hunter", 1},
    };
    ASSERT_EQ(Config::perks.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Perk& p = Config::perks[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.name, rows[i].name);
        EXPECT_EQ(p.ranks, rows[i].ranks);
        EXPECT_EQ(p.price_per_rank, rows[i].price);
        ASSERT_TRUE(only_global_update(p.effects));
        EXPECT_EQ(keys_of(p.effects), std::vector<std::string>{rows[i].key});
        EXPECT_DOUBLE_EQ(amount(p.effects, rows[i].key), rows[i].per_rank);
    }
    // Every icon follows the favour's name except Skadi's, whose art carries another name.
    EXPECT_EQ(Config::perks[0].icon, "assets/icons_renown/icon_renown_balder.png");
    EXPECT_EQ(Config::perks[10].icon, "assets/icons_renown/icon_renown_born.png");
    EXPECT_EQ(Config::perks[11].icon, "assets/icons_renown/icon_renown_tyr.png");
}

TEST(ConfigClans, perk_effects_scale_with_the_rank) {
    const Perk& idunn = Config::perks[2];
    const Perk& frigg = Config::perks[3];
    EXPECT_NEAR(amount(Config::perk_effects(idunn, 5), "quality_roll_chance"), 0.05, 1e-12);
    EXPECT_NEAR(amount(Config::perk_effects(frigg, 5), "construction_time"), -0.10, 1e-12);
    EXPECT_DOUBLE_EQ(amount(Config::perk_effects(frigg, 0), "construction_time"), 0);
    // Scaling makes a new record: the table keeps its per-rank amount.
    EXPECT_DOUBLE_EQ(amount(frigg.effects, "construction_time"), -0.02);
}

TEST(ConfigClans, every_effect_and_artifact_survives_the_save_notation) {
    using testing_support::survives_notation;
    for (const auto& c : Config::clans) EXPECT_TRUE(survives_notation(c.effects)) << c.name;
    for (const auto& d : Config::difficulty) EXPECT_TRUE(survives_notation(d.effects)) << d.icon;
    for (const auto& m : Config::masteries)
        for (const auto& t : m.tiers) EXPECT_TRUE(survives_notation(t.effects)) << m.name;
    for (const auto& p : Config::perks) EXPECT_TRUE(survives_notation(p.effects)) << p.name;
    // The artifacts the tables turn into are stored in saves as they are.
    for (int i = 0; i < Config::clan_count; ++i) {
        Artifact a = *Config::clan_artifact(i);
        auto back = notation::from_text<Artifact>(notation::to_text(a));
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(*back, a);
    }
    auto back = notation::from_text<std::vector<Clan>>(notation::to_text(Config::clans.all()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, Config::clans.all());
}
