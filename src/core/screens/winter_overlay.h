#pragma once
// The winter overlay without its drawing: it opens on the toll, lets the player roll it, spend a
// vegvisir on a toll the heart on hand cannot pay, and continue, which pays the toll and starts the new
// year or loses the settlement. One model serves every winter of the run: each "winter" request starts
// it afresh. Headless, the entry animation ends as soon as the overlay opens.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/signal.h"

namespace hx {

class Data;
class Logic;
class Router;

class WinterOverlay {
  public:
    using Json = nlohmann::ordered_json;

    enum class Step {
        CLOSED,
        OPENING,  // the entry animation runs; the roll button is shown but disabled
        ROLLING,  // the figure counts through the range until the player rolls
        SAVING,   // rolled, unpaid, and a vegvisir is left: only the save button is offered
        DONE,     // rolled (and saved, if it had to be): only the continue button is offered
    };

    // The sound that repeats while the figure rolls.
    static constexpr std::string_view roll_sound = "winter_roll";

    WinterOverlay(Logic& logic, Data& data, Router& router);
    WinterOverlay(const WinterOverlay&) = delete;
    WinterOverlay& operator=(const WinterOverlay&) = delete;

    Step step() const { return step_; }
    // The winter overlay is the topmost one and has not gone yet.
    bool is_open() const;

    // --- What it shows ---
    int heart() const;
    // The toll figure: counting through the range before the roll, the rolled toll after it.
    int toll_figure() const { return figure_; }
    // The number of the year that is ending (the {number} of "T_UI_YEAR_N").
    int year() const;
    // The keys of the save's description, joined by ": " when there are two (the Iceborn's wording).
    std::vector<std::string> save_description() const;
    // After the roll: the toll is paid (the result figure) or the settlement dies (the death icon).
    bool toll_paid() const;
    int result_figure() const;
    // The wharf's line of interest, shown only for a positive interest.
    bool gains_visible() const;
    double gains() const;
    // The save section's "T_UI_WINTER_SAVE_LEFT" amount.
    int vegvisirs_left() const;

    bool roll_visible() const { return step_ == Step::OPENING || step_ == Step::ROLLING; }
    bool roll_enabled() const { return step_ == Step::ROLLING; }
    bool save_visible() const { return step_ == Step::SAVING; }
    bool continue_visible() const { return step_ == Step::DONE; }

    // --- What the player and the scene do ---
    // The entry animation has ended: the roll button works, the drum roll starts and the roll tutorial
    // may point at the figure.
    void entry_finished();
    // A window shows the overlay and says when its entry has ended; headless there is none to wait for.
    bool waits_for_entry = false;
    // One step of the figure's timer: up by one, from the top of the range back to its bottom.
    void timer_step();
    // Each is false (and changes nothing) when the button is not offered.
    bool roll();
    bool save();
    bool continue_();

  private:
    void on_opened(const std::string& key);
    void show_toll();

    Logic& logic_;
    Data& data_;
    Router& router_;
    Step step_ = Step::CLOSED;
    int figure_ = 0;
    Connection opened_;
    Connection screen_;
};

}  // namespace hx
