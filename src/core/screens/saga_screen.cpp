/*
 * Reads the loaded saga once, in the constructor, into region views, perished clans and a queue of
 * progress beats, and closes a saga that is over there too. Afterwards progress_step plays the
 * queue from the front, and the three buttons share enabled_, so the first accepted press changes
 * the screen and later ones return false.
 */
#include "core/screens/saga_screen.h"

#include "core/config/terrain.h"
#include "core/data.h"
#include "core/logic/logic.h"

namespace hx {

SagaScreen::SagaScreen(Data& data, Logic& logic)
    : data_(data), logic_(logic), tally_(tally_saga(data.saga.get())) {
    regions_.assign(Config::regions.size(), SagaRegionView{});
    if (!data_.saga) return;
    // Running totals, stored with each won game's beat. Games of 12 moons won, 5 lost and 20 won
    // give the beats (1, 12), none and (2, 37): a lost game's moons show up with the next win.
    int settled = 0, moons = 0, idx = 0;
    for (const SettlementSummary& g : data_.saga->games) {
        moons += g.turn;
        std::string sound = "clan_" + std::to_string(idx);
        if (g.result == GAME_WON) {
            if (g.region >= 0 && static_cast<std::size_t>(g.region) < regions_.size()) {
                SagaRegionView& r = regions_[static_cast<std::size_t>(g.region)];
                r.highlighted = true;
                r.clan = g.clan;
                r.landmark = g.landmark;
                r.time = winters_and_moons(g.turn);
            }
            ++settled;
            progress_.push_back({"region_" + std::to_string(g.region), sound, settled, moons});
        } else if (perished_.size() < static_cast<std::size_t>(SAGA_FAILURES_TO_LOSE)) {
            // The slot is the size before the push, so the first failure is perished_0.
            int slot = static_cast<int>(perished_.size());
            perished_.push_back(g.clan);
            progress_.push_back({"perished_" + std::to_string(slot), sound, std::nullopt, std::nullopt});
        }
        ++idx;
    }
    over_ = tally_.over();
    // The awards, the monthly score and the deletion of the finished run happen here, once.
    if (over_) logic_.modes().end_saga();
}

std::string_view SagaScreen::title() const {
    return won() ? "T_UI_SAGA_COMPLETED" : "";
}

bool SagaScreen::progress_step() {
    if (progress_.empty()) return false;
    SagaProgressEntry e = std::move(progress_.front());
    progress_.pop_front();
    logic_.sfx->play(e.sound);
    // A perished beat carries no figures: it only plays its sound and the score line stays as it
    // was.
    if (e.settled && e.moons) score_ = {false, *e.settled, winters_and_moons(*e.moons)};
    return true;
}

bool SagaScreen::on_continue() {
    if (!enabled_ || over_) return false;
    enabled_ = false;
    logic_.change_screen("fx", PAGE_NEXT);
    return true;
}

bool SagaScreen::on_end() {
    if (!enabled_ || !over_) return false;
    enabled_ = false;
    logic_.change_screen("monthly", PAGE_NEXT);
    return true;
}

bool SagaScreen::on_back() {
    if (!enabled_ || over_) return false;
    enabled_ = false;
    // The saved file stays: the saga can be continued from the main menu.
    data_.unload();
    logic_.change_screen("menu", PAGE_BACK);
    return true;
}

}  // namespace hx
