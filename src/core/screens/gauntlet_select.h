#pragma once
// The gauntlet set-up screen: the week's three missions (the same for every player in one week), the
// run it belongs to (a saved run of an earlier week is dropped, a new one is made for this week),
// which missions the run has already won, the progress line, and start.
#include <array>
#include <string>
#include <string_view>

#include "core/config/constants.h"

namespace hx {

class Clock;
class Data;
class Logic;
struct EffectRecord;

struct GauntletMission {
    int quest = 0;
    int region = 0;
    int clan = 0;
    bool done = false;
    friend bool operator==(const GauntletMission&, const GauntletMission&) = default;
};

inline constexpr int GAUNTLET_MISSIONS = Config::gauntlet_missions;
using GauntletMissions = std::array<GauntletMission, GAUNTLET_MISSIONS>;

// Mission by mission, three raw draws each (quest, region, clan) of a generator seeded with the week
// string's stable hash, from candidate lists that lose what earlier missions drew.
GauntletMissions gauntlet_missions(std::string_view week_string);

class GauntletSelect {
  public:
    // Runs the screen's set-up steps: the run of this week is loaded or created, the profile's week
    // is brought up to date, the missions are drawn and marked, mission 1 is selected.
    GauntletSelect(Data& data, Logic& logic, const Clock& clock);

    const GauntletMissions& missions() const { return missions_; }
    int selected() const { return selected_; }
    bool select(int mission);
    void previous();
    void next();

    // {amount} = "%d/3" of the won missions, {moons} = their summed moons.
    int won() const { return won_; }
    int moons() const { return moons_; }
    // The fixed modifiers shown for the run.
    const EffectRecord& modifiers() const;

    bool start_enabled() const { return enabled_ && !missions_[static_cast<std::size_t>(selected_)].done; }
    // Starts the selected mission's settlement; refused for a mission already won.
    bool start();
    bool back();

  private:
    Data& data_;
    Logic& logic_;
    const Clock& clock_;
    GauntletMissions missions_{};
    int selected_ = 0;
    int won_ = 0;
    int moons_ = 0;
    bool enabled_ = true;
};

}  // namespace hx
