#pragma once
// The goals a settlement can have. Indexed by quest kind (QUEST_UPGRADE ...), which saves store.
#include <optional>
#include <string>
#include <vector>

#include "core/config/enums.h"
#include "core/config/table.h"

namespace hx {

struct Quest {
    std::string name;
    std::string narrative;
    std::string desc;  // format text: {amount}, {building}, {heart}, {home}
    std::string illustration;
    int amount = 0;                       // progress that completes the quest
    std::vector<int> regions;             // regions in which the gauntlet may set it
    std::optional<std::string> building;  // harvest quests: the producer whose harvests count

    friend bool operator==(const Quest&, const Quest&) = default;
    template <class V>
    void fields(V&& v) {
        v("name", name);
        v("narrative", narrative);
        v("desc", desc);
        v("illustration", illustration);
        v("amount", amount);
        v("regions", regions);
        v("building", building);
    }
};

namespace Config {

const std::vector<Quest>& quest_table();
// quests[kind], QUEST_COUNT rows; quests.at(kind) is nullptr for an unknown kind.
inline constexpr TableView<Quest, &quest_table> quests{};
bool quest_allows_region(const Quest& quest, int region);
// The picture the build renders for a quest's illustration. The table names them as .webp; every
// picture we ship is rendered from SVG to PNG, so the name resolves to the PNG of the same stem.
std::string illustration_picture(const Quest& quest);

}  // namespace Config
}  // namespace hx
