/*
 * Defines the quests, each with its texts, picture, target amount and the regions it may be played
 * in, and answers two questions about a quest: whether a region suits it and which PNG stands in
 * for its picture. The table is built on the first call of quest_table and shared by reference
 * from then on. Positions follow the QUEST_ values, so a quest is found by using its enumerator as
 * the index.
 */
#include "core/config/quests.h"

#include <algorithm>

namespace hx::Config {

namespace {

std::vector<Quest> make_quests() {
    // The glacier region (2) suits only the upgrade quest.
    const std::vector<int> all_regions{0, 1, 2, 3, 4, 5};
    // Region 1, for example, suits nine quests: the upgrade quest, the seven that use this list
    // and its own harvest quest. Region 2 suits one.
    const std::vector<int> no_glacier{0, 1, 3, 4, 5};
    // All slots exist before any is filled, so the order of the assignments below does not matter,
    // only the index does. A new enumerator before QUEST_COUNT adds a slot by itself, but it stays
    // a default Quest with empty texts until a row is assigned here.
    std::vector<Quest> q(QUEST_COUNT);
    // The amount equals upgrade_victory and the number of steps in the upgrades table, but it is
    // written out here, so changing those does not change this quest.
    q[QUEST_UPGRADE] = Quest{.name = "T_QUEST_UPGRADE_NAME",
                             .narrative = "T_QUEST_UPGRADE_NARRATIVE",
                             .desc = "T_QUEST_UPGRADE_OBJECTIVE",
                             .illustration = "assets/gauntlet/illustration_upgrade.webp",
                             .amount = 4,
                             .regions = all_regions};
    q[QUEST_HOUSES] = Quest{.name = "T_QUEST_HOUSES_NAME",
                            .narrative = "T_QUEST_HOUSES_NARRATIVE",
                            .desc = "T_QUEST_HOUSES_OBJECTIVE",
                            .illustration = "assets/gauntlet/illustration_houses.webp",
                            .amount = 10,
                            .regions = no_glacier};
    // The 15 in the picture's name is part of a fixed path and is not built from the amount;
    // changing the target leaves the picture as it is.
    q[QUEST_PRODUCTION] = Quest{.name = "T_QUEST_PRODUCTION_NAME",
                                .narrative = "T_QUEST_PRODUCTION_NARRATIVE",
                                .desc = "T_QUEST_PRODUCTION_OBJECTIVE",
                                .illustration = "assets/gauntlet/illustration_production_15.webp",
                                .amount = 15,
                                .regions = no_glacier};
    q[QUEST_UNIQUES] = Quest{.name = "T_QUEST_UNIQUES_NAME",
                             .narrative = "T_QUEST_UNIQUES_NARRATIVE",
                             .desc = "T_QUEST_UNIQUES_OBJECTIVE",
                             .illustration = "assets/gauntlet/illustration_uniques.webp",
                             .amount = 10,
                             .regions = no_glacier};
    q[QUEST_ALL_PRODUCTION] = Quest{.name = "T_QUEST_ALL_PRODUCTION_NAME",
                                    .narrative = "T_QUEST_ALL_PRODUCTION_NARRATIVE",
                                    .desc = "T_QUEST_ALL_PRODUCTION_OBJECTIVE",
                                    .illustration = "assets/gauntlet/illustration_all_production.webp",
                                    .amount = 5,
                                    .regions = no_glacier};
    q[QUEST_GOTHI] = Quest{.name = "T_QUEST_GOTHI_NAME",
                           .narrative = "T_QUEST_GOTHI_NARRATIVE",
                           .desc = "T_QUEST_GOTHI_OBJECTIVE",
                           .illustration = "assets/gauntlet/illustration_gothi.webp",
                           .amount = 10,
                           .regions = no_glacier};
    // The picture is named after trade and not after the quest, so a path cannot be derived from
    // the quest's key.
    q[QUEST_EXCESS] = Quest{.name = "T_QUEST_EXCESS_NAME",
                            .narrative = "T_QUEST_EXCESS_NARRATIVE",
                            .desc = "T_QUEST_EXCESS_OBJECTIVE",
                            .illustration = "assets/gauntlet/illustration_trade.webp",
                            .amount = 150,
                            .regions = no_glacier};
    q[QUEST_SEA] = Quest{.name = "T_QUEST_SEA_NAME",
                         .narrative = "T_QUEST_SEA_NARRATIVE",
                         .desc = "T_QUEST_SEA_OBJECTIVE",
                         .illustration = "assets/gauntlet/illustration_sea.webp",
                         .amount = 10,
                         .regions = no_glacier};
    // Each harvest quest belongs to the one region whose main terrain suits its producer.
    q[QUEST_FISHERMAN] = Quest{.name = "T_QUEST_FISHERMAN_NAME",
                               .narrative = "T_QUEST_FISHERMAN_NARRATIVE",
                               .desc = "T_QUEST_BUILDING_OBJECTIVE",
                               .illustration = "assets/gauntlet/illustration_production_fisherman.webp",
                               .amount = 150,
                               .regions = {4},
                               .building = "fisherman"};
    // The five harvest quests share one objective text and one amount, 150, and differ in
    // `building`, which names the producer. Their regions are 4, 1, 5, 0 and 3, so every region
    // but the glacier has exactly one of them.
    q[QUEST_WOODCUTTER] = Quest{.name = "T_QUEST_WOODCUTTER_NAME",
                                .narrative = "T_QUEST_WOODCUTTER_NARRATIVE",
                                .desc = "T_QUEST_BUILDING_OBJECTIVE",
                                .illustration = "assets/gauntlet/illustration_production_woodcutter.webp",
                                .amount = 150,
                                .regions = {1},
                                .building = "woodcutter"};
    q[QUEST_HUNTER] = Quest{.name = "T_QUEST_HUNTER_NAME",
                            .narrative = "T_QUEST_HUNTER_NARRATIVE",
                            .desc = "T_QUEST_BUILDING_OBJECTIVE",
                            .illustration = "assets/gauntlet/illustration_production_hunter.webp",
                            .amount = 150,
                            .regions = {5},
                            .building = "hunter"};
    q[QUEST_PEAT_FARM] = Quest{.name = "T_QUEST_PEAT_FARM_NAME",
                               .narrative = "T_QUEST_PEAT_FARM_NARRATIVE",
                               .desc = "T_QUEST_BUILDING_OBJECTIVE",
                               .illustration = "assets/gauntlet/illustration_production_peat_farm.webp",
                               .amount = 150,
                               .regions = {0},
                               .building = "peat_farm"};
    q[QUEST_PASTURE] = Quest{.name = "T_QUEST_PASTURE_NAME",
                             .narrative = "T_QUEST_PASTURE_NARRATIVE",
                             .desc = "T_QUEST_BUILDING_OBJECTIVE",
                             .illustration = "assets/gauntlet/illustration_production_pasture.webp",
                             .amount = 150,
                             .regions = {3},
                             .building = "pasture"};
    return q;
}

}  // namespace

const std::vector<Quest>& quest_table() {
    static const std::vector<Quest> table = make_quests();
    return table;
}

// A plain search of the quest's list. A region outside the table's range, such as -1 or 6, is in
// no list and gives false without a separate check.
bool quest_allows_region(const Quest& quest, int region) {
    return std::find(quest.regions.begin(), quest.regions.end(), region) != quest.regions.end();
}

// Swaps only the ending and works on a copy, so the shared table keeps its .webp path. For the sea
// quest the path has 37 characters; the last 5 are replaced from position 32, giving
// "assets/gauntlet/illustration_sea.png". A name with another ending, an empty one or one that is
// nothing but ".webp" comes back unchanged.
std::string illustration_picture(const Quest& quest) {
    std::string name = quest.illustration;
    constexpr std::string_view webp = ".webp";
    if (name.size() > webp.size() && name.ends_with(webp))
        name.replace(name.size() - webp.size(), webp.size(), ".png");
    return name;
}

}  // namespace hx::Config
