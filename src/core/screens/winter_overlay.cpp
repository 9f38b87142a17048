/*
 * Runs the winter toll as a sequence held in step_: opening, rolling, then saving or done, then
 * closed. Each action checks the step it belongs to and returns without effect in another one. The
 * toll, its range and the interest are read from the game record each time, so a save that changes
 * the record shows at once in the figures.
 */
#include "core/screens/winter_overlay.h"

#include <cmath>

#include "core/config/clans.h"
#include "core/config/enums.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/run/run_tap.h"
#include "core/screens/router.h"

namespace hx {

namespace {

constexpr const char* overlay_key = "winter";

// Drops the fraction, so 2.9 becomes 2. Casting an infinity or NaN to int is undefined, so those
// become 0.
int whole(double value) {
    return std::isfinite(value) ? static_cast<int>(value) : 0;
}

}  // namespace

WinterOverlay::WinterOverlay(Logic& logic, Data& data, Router& router)
    : logic_(logic), data_(data), router_(router) {
    opened_ = logic_.overlay_opened.connect_immediate([this](const std::string& key, const Json&) { on_opened(key); });
    // The overlays go with the screen.
    screen_ = logic_.screen_changed.connect_immediate([this](const std::string&, int) {
        // The looping sound has to be stopped here as well, or it would play on after a screen
        // change in the middle of a roll.
        if (step_ == Step::ROLLING) logic_.sfx->set_looping(roll_sound, false);
        step_ = Step::CLOSED;
    });
}

void WinterOverlay::on_opened(const std::string& key) {
    if (key != overlay_key || data_.game() == nullptr) return;
    step_ = Step::OPENING;
    figure_ = whole(data_.game()->winter.min);
    // Headless there is no entry animation to wait for.
    if (!waits_for_entry) entry_finished();
}

bool WinterOverlay::is_open() const {
    const Router::Overlay* top = router_.top();
    return step_ != Step::CLOSED && top != nullptr && top->key == overlay_key && data_.game() != nullptr;
}

int WinterOverlay::heart() const {
    const GameRecord* game = data_.game();
    return game ? game->currency : 0;
}

int WinterOverlay::year() const {
    const GameRecord* game = data_.game();
    return game ? game->turn / 12 : 0;
}

std::vector<std::string> WinterOverlay::save_description() const {
    const GameRecord* game = data_.game();
    if (game != nullptr && game->clan == Config::clan_iceborn)
        return {std::string(Config::label_clan_ability), "T_UI_WINTER_SAVE_ICEBORN"};
    return {"T_UI_WINTER_SAVE_DESC"};
}

bool WinterOverlay::toll_paid() const {
    const GameRecord* game = data_.game();
    // A toll equal to the currency counts as paid.
    return game != nullptr && game->currency >= game->winter.lost;
}

int WinterOverlay::result_figure() const {
    const GameRecord* game = data_.game();
    // Negative while the toll is unpaid: 8 against a toll of 11 gives -3.
    return game ? game->currency - whole(game->winter.lost) : 0;
}

bool WinterOverlay::gains_visible() const {
    return step_ != Step::OPENING && step_ != Step::ROLLING && gains() > 0;
}

double WinterOverlay::gains() const {
    const GameRecord* game = data_.game();
    return game ? game->winter.interest : 0;
}

int WinterOverlay::vegvisirs_left() const {
    return whole(data_.get_global(RULE_VEGVISIR).value_or(0));
}

void WinterOverlay::entry_finished() {
    if (step_ != Step::OPENING) return;
    const nlohmann::ordered_json op{{"op", "winter_entered"}};
    run_tap::Request request(&op);
    step_ = Step::ROLLING;
    // The drum roll goes on until the player rolls.
    logic_.sfx->set_looping(roll_sound, true);
    if (data_.profile.tutorial == TUTORIAL_WINTER_ROLL)
        logic_.open_overlay("tutorial", Json::array({"winter_toll"}));
}

void WinterOverlay::timer_step() {
    const GameRecord* game = data_.game();
    if (step_ != Step::ROLLING || game == nullptr) return;
    int low = whole(game->winter.min), high = whole(game->winter.max);
    // Counts up and wraps: with a range of 3 to 5 the figure runs 3, 4, 5, 3.
    figure_ = figure_ >= high ? low : figure_ + 1;
}

void WinterOverlay::show_toll() {
    const GameRecord* game = data_.game();
    if (game == nullptr) return;
    figure_ = whole(game->winter.lost);
    logic_.sfx->play(toll_paid() ? "winter_won" : "winter_lost");
}

// Draws no number itself: it stops the roll and shows the toll already in the game record. With 8
// against 11 the next step is saving if a vegvisir is left; otherwise it is done, and continue_
// takes the loss path.
bool WinterOverlay::roll() {
    if (!is_open() || step_ != Step::ROLLING) return false;
    logic_.sfx->set_looping(roll_sound, false);
    logic_.music->fade_to_noise();
    show_toll();
    // No one continues past an unpaid toll while a vegvisir is left.
    step_ = !toll_paid() && vegvisirs_left() > 0 ? Step::SAVING : Step::DONE;
    return true;
}

bool WinterOverlay::save() {
    GameRecord* game = data_.game();
    if (!is_open() || step_ != Step::SAVING || game == nullptr) return false;
    bool to_zero = data_.get_global(RULE_VEGVISIR_TO_ZERO).value_or(0) > 0;
    // Both choices leave the toll paid. With 8 against 11 it becomes 8, which leaves 0, or under
    // the to-zero rule 0, which leaves all 8.
    game->winter.lost = to_zero ? 0 : game->currency;
    // A direct write: spending a vegvisir is no effect and signals nothing.
    set_rule(game->globals, RULE_VEGVISIR, data_.get_global(RULE_VEGVISIR).value_or(0) - 1);
    game->stats.rerolls_used += 1;
    logic_.winter().calculate_interest();
    // Shown a second time because the toll has changed: the figure and the sound now follow the
    // new outcome.
    show_toll();
    step_ = Step::DONE;
    return true;
}

bool WinterOverlay::continue_() {
    if (!is_open() || step_ != Step::DONE) return false;
    // Closed before the outcome is handled: a second call is refused, and close_top still finds
    // this overlay on top, whatever the handling may open.
    step_ = Step::CLOSED;
    router_.close_top();
    if (toll_paid())
        logic_.winter().handle_winter();
    else
        logic_.winter()._handle_winter_loss();
    return true;
}

}  // namespace hx
