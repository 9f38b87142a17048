/*
 * Lets the player turn through the difficulty levels and start with the one shown. The constructor
 * builds the widgets, and refresh() fills them from the model after each change of level. The
 * arrows go through on_cycle() and direct choices through select(), and both end in refresh(). The
 * dots are the exception: they ask the view for their state through a callback, so refresh() only
 * updates an array for them.
 */
#include "game/screens/difficulty_screen_view.h"

#include "core/commands/mode_commands.h"
#include "core/config/clans.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/text/text_system.h"
#include "engine/widgets/panel.h"
#include "game/router.h"
#include "game/screens/saga_dots.h"
#include "game/ui/palette.h"

namespace hx::game {

DifficultyScreenView::DifficultyScreenView(ScreenRouter& router)
    : SagaFlowPage(router, "hagalaz", "T_UI_CHOOSE_DIFFICULTY") {
    model_ = std::make_unique<DifficultyScreen>(session_.data, session_.logic);
    // The heading given to the base class is replaced at once by the model's own, as the start
    // label is further down; both are read once and do not change with the level.
    heading()->set_key(std::string(model_->heading()));

    auto* centre = body()->make_child<engine::CenterContainer>();
    centre->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    auto* row = centre->make_child<engine::HBoxContainer>();
    row->set_separation(40);
    previous_ = row->make_child<UiButton>("T_UI_MODE_PREVIOUS");
    previous_->set_name("previous");
    previous_->set_custom_minimum_size({96, 96});
    previous_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    auto* middle = row->make_child<engine::VBoxContainer>();
    middle->set_separation(20);
    middle->set_custom_minimum_size({900, 0});
    icon_ = add_picture(middle, {}, {180, 180});
    name_ = middle->make_child<TrLabel>();
    name_->set_font_size(52);
    name_->set_bold(true);
    name_->set_color(palette::paper);
    name_->set_align(engine::text::Align::CENTER);
    effects_ = middle->make_child<TrRichLabel>();
    effects_->set_font_size(32);
    effects_->set_color(palette::paper);
    effects_->set_autowrap(true);
    effects_->set_align(engine::text::Align::CENTER);
    effects_->set_custom_minimum_size({900, 200});
    // The room is kept for the longest level's lines, so nothing moves as the levels turn; a shorter
    // text stands in its middle, the spare room shared above and below it.
    effects_->set_vertical_align(engine::VerticalAlign::CENTER);
    auto* dots = middle->make_child<engine::HBoxContainer>();
    dots->set_alignment(engine::BoxAlign::CENTER);
    dots->set_separation(16);
    // Each dot captures its own level by value and reads dots_ through dot_filled(). The array
    // starts out all false, so no dot is filled until the refresh() that ends the constructor.
    for (int level = 0; level < DIFFICULTY_LEVELS; ++level)
        dots->make_child<SagaDot>([this, level] { return dot_filled(level); });
    next_ = row->make_child<UiButton>("T_UI_MODE_NEXT");
    next_->set_name("next");
    next_->set_custom_minimum_size({96, 96});
    next_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);

    main_button()->set_name("start");
    main_button()->set_text_key(std::string(model_->start_label()));
    previous_->pressed.connect([this] { on_cycle(-1); }).release();
    next_->pressed.connect([this] { on_cycle(1); }).release();
    refresh();
}

// A level the model turns down leaves the page as it was, with nothing redrawn.
void DifficultyScreenView::select(int level) {
    if (model_->select(level)) refresh();
}

// Only the sign of the step matters, and nothing moves while the model has its buttons disabled.
void DifficultyScreenView::on_cycle(int step) {
    if (!model_->buttons_enabled()) return;
    step < 0 ? model_->previous() : model_->next();
    refresh();
}

void DifficultyScreenView::refresh() {
    const int level = model_->level();
    // Some levels have a name of their own, others share a word and differ by a number. The
    // numbered kind needs a builder to join the two: with n = 3 it gives the translated word, a
    // space and 3.
    const DifficultyName name = DifficultyScreen::name(level);
    if (name.number)
        name_->set_builder(
            [key = std::string(name.key), n = *name.number] { return tr(key) + " " + number_text(n); });
    else
        name_->set_key(std::string(name.key));
    icon_->set_texture(engine::text::text_system().image(model_->icon()));
    const EffectRecord& fx = model_->effects();
    // The builder holds a reference to the record, not a copy, so the record behind effects() has
    // to stay alive until the next refresh() puts a new builder in its place.
    effects_->set_builder([&fx] { return Stringify::effects(fx, true); });
    // Rewrites the whole array, which clears the old level's dot along with setting the new one:
    // at level 2 only dots_[2] is true.
    for (int l = 0; l < DIFFICULTY_LEVELS; ++l) dots_[static_cast<std::size_t>(l)] = l == level;
}

// An empty or false result from submit() is the accepted case, and only then is navigation shut;
// after a refusal the player can still turn to another level or go back.
void DifficultyScreenView::on_main() {
    if (!submit(*model_, StartDifficultyCommand{model_->level()})) disable_navigation();
}

void DifficultyScreenView::on_back() {
    if (model_->back()) disable_navigation();
}

}  // namespace hx::game
