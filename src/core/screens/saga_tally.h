#pragma once
// What the saga screens read from a run's finished settlements: which regions and clans are settled
// (won in this saga; lost and abandoned games settle nothing), how many were won and failed, and the
// moons played in all.
#include <vector>

#include "core/config/constants.h"
#include "core/model/records.h"

namespace hx {

struct SagaTally {
    int won = 0;
    int failed = 0;     // lost or abandoned
    int moons = 0;      // every game's turn, won or not
    int landmarks = 0;  // regions whose landmark was found
    std::vector<bool> settled_regions;
    std::vector<bool> settled_clans;

    bool region_settled(int region) const;
    bool clan_settled(int clan) const;
    // Six regions settled or three settlements failed.
    bool over() const;
};

inline constexpr int SAGA_REGIONS_TO_WIN = Config::saga_regions_to_win;
inline constexpr int SAGA_FAILURES_TO_LOSE = Config::saga_failures_to_lose;

// An empty tally for no saga.
SagaTally tally_saga(const SagaRecord* saga);

// A number of moons as whole winters and the moons left over.
struct WintersMoons {
    int winters = 0;
    int moons = 0;
    friend bool operator==(const WintersMoons&, const WintersMoons&) = default;
};
WintersMoons winters_and_moons(int moons);

}  // namespace hx
