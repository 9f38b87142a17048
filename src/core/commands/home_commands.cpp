/*
 * Judges the homestead overlay's buttons, passes accepted requests on to its model and puts them
 * into words for a replay. The applies test nothing themselves, so a check must come first.
 * Whether the overlay is open is asked last, through open_gate, so a more telling reason wins over
 * NOT_SHOWN.
 */
#include "core/commands/home_commands.h"

#include "core/config/clans.h"
#include "core/screens/home_overlay.h"

namespace hx {

namespace {

using Why = Refusal::Why;

Check open_gate(const HomeOverlay& home) {
    if (!home.is_open()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

}  // namespace

Check ChooseMasteryCommand::check(const HomeOverlay& home) const {
    // Tested first, because rank() below is asked about this index.
    if (index < 0 || index >= Config::mastery_count) return refusal(Why::UNKNOWN_ITEM);
    if (home.points() <= 0) return refusal(Why::NO_POINTS);
    // Ranks count from 0, so with five tiers a mastery at rank 4 would have nothing left to take.
    if (home.rank(index) >= Config::mastery_tier_count - 1) return refusal(Why::LAST_RANK);
    return open_gate(home);
}

void ChooseMasteryCommand::apply(HomeOverlay& home) const {
    home.choose(index);
}

Check HomeEndCommand::check(const HomeOverlay& home) const {
    if (!home.completion_panel()) return refusal(Why::NOT_OFFERED);
    return open_gate(home);
}

void HomeEndCommand::apply(HomeOverlay& home) const {
    home.end();
}

Check HomeCloseCommand::check(const HomeOverlay& home) const {
    return open_gate(home);
}

void HomeCloseCommand::apply(HomeOverlay& home) const {
    home.close();
}

nlohmann::ordered_json ChooseMasteryCommand::recorded() const {
    return {{"op", "choose_mastery"}, {"index", index}};
}

nlohmann::ordered_json HomeEndCommand::recorded() const {
    return {{"op", "home_end"}};
}

nlohmann::ordered_json HomeCloseCommand::recorded() const {
    return {{"op", "home_close"}};
}

}  // namespace hx
