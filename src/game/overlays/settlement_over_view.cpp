/*
 * Draws the result from a model that the session owns, so the session must outlive this view. The
 * constructor fills the labels, process() steps the renown figure, and accept() is the one way to
 * submit the end, reached from the back button and from the accept action. On a failed settlement
 * renown_seconds_ stays 0, so settled() waits for the entry animation alone.
 */
#include "game/overlays/settlement_over_view.h"

#include <cmath>

#include "core/commands/mode_commands.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "game/router.h"
#include "game/ui/palette.h"

namespace hx::game {

SettlementOverView::SettlementOverView(ScreenRouter& router, Json params)
    : PanelOverlay(router, "settlement_over", std::move(params), {}, {1000, 620}),
      model_(router.session().settlement_over) {
    set_process(true);
    heading()->set_key(model_.title_key());
    back_button()->set_text_key("T_UI_CONTINUE");
    back_button()->set_name("accept");

    add_text(body(), "T_UI_SETTLEMENT_SCORE", 30)->set_align(engine::text::Align::CENTER);
    score_ = add_text(body(), number_text(model_.score()), 80);
    score_->set_name("score");
    score_->set_bold(true);
    score_->set_color(palette::heart);
    score_->set_align(engine::text::Align::CENTER);
    if (model_.won()) {
        renown_seconds_ = RENOWN_SECONDS;
        add_text(body(), "T_UI_RENOWN", 30)->set_align(engine::text::Align::CENTER);
        renown_ = add_text(body(), number_text(model_.renown().base), 64);
        renown_->set_name("renown");
        renown_->set_bold(true);
        renown_->set_color(palette::renown_ink);
        renown_->set_align(engine::text::Align::CENTER);
        TextArgs args;
        args["amount"] = model_.multiplier_text();
        multiplier_ = add_text(body(), "T_SAGA_MULTIPLIER", 30, args);
        multiplier_->set_align(engine::text::Align::CENTER);
        if (model_.saga_completed())
            add_text(body(), "T_UI_SAGA_COMPLETED", 40)->set_align(engine::text::Align::CENTER);
    }
}

void SettlementOverView::opened() {
    PanelOverlay::opened();
    back_button()->grab_focus();
}

void SettlementOverView::process(double delta) {
    // A failed settlement has no renown label, and the count does not start while the entry
    // animation runs.
    if (renown_ == nullptr || animating() || renown_time_ >= renown_seconds_) return;
    renown_time_ = std::min(renown_seconds_, renown_time_ + delta);
    const auto& award = model_.renown();
    const double t = renown_time_ / renown_seconds_;
    // Moves in a straight line from base to award: from 100 to 150, half the time shows 125. The
    // last step writes the award itself.
    const int shown = static_cast<int>(std::lround(award.base + (award.amount - award.base) * t));
    renown_->set_key(number_text(t >= 1 ? award.amount : shown));
}

void SettlementOverView::accept() {
    if (accepted_ || !settled()) return;
    // A true result leaves accepted_ unset, so accepting can be tried again.
    if (submit(model_, EndSettlementCommand{})) return;
    accepted_ = true;
    back_button()->disable(true);
}

void SettlementOverView::gui_input(engine::InputEvent& event) {
    if (event.is_pointer()) event.accept();
}

void SettlementOverView::unhandled_input(engine::InputEvent& event) {
    // Everything is swallowed; a press and its release of accept end the settlement.
    if (event.is_action_pressed("ui_accept")) armed_ = true;
    // The release counts only after a press seen here, so letting go of a key held since before
    // the view appeared ends nothing.
    if (event.is_action_released("ui_accept") && armed_) accept();
    event.accept();
}

}  // namespace hx::game
