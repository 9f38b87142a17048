#pragma once
// The homestead overlay's buttons as commands on its model: a mastery chosen, the completion panel's
// end (the settlement is won) and the back button.
#include "core/commands/command.h"

namespace hx {

class HomeOverlay;

// Spends one mastery point on the next tier of mastery `index`, from either page.
struct ChooseMasteryCommand {
    int index = 0;
    Check check(const HomeOverlay& home) const;
    void apply(HomeOverlay& home) const;
    nlohmann::ordered_json recorded() const;
};

// The completion panel's end button: the fourth upgrade of an upgrade quest is taken in.
struct HomeEndCommand {
    Check check(const HomeOverlay& home) const;
    void apply(HomeOverlay& home) const;
    nlohmann::ordered_json recorded() const;
};

struct HomeCloseCommand {
    Check check(const HomeOverlay& home) const;
    void apply(HomeOverlay& home) const;
    nlohmann::ordered_json recorded() const;
};

}  // namespace hx
