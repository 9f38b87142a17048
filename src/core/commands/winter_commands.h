#pragma once
// The winter overlay's buttons as commands on its model: roll the toll, spend a vegvisir on a toll the
// heart on hand cannot pay, and continue into the new year (or lose the settlement).
#include "core/commands/command.h"

namespace hx {

class WinterOverlay;

struct WinterRollCommand {
    Check check(const WinterOverlay& winter) const;
    void apply(WinterOverlay& winter) const;
    nlohmann::ordered_json recorded() const;
};

struct WinterSaveCommand {
    Check check(const WinterOverlay& winter) const;
    void apply(WinterOverlay& winter) const;
    nlohmann::ordered_json recorded() const;
};

// Pays the toll and starts the new year, or loses the settlement when the toll was not paid.
struct WinterContinueCommand {
    Check check(const WinterOverlay& winter) const;
    void apply(WinterOverlay& winter) const;
    nlohmann::ordered_json recorded() const;
};

}  // namespace hx
