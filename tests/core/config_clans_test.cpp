#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config_effect_walk.h"
#include "core/config/buildings.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/rule_values.h"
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

// Each level is harder than the one below and pays more: it changes every rule value the level below
// changes, by as much or more, and pays more renown a won settlement. (What a level pays and asks is
// checked where it acts: the renown awards in modes_test, the thresholds below.)
TEST(ConfigClans, each_difficulty_level_asks_at_least_what_the_one_below_asks_and_pays_more) {
    ASSERT_EQ(Config::difficulty.size(), static_cast<std::size_t>(Config::difficulty_count));
    for (std::size_t level = 0; level < Config::difficulty.size(); ++level) {
        const Difficulty& d = Config::difficulty[level];
        SCOPED_TRACE(level);
        ASSERT_TRUE(only_global_update(d.effects));
        EXPECT_GT(d.renown_per_settlement, 0);
        for (const auto& [key, value] : *d.effects.globals()) {
            EXPECT_TRUE(Config::rule_value_of(key).has_value()) << key;
            EXPECT_GT(value, 0) << key << ": a level only ever makes the game harder";
        }
        if (level == 0) continue;
        const Difficulty& below = Config::difficulty[level - 1];
        EXPECT_GT(d.renown_per_settlement, below.renown_per_settlement);
        for (const auto& [key, value] : *below.effects.globals())
            EXPECT_GE(amount(d.effects, key), value) << key;
    }
    // Level 0 is the normal game apart from its share of bad luck; the top level adds a winter.
    EXPECT_EQ(keys_of(Config::difficulty[0].effects).size(), 1u);
    EXPECT_GT(keys_of(Config::difficulty.all().back().effects).size(),
              keys_of(Config::difficulty[Config::difficulty.size() - 2].effects).size());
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

// A mastery line belongs to one producer: its first tier raises the producer's yield, its second
// widens the land the producer counts (the fisherman's counts quality sea instead), its third is the
// producer's second building. Each tier is one rule value, raised by one.
TEST(ConfigClans, mastery_lines_each_serve_their_own_producer_tier_by_tier) {
    std::set<std::string> producers, names;
    for (const Mastery& m : Config::masteries) {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(m.tiers.size(), 3u);
        for (const auto& t : m.tiers) {
            ASSERT_TRUE(only_global_update(t.effects));
            ASSERT_EQ(keys_of(t.effects).size(), 1u);
            EXPECT_TRUE(Config::rule_value_of(keys_of(t.effects)[0]).has_value()) << keys_of(t.effects)[0];
            EXPECT_DOUBLE_EQ(amount(t.effects, keys_of(t.effects)[0]), 1);
        }
        const std::string producer = keys_of(m.tiers[0].effects)[0];
        const Config::BuildingRecord* b = Config::building_of(producer);
        ASSERT_NE(b, nullptr) << producer;
        EXPECT_TRUE(b->yield.has_value()) << producer << " produces nothing";
        EXPECT_TRUE(producers.insert(producer).second) << producer << " has two lines";
        EXPECT_TRUE(names.insert(m.name).second);
        EXPECT_EQ(m.name.rfind("T_MASTERY_", 0), 0u);
        EXPECT_EQ(m.icon, "assets/icons/icon_" + producer + ".png");
        const std::string tier2 = keys_of(m.tiers[1].effects)[0];
        EXPECT_TRUE(tier2 == producer + "_bonus_terrain" || tier2 == producer + "_bonus_quality") << tier2;
        EXPECT_EQ(keys_of(m.tiers[2].effects)[0], producer + "_bonus_building");
    }
    // Every producer that counts vacant land has a line.
    for (const auto& b : Config::buildings)
        if (b.yield && !b.yield_vacant.empty())
            EXPECT_TRUE(producers.count(std::string(b.key))) << b.key << " has no mastery line";
}

// Favours are priced per rank and each moves one rule value of its own; the screen lists those bought
// rank by rank before the boons bought once. (That every favour can be bought to its last rank and
// reaches a settlement is played in renown_screen_test and modes_test.)
TEST(ConfigClans, favours_each_move_one_rule_value_of_their_own_and_come_rank_by_rank_first) {
    ASSERT_EQ(Config::perks.size(), static_cast<std::size_t>(Config::perk_count));
    std::set<std::string> names, icons, keys;
    for (std::size_t i = 0; i < Config::perks.size(); ++i) {
        const Perk& p = Config::perks[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.name.rfind("T_FAVOR_", 0), 0u);
        EXPECT_TRUE(names.insert(p.name).second);
        EXPECT_EQ(p.icon.rfind("assets/icons_renown/icon_renown_", 0), 0u) << p.icon;
        EXPECT_TRUE(icons.insert(p.icon).second) << "two favours share " << p.icon;
        EXPECT_GE(p.ranks, 1);
        EXPECT_GT(p.price_per_rank, 0);
        ASSERT_TRUE(only_global_update(p.effects));
        ASSERT_EQ(keys_of(p.effects).size(), 1u);
        const std::string key = keys_of(p.effects)[0];
        EXPECT_TRUE(Config::rule_value_of(key).has_value()) << key;
        EXPECT_TRUE(keys.insert(key).second) << "two favours move " << key;
        EXPECT_NE(amount(p.effects, key), 0) << key;
        if (i > 0) EXPECT_LE(p.ranks, Config::perks[i - 1].ranks);
    }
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
