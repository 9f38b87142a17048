#pragma once
// The moons of a year: harvests, the yearly save, the turn of the seasons and the winter toll with its
// interest.
#include "core/logic/rule_system.h"

namespace hx {

class WinterSystem final : public RuleSystem {
  public:
    using RuleSystem::RuleSystem;

    void end_turn();
    void _update_winter_loss(bool recompute_base);
    void calculate_interest();
    void handle_winter();
    // A toll the heart on hand cannot pay, with no vegvisir left: the settlement-over overlay with
    // GAME_LOST, the clock unpaused under the time-only pause (called by the winter overlay).
    void _handle_winter_loss();

  private:
    void _update_season();
};

}  // namespace hx
