/*
 * Sums up a saga's finished games in one pass. The flag lists are sized from the config tables,
 * and each index from a saved game is checked against them before it is used.
 */
#include "core/screens/saga_tally.h"

#include "core/config/clans.h"
#include "core/config/terrain.h"

namespace hx {

namespace {
// An index below zero or past the end reads as not settled.
bool flag_at(const std::vector<bool>& flags, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)];
}
}  // namespace

bool SagaTally::region_settled(int region) const {
    return flag_at(settled_regions, region);
}

bool SagaTally::clan_settled(int clan) const {
    return flag_at(settled_clans, clan);
}

bool SagaTally::over() const {
    return Config::saga_over(won, failed);
}

// Without a saga the flag lists still have their full size, all false.
SagaTally tally_saga(const SagaRecord* saga) {
    SagaTally t;
    t.settled_regions.assign(Config::regions.size(), false);
    t.settled_clans.assign(Config::clans.size(), false);
    if (saga == nullptr) return t;
    // A region settled again after a failure may find its landmark twice: regions count, not finds.
    std::vector<bool> landmark_regions(Config::regions.size(), false);
    for (const SettlementSummary& g : saga->games) {
        t.moons += g.turn;
        // Landmarks are counted before the result is looked at, so a failed game's find counts
        // too, once for each region.
        if (g.landmark && g.region >= 0 && static_cast<std::size_t>(g.region) < landmark_regions.size() &&
            !landmark_regions[static_cast<std::size_t>(g.region)]) {
            landmark_regions[static_cast<std::size_t>(g.region)] = true;
            ++t.landmarks;
        }
        if (g.result != GAME_WON) {
            ++t.failed;
            continue;
        }
        ++t.won;
        // A damaged index settles nothing rather than reading past the tables.
        if (g.region >= 0 && static_cast<std::size_t>(g.region) < t.settled_regions.size())
            t.settled_regions[static_cast<std::size_t>(g.region)] = true;
        if (g.clan >= 0 && static_cast<std::size_t>(g.clan) < t.settled_clans.size())
            t.settled_clans[static_cast<std::size_t>(g.clan)] = true;
    }
    return t;
}

WintersMoons winters_and_moons(int moons) {
    // A negative count would leave a negative remainder, so it becomes zero. 27 moons are 2
    // winters and 3 moons.
    if (moons < 0) moons = 0;
    return {moons / 12, moons % 12};
}

}  // namespace hx
