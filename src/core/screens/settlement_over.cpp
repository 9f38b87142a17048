/*
 * Keeps the state of the overlay that ends a settlement. Opening it takes the result from the
 * request and the figures from the loaded game and saga, then mutes the music. The overlay is left
 * either by accept, which ends the game, or by a change of screen, and both paths unmute the
 * music.
 */
#include "core/screens/settlement_over.h"

#include "core/data.h"
#include "core/run/run_tap.h"
#include "core/screens/router.h"
#include "core/text/numbers.h"

namespace hx {

namespace {

constexpr const char* overlay_key = "settlement_over";
// The sixth won region: five wins were in the run before this one.
constexpr int wins_before_last_region = 5;
constexpr double saga_fanfare_delay = 0.5;

}  // namespace

SettlementOverOverlay::SettlementOverOverlay(Logic& logic, Data& data, Router& router)
    : logic_(logic), data_(data), router_(router) {
    opened_ = logic_.overlay_opened.connect_immediate(
        [this](const std::string& key, const Json& params) { on_opened(key, params); });
    screen_ = logic_.screen_changed.connect_immediate([this](const std::string&, int) {
        // Without this check every change of screen would unmute the music, even when this overlay
        // had not muted it.
        if (!open_) return;
        open_ = false;
        logic_.music->set_muted(false);
    });
}

void SettlementOverOverlay::on_opened(const std::string& key, const Json& params) {
    if (key != overlay_key || !data_.saga || data_.game() == nullptr) return;
    open_ = true;
    result_ = GAME_LOST;
    // A missing or non-integer parameter leaves the result at lost.
    if (params.is_array() && !params.empty() && params[0].is_number_integer()) result_ = params[0].get<int>();
    score_ = data_.game()->turn;
    renown_ = won() ? ModeSystem::settlement_renown(*data_.saga) : ModeSystem::RenownAward{};
    int wins = 0;
    for (const auto& g : data_.saga->games) wins += g.result == GAME_WON ? 1 : 0;
    // The wins counted are the earlier ones: five of them and this win complete the saga, four do
    // not.
    saga_completed_ = won() && wins == wins_before_last_region;

    logic_.music->set_muted(true);
    logic_.sfx->play(won() ? "settlement_successful" : "settlement_failed");
    if (saga_completed_)
        logic_.clock().scheduler().after(saga_fanfare_delay, [this] {
            // The overlay may have been accepted or left within the half second; the fanfare is
            // then dropped.
            if (open_) logic_.sfx->play("saga_successful");
        });
}

bool SettlementOverOverlay::is_open() const {
    const Router::Overlay* top = router_.top();
    // While another overlay lies on top, open_ stays true but accept is refused.
    return open_ && top != nullptr && top->key == overlay_key;
}

std::string SettlementOverOverlay::title_key() const {
    return won() ? "T_QUEST_COMPLETED" : "T_QUEST_FAILED";
}

std::string SettlementOverOverlay::multiplier_text() const {
    return decimal_text(renown_.multiplier, 1);
}

bool SettlementOverOverlay::accept() {
    if (!is_open()) return false;
    const nlohmann::ordered_json op{{"op", "end_settlement"}};
    run_tap::Request request(&op);
    // It takes no more input: the settlement ends once.
    open_ = false;
    logic_.music->set_muted(false);
    // Comes after open_ is cleared, so the screen handler finds nothing left to do when the game's
    // end changes the screen.
    logic_.modes().end_game(result_);
    return true;
}

}  // namespace hx
