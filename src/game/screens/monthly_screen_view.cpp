/*
 * Puts the monthly leaderboard into two hosts. The page asks its model which buttons to show and
 * whether it may leave, while the overlay has no such model and fills its board from a column it
 * owns.
 */
#include "game/screens/monthly_screen_view.h"

#include "core/session.h"
#include "game/router.h"
#include "game/ui/palette.h"

namespace hx::game {

MonthlyScreenView::MonthlyScreenView(ScreenRouter& router) : SagaFlowPage(router, "monthly", "T_UI_MONTHLY") {
    model_ = std::make_unique<MonthlyScreen>(session_.logic);
    board_ = body()->make_child<LeaderboardView>(model_->board(), own_board_name(session_.data.profile.name),
                                                 nullptr);
    main_button()->set_name("continue");
    main_button()->set_text_key("T_UI_CONTINUE");
    main_button()->set_visible(model_->continue_shown());
    back_button()->set_visible(model_->back_shown());
}

engine::Control* MonthlyScreenView::first_focus() const {
    // Follows the same condition as the continue button's visibility, so focus does not land on it
    // while it is hidden.
    return model_->continue_shown() ? static_cast<engine::Control*>(main_button()) : back_button();
}

void MonthlyScreenView::on_main() {
    // Navigation is switched off only once the model agrees to leave; after a refusal the page
    // stays usable.
    if (model_->leave()) disable_navigation();
}

void MonthlyScreenView::on_back() {
    if (model_->leave()) disable_navigation();
}

MonthlyOverlay::MonthlyOverlay(ScreenRouter& router, Json params)
    : UiOverlay(router, "monthly", std::move(params), "T_UI_MONTHLY", {860, 860}, true, false) {
    Session& s = router.session();
    // The column must exist before the board, which is built from it.
    column_ = std::make_unique<LeaderboardColumn>(s.logic.backend, Board::MONTHLY, false);
    board_ = body()->make_child<LeaderboardView>(*column_, own_board_name(s.data.profile.name), nullptr);
    board_->status()->set_color(palette::brown);
}

}  // namespace hx::game
