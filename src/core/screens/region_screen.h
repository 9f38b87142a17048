#pragma once
// The region screen: settled regions are closed (lost ones stay open), the first selection, cycling
// that skips settled regions, and continue, which starts the settlement. While the tutorial is at its
// region or landmark step the screen asks for that step, once now and again after every overlay.
#include <memory>
#include <optional>

#include "core/screens/saga_tally.h"
#include "core/signal.h"

namespace hx {

class Data;
class Logic;

class RegionScreen {
  public:
    // Makes the first selection, which writes the current game's region.
    RegionScreen(Data& data, Logic& logic);

    bool settled(int region) const { return tally_.region_settled(region); }
    // Settled regions and indices outside the table cannot be chosen.
    bool selectable(int region) const;

    // None only when every region is settled.
    std::optional<int> selected() const { return selected_; }
    bool select(int region);
    void previous();
    void next();

    // Continue starts the settlement through Logic; refused with nothing selected.
    bool start();
    bool back();
    bool buttons_enabled() const { return enabled_; }

    // The game connects this when the screen is built; the driver plays without the tutorial.
    void connect_tutorial();

  private:
    void step(int direction);
    void show_tutorial_step();

    Data& data_;
    Logic& logic_;
    SagaTally tally_;
    std::optional<int> selected_;
    bool enabled_ = true;
    Connection tutorial_connection_;
};

}  // namespace hx
