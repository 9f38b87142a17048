#pragma once
// The saga screen: the settled regions with their clans and landmarks, the perished clans, the
// progress sequence that counts the score up region by region, and the end of a saga that is over
// (six regions settled or three settlements failed), which it closes through Logic once, when built.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/screens/saga_tally.h"

namespace hx {

class Data;
class Logic;

struct SagaRegionView {
    bool highlighted = false;          // settled in this saga
    std::optional<int> clan;           // the clan that settled it
    bool landmark = false;             // its landmark icon (found by that settlement)
    std::optional<WintersMoons> time;  // the settling game's moons
    friend bool operator==(const SagaRegionView&, const SagaRegionView&) = default;
};

// One beat of the progress sequence: a sound, and for a settled game the score line's new figures.
struct SagaProgressEntry {
    std::string animation;  // "region_%d" or "perished_%d"
    std::string sound;      // "clan_%d" with the game's position
    std::optional<int> settled;
    std::optional<int> moons;
    friend bool operator==(const SagaProgressEntry&, const SagaProgressEntry&) = default;
};

// The score line: a single space until the first beat, then "T_UI_SAGA_PROGRESS" with these.
struct SagaScoreLine {
    bool blank = true;
    int settled = 0;  // {what} = "%d/6"
    WintersMoons time;
    friend bool operator==(const SagaScoreLine&, const SagaScoreLine&) = default;
};

class SagaScreen {
  public:
    // Builds the map from the loaded saga and ends the saga when it is over.
    SagaScreen(Data& data, Logic& logic);

    const std::vector<SagaRegionView>& regions() const { return regions_; }
    const std::vector<int>& perished() const { return perished_; }  // clans, slot order
    const std::deque<SagaProgressEntry>& progress() const { return progress_; }
    const SagaScoreLine& score_line() const { return score_; }
    const SagaTally& tally() const { return tally_; }

    bool over() const { return over_; }
    bool won() const { return tally_.won >= SAGA_REGIONS_TO_WIN; }
    // "T_UI_SAGA_COMPLETED" once six regions are settled; empty: the usual title.
    std::string_view title() const;

    // An animation reached its beat: the first entry plays its sound and updates the score line.
    // False when nothing is queued.
    bool progress_step();

    // Continue (to the artifacts screen) and back exist while the saga goes on; end once it is over.
    bool continue_shown() const { return !over_; }
    bool end_shown() const { return over_; }
    bool on_continue();
    bool on_end();
    bool on_back();
    // False once a button was pressed: the screen takes no second press.
    bool buttons_enabled() const { return enabled_; }

  private:
    Data& data_;
    Logic& logic_;
    SagaTally tally_;
    std::vector<SagaRegionView> regions_;
    std::vector<int> perished_;
    std::deque<SagaProgressEntry> progress_;
    SagaScoreLine score_;
    bool over_ = false;
    bool enabled_ = true;
};

}  // namespace hx
