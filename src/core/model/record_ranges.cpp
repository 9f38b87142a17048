/*
 * Checks a record from its leaves up: local overloads each test one kind of nested record, and the
 * two public ones at the end call them. The first value out of range ends the check with false,
 * and nothing is altered. Indices are measured against the size of the table they point into, so
 * the accepted range follows the content.
 */
#include "core/model/record_ranges.h"

#include <algorithm>

#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/terrain.h"

namespace hx {

namespace {

bool within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
// An index into a table, or -1 for none where a record allows it.
template <class Table>
bool index_or_none(int v, const Table& table) {
    // The size becomes an int before the subtraction, so an empty table accepts just -1; with four
    // rows, -1 to 3 pass.
    return within(v, -1, static_cast<int>(table.size()) - 1);
}

bool in_range(const StatusEntry& s) {
    return within(s.type, STATUS_EXPLORING, STATUS_UPGRADING);
}

bool in_range(const TileRecord& t) {
    return within(t.terrain, TERRAIN_HOMESTEAD, TERRAIN_BOG) &&
           within(t.quality, QUALITY_NORMAL, QUALITY_HIGH) &&
           within(t.state, STATE_UNEXPLORED, STATE_UNIQUE) &&
           within(t.unique, UNIQUE_EVENT, static_cast<int>(Config::curiosities.size()) - 1) &&
           t.status.size() <= 1 && (t.status.empty() || in_range(t.status.front()));
}

bool in_range(const SettlementSummary& s) {
    return within(s.result, GAME_ABANDONED, GAME_WON) && within(s.quest, 0, QUEST_COUNT - 1) &&
           index_or_none(s.region, Config::regions) && index_or_none(s.clan, Config::clans);
}

bool in_range(const GameRecord& g) {
    if (!index_or_none(g.region, Config::regions) || !index_or_none(g.clan, Config::clans) ||
        !within(g.quest, 0, QUEST_COUNT - 1) || !within(g.season, SUMMER, WINTER))
        return false;
    if (g.masteries.size() > static_cast<std::size_t>(Config::mastery_count)) return false;
    for (std::size_t i = 0; i < g.masteries.size(); ++i) {
        // Entry i is a tier index of mastery i, so each has its own limit: with three tiers, -1 to
        // 2 pass. A list shorter than the table passes too.
        const Mastery* m = Config::masteries.at(static_cast<int>(i));
        if (m == nullptr || !within(g.masteries[i], -1, static_cast<int>(m->tiers.size()) - 1)) return false;
    }
    for (int u : g.uniques)
        if (!within(u, UNIQUE_EVENT, static_cast<int>(Config::curiosities.size()) - 1)) return false;
    for (const auto& [cube, tile] : g.world)
        if (!in_range(tile)) return false;
    return true;
}

}  // namespace

bool in_range(const SagaRecord& saga) {
    if (saga.type && !within(*saga.type, GAME_TYPE_SAGA, GAME_TYPE_GAUNTLET)) return false;
    if (!within(saga.hagalaz, 0, static_cast<int>(Config::difficulty.size()) - 1)) return false;
    if (!std::all_of(saga.games.begin(), saga.games.end(),
                     [](const SettlementSummary& s) { return in_range(s); }))
        return false;
    return !saga.game || in_range(*saga.game);
}

bool in_range(const ProfileRecord& p) {
    if (!within(p.tutorial, 0, TUTORIAL_STEP_COUNT)) return false;
    if (p.perks.size() > Config::perks.size()) return false;
    // The length test above keeps Config::perks[i] within the table. A rank may equal the perk's
    // full count, so three ranks allow 0 to 3.
    for (std::size_t i = 0; i < p.perks.size(); ++i)
        if (!within(p.perks[i], 0, Config::perks[i].ranks)) return false;
    return within(p.saga.hagalaz, -1, static_cast<int>(Config::difficulty.size()) - 1);
}

}  // namespace hx
