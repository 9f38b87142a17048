/*
 * Shows the day's draw beside its leaderboard and follows the clock while the page is open. The
 * constructor builds the widgets with whatever they need to exist, and show_day() fills in the
 * draw and the player's result. process() calls show_day() again when the model reports a new day,
 * and otherwise only keeps the countdown current. The two-column layout defined here also serves
 * the gauntlet pages.
 */
#include "game/screens/daily_screen_view.h"

#include "core/config/challenges.h"
#include "core/session.h"
#include "game/router.h"
#include "game/screens/watch_view.h"
#include "game/ui/palette.h"

namespace hx::game {

// The row takes all the spare height of the body, while each column shrinks to its content and is
// centred, so a short column stands level with the middle of a tall one.
ChallengeColumns add_challenge_columns(engine::Control* body) {
    auto* row = body->make_child<engine::HBoxContainer>();
    row->set_alignment(engine::BoxAlign::CENTER);
    row->set_separation(56);
    row->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    ChallengeColumns c;
    c.left = row->make_child<engine::VBoxContainer>();
    c.left->set_separation(16);
    c.left->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    c.right = row->make_child<engine::VBoxContainer>();
    c.right->set_separation(10);
    c.right->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    return c;
}

DailyScreenView::DailyScreenView(ScreenRouter& router) : SagaFlowPage(router, "daily", "T_UI_DAILY_TRIAL") {
    model_ = std::make_unique<DailyScreen>(session_.data, session_.logic, session_.clock());
    ChallengeColumns cols = add_challenge_columns(body());

    region_ = cols.left->make_child<RegionButton>(model_->draw().region);
    clan_ = cols.left->make_child<ClanButton>();
    trial_ = cols.left->make_child<EffectsButton>(std::string(Config::daily_artifact_name),
                                                  std::string(Config::daily_artifact_icon), nullptr);
    trial_->set_name("trial");
    // Remembers the text on the label so that process() can tell when it has gone stale.
    shown_time_left_ = model_->time_left();
    time_left_ = cols.left->make_child<TrLabel>("T_UI_DAILY_RESET", TextArgs{{"time", shown_time_left_}});
    time_left_->set_name("time_left");
    time_left_->set_font_size(28);
    time_left_->set_color(palette::paper);
    result_ = cols.left->make_child<TrLabel>();
    result_->set_name("result");
    result_->set_font_size(30);
    result_->set_bold(true);
    result_->set_color(palette::primary);
    show_day();

    board_ =
        cols.right->make_child<LeaderboardView>(model_->board(), own_board_name(session_.data.profile.name),
                                                [this] { return model_->board().refresh(); });
    board_->refreshed = [this] { main_button()->grab_focus(); };
    board_->offer_watch(
        [this](const LeaderboardRow& row) { watch_row(*this, *board_, session_.logic.backend, Board::DAILY, row); },
        false);

    main_button()->set_name("play");
    main_button()->set_text_key("T_UI_PLAY");
    // Turned on last, when the labels and buttons that process() writes to all exist.
    set_process(true);
}

// Called from the constructor and on each change of day, so it must set every part of the draw,
// including hiding the result line when the new day has none yet.
void DailyScreenView::show_day() {
    const DailyDraw& draw = model_->draw();
    region_->set_region(draw.region);
    clan_->set_clan(draw.clan);
    const Artifact* trial = Config::daily.at(draw.setup);
    // Passes a pointer to the effects held by the catalogue's record, not a copy. A setup missing
    // from the catalogue, or one without effects, passes null, as the constructor did.
    trial_->set_effects(trial != nullptr && trial->effects ? &*trial->effects : nullptr);
    const auto result = model_->result();
    result_->set_visible(result.has_value());
    if (result) result_->set_key("T_UI_DAILY_RESULT", TextArgs{{"score", *result}});
}

void DailyScreenView::process(double delta) {
    SagaFlowPage::process(delta);
    // The model moves to the new day before the countdown is compared, so the time shown belongs
    // to the draw on screen. The label is then rewritten only when its text differs, not on every
    // frame.
    if (model_->follow_clock()) show_day();
    if (model_->time_left() == shown_time_left_) return;
    shown_time_left_ = model_->time_left();
    time_left_->set_key("T_UI_DAILY_RESET", TextArgs{{"time", shown_time_left_}});
}

void DailyScreenView::on_main() {
    if (model_->play()) disable_navigation();
}

void DailyScreenView::on_back() {
    if (model_->back()) disable_navigation();
}

}  // namespace hx::game
