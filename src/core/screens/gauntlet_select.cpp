/*
 * Sets up and starts a run of the weekly gauntlet. The constructor first settles which run belongs
 * to the current week, then derives the missions from the week string and marks those the run has
 * won by comparing quests. The selection picks a mission, and start passes its quest, region and
 * clan to StartGauntletCommand. Missions are not stored by this code: the same week string has to
 * give the same draws each time, or the won marks would land on the wrong missions.
 */
#include "core/screens/gauntlet_select.h"

#include <algorithm>
#include <vector>

#include "core/commands/mode_commands.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/quests.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/rng.h"
#include "core/util.h"

namespace hx {

namespace {

// Mission 1 is one of the single-building quests; the others come from the open-ended ones.
const std::vector<int> first_quests{QUEST_FISHERMAN, QUEST_HUNTER, QUEST_PASTURE, QUEST_PEAT_FARM,
                                    QUEST_WOODCUTTER};
// Draws pick by position, so reordering, adding or removing entries in either list changes the
// missions a week string gives.
const std::vector<int> later_quests{QUEST_ALL_PRODUCTION, QUEST_EXCESS, QUEST_GOTHI,  QUEST_HOUSES,
                                    QUEST_PRODUCTION,     QUEST_SEA,    QUEST_UNIQUES};

// Takes the list by value and filters the copy, so the shared quest lists stay whole for the next
// call.
std::vector<int> without(std::vector<int> list, const std::vector<int>& taken) {
    std::erase_if(list, [&](int v) { return std::find(taken.begin(), taken.end(), v) != taken.end(); });
    return list;
}

// One raw draw modulo the list's size; an empty list draws nothing and gives the fallback.
int draw_from(Rng& rng, const std::vector<int>& list, int fallback) {
    // Returning before rng.next() leaves the generator where it was, so an empty list also shifts
    // which raw number each later draw receives.
    if (list.empty()) return fallback;
    // A raw draw of 17 on the five first quests gives 17 % 5 = 2, which is QUEST_PASTURE.
    return list[rng.next() % list.size()];
}

}  // namespace

// The order quest, region, clan within a mission matters, since all three share one generator and
// the region candidates come from the quest just drawn.
GauntletMissions gauntlet_missions(std::string_view week_string) {
    Rng rng(stable_hash(week_string));
    GauntletMissions m{};
    std::vector<int> quests, regions, clans;
    const std::vector<int> all_clans = Util::array_keys(Config::clans.size());
    for (int i = 0; i < GAUNTLET_MISSIONS; ++i) {
        GauntletMission& mission = m[static_cast<std::size_t>(i)];
        mission.quest = draw_from(rng, without(i == 0 ? first_quests : later_quests, quests), QUEST_UPGRADE);
        const Quest* quest = Config::quests.at(mission.quest);
        // Regions are limited to those the quest allows, minus those of earlier missions. If none
        // remain, the region is 0, even if an earlier mission has it.
        mission.region = draw_from(rng, without(quest ? quest->regions : std::vector<int>{}, regions), 0);
        mission.clan = draw_from(rng, without(all_clans, clans), 0);
        quests.push_back(mission.quest);
        regions.push_back(mission.region);
        clans.push_back(mission.clan);
    }
    return m;
}

GauntletSelect::GauntletSelect(Data& data, Logic& logic, const Clock& clock)
    : data_(data), logic_(logic), clock_(clock) {
    const std::string week = Util::get_week_string(clock);
    // Dropped before the test below, so that a run from another week is not taken up as this
    // week's.
    if (data_.saved_gauntlet && data_.saved_gauntlet->time_string != week)
        data_.delete_run(GAME_TYPE_GAUNTLET);
    if (!data_.saved_gauntlet) {
        // A run made earlier on this screen and not started yet is taken up again, not replaced.
        if (!data_.saga || data_.saga->type != GAME_TYPE_GAUNTLET || data_.saga->time_string != week) {
            data_.create_saga(GAME_TYPE_GAUNTLET);
            data_.saga->time_string = week;
        }
        // The week and the attempts change together: attempts kept under a new week string would
        // count against that week's limit.
        if (data_.profile.gauntlet.week != week) {
            data_.profile.gauntlet.week = week;
            data_.profile.gauntlet.attempts.clear();
            data_.save_profile();
        }
    } else if (data_.saga != data_.saved_gauntlet) {
        // The main menu loads a saved run before it comes here; anyone else gets the same.
        data_.load(GAME_TYPE_GAUNTLET);
    }

    missions_ = gauntlet_missions(week);
    if (data_.saga) {
        // Failed settlements are skipped, so their mission stays open and their turns do not
        // count. Wins at turns 40 and 55 give won_ 2 and moons_ 95.
        for (const SettlementSummary& g : data_.saga->games) {
            if (g.result != GAME_WON) continue;
            ++won_;
            moons_ += g.turn;
            for (GauntletMission& m : missions_)
                if (m.quest == g.quest) m.done = true;
        }
    }
    // The first mission is selected even if it is already won; start_enabled is then false until
    // another one is selected.
    select(0);
}

bool GauntletSelect::select(int mission) {
    if (mission < 0 || mission >= GAUNTLET_MISSIONS) return false;
    selected_ = mission;
    return true;
}

void GauntletSelect::previous() {
    selected_ = Util::cycle_index(selected_, -1, GAUNTLET_MISSIONS);
}

void GauntletSelect::next() {
    selected_ = Util::cycle_index(selected_, 1, GAUNTLET_MISSIONS);
}

const EffectRecord& GauntletSelect::modifiers() const {
    return Config::gauntlet().effects;
}

bool GauntletSelect::start() {
    if (!start_enabled() || !data_.saga) return false;
    const GauntletMission& m = missions_[static_cast<std::size_t>(selected_)];
    ModeScope scope{data_, logic_, clock_};
    StartGauntletCommand mission{m.quest, m.region, m.clan};
    // A set result means the command refuses. enabled_ is still true at this point, so the player
    // can choose another mission or go back.
    if (mission.check(scope)) return false;
    enabled_ = false;
    mission.apply(scope);
    return true;
}

bool GauntletSelect::back() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("gauntlet", PAGE_BACK);
    return true;
}

}  // namespace hx
