/*
 * Holds the two pages of the weekly gauntlet: one shows the attempts and the leaderboard, the
 * other chooses among the missions. The first is filled once in its constructor and has no refresh
 * step. The second keeps its selection in the model, and the tabs, select() and on_cycle() all
 * lead to refresh(), which redraws the quest, region, clan and start button from the selected
 * mission. What belongs to the whole run, such as the progress line and the modifiers, is set once
 * in the constructor.
 */
#include "game/screens/gauntlet_screen_view.h"

#include "core/commands/mode_commands.h"
#include "core/config/quests.h"
#include "core/config/terrain.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/text/text_system.h"
#include "game/bars/figure_tooltip.h"
#include "game/router.h"
#include "game/screens/daily_screen_view.h"
#include "game/screens/watch_view.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {
// The minimum width of 760 equals the width of the challenge buttons' face, so wrapped lines and
// buttons fill a column evenly. The height of 0 leaves it to the text.
TrLabel* add_line(engine::Control* parent, const char* name, int size) {
    auto* l = parent->make_child<TrLabel>();
    l->set_name(name);
    l->set_font_size(size);
    l->set_color(palette::paper);
    l->set_autowrap(true);
    l->set_custom_minimum_size({760, 0});
    return l;
}
}  // namespace

GauntletScreenView::GauntletScreenView(ScreenRouter& router)
    : SagaFlowPage(router, "gauntlet", "T_WEEKLY_GAUNTLET") {
    model_ = std::make_unique<GauntletScreen>(session_.data, session_.logic, session_.clock());
    ChallengeColumns cols = add_challenge_columns(body());

    auto* desc = add_line(cols.left, "desc", 30);
    desc->set_key("T_WEEKLY_GAUNTLET_DESC");
    desc->set_italic(true);
    time_left_ = add_line(cols.left, "time_left", 28);
    time_left_->set_key("T_UI_DAILY_RESET", TextArgs{{"time", model_->time_left()}});
    auto* heading = add_line(cols.left, "attempts_heading", 30);
    heading->set_key("T_UI_GAUNTLET_ATTEMPTS");
    heading->set_bold(true);
    heading->set_color(palette::primary);
    auto* slots = cols.left->make_child<engine::HBoxContainer>();
    slots->set_separation(24);
    const auto& attempts = model_->attempts();
    // There is a slot for each label the view has room for, however many attempts have been made,
    // so the row keeps its length from the first attempt to the last.
    for (std::size_t i = 0; i < attempt_labels_.size(); ++i) {
        auto* slot = slots->make_child<FramedColumn>();
        slot->set_name("attempt_" + std::to_string(i));
        slot->set_custom_minimum_size({150, 96});
        slot->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
        // The skull or the moons stand in the middle of the slot, whichever it shows.
        slot->column()->set_alignment(engine::BoxAlign::CENTER);
        slot->column()->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
        auto* skull = slot->column()->make_child<engine::TextureRect>();
        skull->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        skull->set_expand(true);
        skull->set_custom_minimum_size({56, 56});
        auto* label = slot->column()->make_child<TrLabel>();
        label->set_font_size(34);
        label->set_bold(true);
        label->set_color(palette::paper);
        label->set_align(engine::text::Align::CENTER);
        // An attempt past the end of the list has not been made; one in the list without a value
        // was lost. With a first entry of 4 and an empty second one, slot 0 is made, slot 1 is
        // made and lost, and slot 2 is neither.
        const bool made = i < attempts.size();
        const bool lost = made && !attempts[i].has_value();
        skull->set_visible(lost);
        if (lost) skull->set_texture(engine::text::text_system().image(SKULL));
        label->set_visible(!lost);
        label->set_key(!made ? std::string(LEADERBOARD_BLANK) : number_text(*attempts[i]));
        attempt_labels_[i] = label;
        skulls_[i] = skull;
    }

    board_ =
        cols.right->make_child<LeaderboardView>(model_->board(), own_board_name(session_.data.profile.name),
                                                [this] { return model_->board().refresh(); });
    // Play may be disabled when the board comes back, and a disabled button is no use as a
    // starting point for the arrows or a pad, so the focus then goes to the back button.
    board_->refreshed = [this] {
        (main_button()->is_disabled() ? back_button() : main_button())->grab_focus();
    };
    board_->offer_watch(
        [this](const LeaderboardRow& row) {
            watch_row(*this, *board_, session_.logic.backend, Board::GAUNTLET, row);
        },
        true);

    main_button()->set_name("play");
    main_button()->set_text_key("T_UI_PLAY");
    // Read once: nothing on this page enables or disables play again later.
    main_button()->disable(!model_->play_enabled());
}

// Answers from the widget itself, so it reports what the slot shows. The index must lie within the
// slots; it is not checked.
bool GauntletScreenView::attempt_skull(int i) const {
    return skulls_[static_cast<std::size_t>(i)]->is_visible();
}

// Navigation is shut when submit() returns an empty or false result, the accepted case; a refusal
// leaves the page in use.
void GauntletScreenView::on_main() {
    if (!submit(*model_, PlayGauntletCommand{})) disable_navigation();
}

void GauntletScreenView::on_back() {
    if (model_->back()) disable_navigation();
}

GauntletSelectView::GauntletSelectView(ScreenRouter& router)
    : SagaFlowPage(router, "gauntlet_select", "T_WEEKLY_GAUNTLET") {
    model_ = std::make_unique<GauntletSelect>(session_.data, session_.logic, session_.clock());

    auto* tabs = body()->make_child<engine::HBoxContainer>();
    tabs->set_alignment(engine::BoxAlign::CENTER);
    tabs->set_separation(24);
    // One toggle button per mission. The done mark is added only here, so it reflects the missions
    // as they stood when the page opened.
    for (int m = 0; m < GAUNTLET_MISSIONS; ++m) {
        auto* b = tabs->make_child<UiButton>();
        b->set_name("mission_" + std::to_string(m));
        b->set_toggle_mode(true);
        b->set_custom_minimum_size({380, 84});
        // A mission whose quest is not in the catalogue still gets its tab, with an empty text
        // key, so tab numbers and mission numbers stay equal.
        const Quest* q = Config::quests.at(model_->missions()[static_cast<std::size_t>(m)].quest);
        b->set_text_key(q != nullptr ? q->name : std::string());
        b->label()->set_font_size(26);
        if (model_->missions()[static_cast<std::size_t>(m)].done) {
            auto* dot = b->make_child<engine::TextureRect>();
            dot->set_name("done");
            dot->set_texture(engine::text::text_system().image(DONE_DOT));
            dot->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
            dot->set_expand(true);
            // The dot lies on top of the button; ignoring the mouse lets a click on it reach the
            // tab beneath.
            dot->set_mouse_filter(engine::MouseFilter::IGNORE);
            // Centred in the tab's height of 84: 26 above, 32 for the dot and 26 below.
            dot->set_rect({14, 26, 32, 32});
        }
        // Captures the mission number by value, since the loop variable is gone by the time the
        // button is pressed.
        b->pressed.connect([this, m] { select(m); }).release();
        missions_[static_cast<std::size_t>(m)] = b;
    }

    ChallengeColumns cols = add_challenge_columns(body());
    // The quest's own frame, its illustration on top.
    auto* quest = cols.left->make_child<FramedColumn>();
    quest->set_name("quest_panel");
    illustration_ = add_picture(quest->column(), {}, ILLUSTRATION_SIZE);
    illustration_->set_name("illustration");
    illustration_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    quest_name_ = quest->column()->make_child<TrLabel>();
    quest_name_->set_font_size(36);
    quest_name_->set_bold(true);
    quest_name_->set_color(palette::primary);
    narrative_ = quest->column()->make_child<TrLabel>();
    narrative_->set_font_size(24);
    narrative_->set_italic(true);
    narrative_->set_color(palette::paper);
    narrative_->set_autowrap(true);
    narrative_->set_custom_minimum_size({720, 0});
    objective_ = quest->column()->make_child<TrRichLabel>();
    objective_->set_name("objective");
    objective_->set_font_size(28);
    objective_->set_color(palette::paper);
    objective_->set_autowrap(true);
    objective_->set_custom_minimum_size({720, 0});
    progress_ = add_line(cols.left, "progress", 28);
    // The amount is missions won out of three, joined as text before it enters the translated
    // line: two wins give "2/3".
    progress_->set_key("T_WEEKLY_GAUNTLET_PROGRESS",
                       TextArgs{{"amount", number_text(model_->won()) + "/" + number_text(3)},
                                {"moons", number_text(model_->moons())}});

    // Region 0 only serves to construct the button; the refresh() at the end of the constructor
    // puts in the selected mission's region, and its clan in the button below.
    region_ = cols.right->make_child<RegionButton>(0);
    clan_ = cols.right->make_child<ClanButton>();
    // The modifiers are not tied to a mission, so they are handed over once and refresh() leaves
    // them alone. The address points into the model, which the view owns.
    modifiers_ =
        cols.right->make_child<EffectsButton>("T_UI_GAUNTLET_MODIFIERS", GAUNTLET_ICON, &model_->modifiers());
    modifiers_->set_name("modifiers");

    main_button()->set_name("start");
    main_button()->set_text_key("T_UI_START");
    refresh();
}

void GauntletSelectView::select(int mission) {
    if (model_->select(mission)) refresh();
}

// A negative step goes back and any other goes on, always by one mission. The refresh follows
// without asking whether the selection moved.
void GauntletSelectView::on_cycle(int step) {
    step < 0 ? model_->previous() : model_->next();
    refresh();
}

void GauntletSelectView::refresh() {
    const GauntletMission& m = model_->missions()[static_cast<std::size_t>(model_->selected())];
    // Goes over every tab, so the old one is released as the new one is set and exactly one stays
    // down. The state is set without a signal, so no toggle event is raised from inside refresh().
    for (int i = 0; i < GAUNTLET_MISSIONS; ++i)
        missions_[static_cast<std::size_t>(i)]->set_toggled_no_signal(i == model_->selected());
    // Without a catalogue entry the quest panel keeps its present content, while the region, the
    // clan and the start button still follow the mission.
    if (const Quest* q = Config::quests.at(m.quest)) {
        quest_name_->set_key(q->name);
        narrative_->set_key(q->narrative);
        illustration_path_ = Config::illustration_picture(*q);
        illustration_->set_texture(engine::text::text_system().image(illustration_path_));
        // The builder carries its own copy of the quest, so later runs do not depend on the
        // pointer looked up here. The objective is composed again on each run.
        objective_->set_builder(
            [quest = *q] { return Stringify::bb_wrap(figure_texts::quest_objective(quest)); });
    }
    region_->set_region(m.region);
    clan_->set_clan(m.clan);
    // Asked again on every refresh, because whether a start is allowed can differ from one mission
    // to the next.
    main_button()->disable(!model_->start_enabled());
}

// start() is called on the model directly, not through a command, so here true means it went ahead
// and navigation is shut.
void GauntletSelectView::on_main() {
    if (model_->start()) disable_navigation();
}

void GauntletSelectView::on_back() {
    if (model_->back()) disable_navigation();
}

}  // namespace hx::game
