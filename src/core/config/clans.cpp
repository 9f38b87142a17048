/*
 * Holds the content tables for clans, difficulties, masteries and perks, and turns their rows into
 * what a running game applies or displays. The make_ functions write the rows, with global_fx
 * wrapping their rule changes, and the _table functions build each list once and hand out a const
 * reference. The functions at the end start from a row: two copy a clan or difficulty into an
 * artifact, one scales a perk by its rank, and one picks the lock text for a clan. The tables are
 * never modified after they are built, so results that differ from a row are made on a copy.
 */
#include "core/config/clans.h"

namespace hx::Config {

namespace {

// Packs the changes into a record whose single entry is FX_UPDATE_GLOBAL. The argument is taken by
// value and moved on, so the brace lists in the tables are not copied a second time here.
EffectRecord global_fx(GlobalChanges changes) {
    return fx::record({{FX_UPDATE_GLOBAL, fx::globals(std::move(changes))}});
}

// clan_artifact finds a clan by its position, so inserting or reordering rows changes which clan
// an index means. The first clan has no requirements, the next five ask for one or two settlement
// wins, and the last five are bought. For a bought clan, clan_purchase repeats the clan's own name
// key, so renaming such a clan means changing both strings.
std::vector<Clan> make_clans() {
    return {
        Clan{.name = "T_CLAN_BEARS",
             .nick = "T_CLAN_BEARS_NICK",
             .desc = "T_CLAN_BEARS_DESC",
             .banner = "neutral",
             .icon = "assets/clans/clan_neutral.png",
             .effects = global_fx({{"currency_at_start", 5}, {"homestead", 1}})},
        Clan{.name = "T_CLAN_BULLS",
             .nick = "T_CLAN_BULLS_NICK",
             .desc = "T_CLAN_BULLS_DESC",
             .banner = "11",
             .icon = "assets/clans/clan_11.png",
             .requirements = Requirements{.settlement_wins = 1},
             .effects = global_fx({{"currency_cap", 10}, {"house_on_quality_cap_bonus", 1}})},
        Clan{.name = "T_CLAN_EXPLORERS",
             .nick = "T_CLAN_EXPLORERS_NICK",
             .desc = "T_CLAN_EXPLORERS_DESC",
             .banner = "9",
             .icon = "assets/clans/clan_9.png",
             .requirements = Requirements{.settlement_wins = 1},
             .effects = global_fx({{"starts_with_explored_tiles", 1}, {"exploration_time", -0.2}})},
        Clan{.name = "T_CLAN_GARDENERS",
             .nick = "T_CLAN_GARDENERS_NICK",
             .desc = "T_CLAN_GARDENERS_DESC",
             .banner = "7",
             .icon = "assets/clans/clan_7.png",
             .requirements = Requirements{.settlement_wins = 2},
             .effects = global_fx({{"first_n_quality", 3}, {"quality_roll_chance", 0.1}})},
        Clan{.name = "T_CLAN_CARTOGRAPHERS",
             .nick = "T_CLAN_CARTOGRAPHERS_NICK",
             .desc = "T_CLAN_CARTOGRAPHERS_DESC",
             .banner = "5",
             .icon = "assets/clans/clan_5.png",
             .requirements = Requirements{.settlement_wins = 2},
             .effects = global_fx({{"landmark_closer", 1}, {"unique_exploration_free", 1}})},
        Clan{.name = "T_CLAN_CRAFTSMEN",
             .nick = "T_CLAN_CRAFTSMEN_NICK",
             .desc = "T_CLAN_CRAFTSMEN_DESC",
             .banner = "8",
             .icon = "assets/clans/clan_8.png",
             .requirements = Requirements{.settlement_wins = 2},
             .effects = global_fx({{"first_n_buildings_instant", 3}, {"construction_cost", -3}})},
        Clan{.name = "T_CLAN_DEVOUT",
             .nick = "T_CLAN_DEVOUT_NICK",
             .desc = "T_CLAN_DEVOUT_DESC",
             .banner = "2",
             .icon = "assets/clans/clan_2.png",
             .requirements = Requirements{.clan_purchase = "T_CLAN_DEVOUT"},
             .renown_price = 250,
             .effects = global_fx({{"gothi_anywhere", 1}, {"sacred_unlimited", 1}})},
        Clan{.name = "T_CLAN_STEWARDS",
             .nick = "T_CLAN_STEWARDS_NICK",
             .desc = "T_CLAN_STEWARDS_DESC",
             .banner = "10",
             .icon = "assets/clans/clan_10.png",
             .requirements = Requirements{.clan_purchase = "T_CLAN_STEWARDS"},
             .renown_price = 250,
             .effects = global_fx({{"first_n_terraform", 3}, {"production_instant", 1}})},
        Clan{.name = "T_CLAN_ICEBORN",
             .nick = "T_CLAN_ICEBORN_NICK",
             .desc = "T_CLAN_ICEBORN_DESC",
             .banner = "3",
             .icon = "assets/clans/clan_3.png",
             .requirements = Requirements{.clan_purchase = "T_CLAN_ICEBORN"},
             .renown_price = 250,
             .effects = global_fx({{"vegvisir", 1}, {"vegvisir_to_zero", 1}})},
        Clan{.name = "T_CLAN_WISE",
             .nick = "T_CLAN_WISE_NICK",
             .desc = "T_CLAN_WISE_DESC",
             .banner = "4",
             .icon = "assets/clans/clan_4.png",
             .requirements = Requirements{.clan_purchase = "T_CLAN_WISE"},
             .renown_price = 250,
             .effects = global_fx({{"mastery_point_at_start", 1}, {"homestead_upgrade_time", -0.5}})},
        Clan{.name = "T_CLAN_CURIOUS",
             .nick = "T_CLAN_CURIOUS_NICK",
             .desc = "T_CLAN_CURIOUS_DESC",
             .banner = "12",
             .icon = "assets/clans/clan_12.png",
             .requirements = Requirements{.clan_purchase = "T_CLAN_CURIOUS"},
             .renown_price = 250,
             .effects = global_fx({{"curiosity_closer", 1}, {"curiosity_capacity", 10}})},
    };
}

// The position is the difficulty level: level 0 pays 10 renown per settlement and level 4 pays 55.
// difficulty_artifact hands out one row by itself, so a row states its full amounts and not the
// increase over the level below. Level 4 therefore repeats negative_events 1 and threshold_upgrade
// 5 from level 3 before adding winter_per_year. Levels 1 to 4 share one name key and differ by
// icon, so the name cannot identify a level.
std::vector<Difficulty> make_difficulty() {
    return {
        Difficulty{.renown_per_settlement = 10,
                   .icon = "assets/icons/icon_hagalaz_0.png",
                   .effects = global_fx({{"negative_events", 0.25}}),
                   .name = "T_UI_DIFFICULTY_NORMAL"},
        Difficulty{
            .renown_per_settlement = 15,
            .icon = "assets/icons/icon_hagalaz_1.png",
            .effects = global_fx({{"negative_events", 0.5}, {"threshold_upgrade", 1}, {"threshold_win", 10}}),
            .name = "T_UI_HAGALAZ"},
        Difficulty{.renown_per_settlement = 25,
                   .icon = "assets/icons/icon_hagalaz_2.png",
                   .effects = global_fx(
                       {{"negative_events", 0.75}, {"threshold_upgrade", 3}, {"threshold_win", 20}}),
                   .name = "T_UI_HAGALAZ"},
        Difficulty{
            .renown_per_settlement = 40,
            .icon = "assets/icons/icon_hagalaz_3.png",
            .effects = global_fx({{"negative_events", 1}, {"threshold_upgrade", 5}, {"threshold_win", 30}}),
            .name = "T_UI_HAGALAZ"},
        Difficulty{.renown_per_settlement = 55,
                   .icon = "assets/icons/icon_hagalaz_4.png",
                   .effects = global_fx({{"negative_events", 1},
                                         {"threshold_upgrade", 5},
                                         {"threshold_win", 40},
                                         {"winter_per_year", 1}}),
                   .name = "T_UI_HAGALAZ"},
    };
}

// Tier 1 adds yield, tier 2 widens what counts as vacant land (quality sea for the fisherman),
// tier 3 allows a second building of the kind.
Mastery mastery_line(std::string name, std::string icon, const std::string& yield_key,
                     const std::string& tier2_key, const std::string& tier3_key) {
    // A tier holds just its own change of 1, not the sum of the tiers before it. For the hunter,
    // the third tier carries hunter_bonus_building and nothing of hunter or hunter_bonus_terrain,
    // so the earlier tiers have to be applied as well for their gains to count.
    return Mastery{.name = std::move(name),
                   .icon = std::move(icon),
                   .tiers = {MasteryTier{.effects = global_fx({{yield_key, 1}})},
                             MasteryTier{.effects = global_fx({{tier2_key, 1}})},
                             MasteryTier{.effects = global_fx({{tier3_key, 1}})}}};
}

// The keys are plain strings that must match the rule values read elsewhere, such as the
// "<key>_bonus_terrain" pattern of the buildings catalogue. A misspelt key still compiles. The
// fisherman is the exception to that pattern, with fisherman_bonus_quality as its second tier.
std::vector<Mastery> make_masteries() {
    return {
        mastery_line("T_MASTERY_FISHERMAN", "assets/icons/icon_fisherman.png", "fisherman",
                     "fisherman_bonus_quality", "fisherman_bonus_building"),
        mastery_line("T_MASTERY_WOODCUTTER", "assets/icons/icon_woodcutter.png", "woodcutter",
                     "woodcutter_bonus_terrain", "woodcutter_bonus_building"),
        mastery_line("T_MASTERY_PEAT_FARM", "assets/icons/icon_peat_farm.png", "peat_farm",
                     "peat_farm_bonus_terrain", "peat_farm_bonus_building"),
        mastery_line("T_MASTERY_PASTURE", "assets/icons/icon_pasture.png", "pasture", "pasture_bonus_terrain",
                     "pasture_bonus_building"),
        mastery_line("T_MASTERY_HUNTER", "assets/icons/icon_hunter.png", "hunter", "hunter_bonus_terrain",
                     "hunter_bonus_building"),
    };
}

// Amounts are for a single rank, and perk_effects multiplies them by the rank held. A
// construction_time of -0.02 thus becomes -0.1 at rank 5, so a new row should give an amount that
// makes sense when scaled linearly.
std::vector<Perk> make_perks() {
    return {
        Perk{.ranks = 5,
             .price_per_rank = 50,
             .name = "T_FAVOR_BALDER",
             .icon = "assets/icons_renown/icon_renown_balder.png",
             .effects = global_fx({{"currency_at_start", 1}})},
        Perk{.ranks = 5,
             .price_per_rank = 75,
             .name = "T_FAVOR_MIMIR",
             .icon = "assets/icons_renown/icon_renown_mimir.png",
             .effects = global_fx({{"currency_cap", 1}})},
        Perk{.ranks = 5,
             .price_per_rank = 75,
             .name = "T_FAVOR_IDUNN",
             .icon = "assets/icons_renown/icon_renown_idunn.png",
             .effects = global_fx({{"quality_roll_chance", 0.01}})},
        Perk{.ranks = 5,
             .price_per_rank = 50,
             .name = "T_FAVOR_FRIGG",
             .icon = "assets/icons_renown/icon_renown_frigg.png",
             .effects = global_fx({{"construction_time", -0.02}})},
        Perk{.ranks = 5,
             .price_per_rank = 50,
             .name = "T_FAVOR_HERMOD",
             .icon = "assets/icons_renown/icon_renown_hermod.png",
             .effects = global_fx({{"exploration_time", -0.02}})},
        Perk{.ranks = 1,
             .price_per_rank = 300,
             .name = "T_FAVOR_ULLR",
             .icon = "assets/icons_renown/icon_renown_ullr.png",
             .effects = global_fx({{"vegvisir", 1}})},
        Perk{.ranks = 1,
             .price_per_rank = 400,
             .name = "T_FAVOR_BRAGI",
             .icon = "assets/icons_renown/icon_renown_bragi.png",
             .effects = global_fx({{"gothi", 1}})},
        Perk{.ranks = 1,
             .price_per_rank = 400,
             .name = "T_FAVOR_NJORD",
             .icon = "assets/icons_renown/icon_renown_njord.png",
             .effects = global_fx({{"fisherman", 1}})},
        Perk{.ranks = 1,
             .price_per_rank = 400,
             .name = "T_FAVOR_VALE",
             .icon = "assets/icons_renown/icon_renown_vale.png",
             .effects = global_fx({{"pasture", 1}})},
        Perk{.ranks = 1,
             .price_per_rank = 400,
             .name = "T_FAVOR_VIDAR",
             .icon = "assets/icons_renown/icon_renown_vidar.png",
             .effects = global_fx({{"woodcutter", 1}})},
        Perk{.ranks = 1,
             .price_per_rank = 400,
             .name = "T_FAVOR_BORN",
             .icon = "assets/icons_renown/icon_renown_born.png",
             .effects = global_fx({{"peat_farm", 1}})},
        // The art for this favour was drawn under another god's name; the file keeps it.
        Perk{.ranks = 1,
             .price_per_rank = 400,
             .name = "T_FAVOR_SKADI",
             .icon = "assets/icons_renown/icon_renown_tyr.png",
             .effects = global_fx({{"hunter", 1}})},
    };
}

}  // namespace

const std::vector<Clan>& clan_table() {
    // Built on the first call and kept until the program ends, so references and pointers to rows
    // stay valid between calls. Building on demand also lets other static initialisers use the
    // table without depending on start-up order. The three tables below work the same way.
    static const std::vector<Clan> table = make_clans();
    return table;
}
const std::vector<Difficulty>& difficulty_table() {
    static const std::vector<Difficulty> table = make_difficulty();
    return table;
}
const std::vector<Mastery>& mastery_table() {
    static const std::vector<Mastery> table = make_masteries();
    return table;
}
const std::vector<Perk>& perk_table() {
    static const std::vector<Perk> table = make_perks();
    return table;
}

// Empty when the lookup finds no clan at this index. Requirements and price play no part, so a
// clan that is still locked also yields its artifact; whether it may be chosen has to be settled
// before the call.
std::optional<Artifact> clan_artifact(int index) {
    const Clan* c = clans.at(index);
    if (!c) return std::nullopt;
    return Artifact{.type = FX_TYPE_SETTLEMENT, .name = c->name, .icon = c->icon, .effects = c->effects};
}

// Works like clan_artifact but marks the result as a saga artifact instead of a settlement one.
// The renown reward is not carried over, so code that pays it out must read the difficulty row
// itself.
std::optional<Artifact> difficulty_artifact(int level) {
    const Difficulty* d = difficulty.at(level);
    if (!d) return std::nullopt;
    return Artifact{.type = FX_TYPE_SAGA, .name = d->name, .icon = d->icon, .effects = d->effects};
}

// Rank 3 of a perk worth 0.01 gives 0.03. Rank 0 keeps the keys with amounts of 0 instead of
// removing them. The rank is used as given, so keeping it within perk.ranks is up to the caller.
EffectRecord perk_effects(const Perk& perk, int rank) {
    // The copy matters because the perk usually lives in the shared table: scaling it in place
    // would compound, with rank 2 applied twice giving four times the amount.
    EffectRecord scaled = perk.effects;
    // Only global changes are scaled; a record without them comes back unchanged, as would effects
    // of another kind.
    if (GlobalChanges* g = scaled.globals())
        for (auto& [key, amount] : *g) amount *= rank;
    return scaled;
}

// Picks a line by fixed priority: settled, then settlement wins, then purchase. It looks at which
// requirement the clan has, not whether the player has met it, so the caller decides if the clan
// is locked at all.
ClanLockLine clan_lock_line(const Clan& clan, bool settled) {
    if (settled) return {.key = "T_UI_CLAN_SETTLED"};
    if (clan.requirements) {
        // Tests that a win count is present, then passes it along for the text; a clan asking for
        // 2 wins gives number 2. Should a clan have both requirements, this one hides the purchase
        // line.
        if (clan.requirements->settlement_wins)
            return {.key = "T_UI_UNLOCKED_SETTLEMENT", .number = *clan.requirements->settlement_wins};
        if (clan.requirements->clan_purchase) return {.key = "T_UI_CLAN_REQ_PURCHASE"};
    }
    // Reached by a clan with no requirements, like the first in the table, or with none of the two
    // kinds handled above; the default line has no text key set here.
    return {};
}

}  // namespace hx::Config
