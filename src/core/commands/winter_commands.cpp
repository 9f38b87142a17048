/*
 * Judges each winter button by the overlay's current step, then by whether the overlay is open,
 * and passes an accepted press to the matching overlay call. The checks change nothing, so the
 * step moves on only through the applies or the overlay itself. The recorded forms carry just an
 * operation name, as these commands have no arguments.
 */
#include "core/commands/winter_commands.h"

#include "core/screens/winter_overlay.h"

namespace hx {

namespace {

using Step = WinterOverlay::Step;
using Why = Refusal::Why;

// Asked after the button's own judgement, so a button under a tutorial is judged as it stands.
Check open_gate(const WinterOverlay& winter) {
    if (!winter.is_open()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

}  // namespace

Check WinterRollCommand::check(const WinterOverlay& winter) const {
    if (winter.step() == Step::CLOSED) return refusal(Why::NOT_SHOWN);
    if (winter.step() == Step::OPENING) return refusal(Why::NOT_YET);
    // SAVING and DONE end here, as the roll is behind them.
    if (winter.step() != Step::ROLLING) return refusal(Why::DONE_ALREADY);
    return open_gate(winter);
}

void WinterRollCommand::apply(WinterOverlay& winter) const {
    winter.roll();
}

Check WinterSaveCommand::check(const WinterOverlay& winter) const {
    if (winter.step() == Step::CLOSED) return refusal(Why::NOT_SHOWN);
    // OPENING, ROLLING and DONE are all refused with the same reason.
    if (winter.step() != Step::SAVING) return refusal(Why::NOT_OFFERED);
    return open_gate(winter);
}

void WinterSaveCommand::apply(WinterOverlay& winter) const {
    winter.save();
}

Check WinterContinueCommand::check(const WinterOverlay& winter) const {
    // There is no default case: a step added to the enum without a case here would drop through to
    // the open gate and could be accepted.
    switch (winter.step()) {
        case Step::CLOSED:
            return refusal(Why::NOT_SHOWN);
        case Step::OPENING:
        case Step::ROLLING:
            return refusal(Why::NOT_YET);
        case Step::SAVING:
            return refusal(Why::UNPAID);
        case Step::DONE:
            break;
    }
    return open_gate(winter);
}

void WinterContinueCommand::apply(WinterOverlay& winter) const {
    winter.continue_();
}

nlohmann::ordered_json WinterRollCommand::recorded() const {
    return {{"op", "winter_roll"}};
}

nlohmann::ordered_json WinterSaveCommand::recorded() const {
    return {{"op", "winter_save"}};
}

nlohmann::ordered_json WinterContinueCommand::recorded() const {
    return {{"op", "winter_continue"}};
}

}  // namespace hx
