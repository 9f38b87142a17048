/*
 * Works out the title, line and rows of four plain tooltips from the current game record and shows
 * them in widgets that are built once. Each text function takes the records and returns a finished
 * FigureText, holding no state of its own. A tooltip is given one such function, calls it just
 * before opening and again on every frame while it is open, and compares the result with the text
 * it last applied so that only changed labels are written. Without a game the functions still
 * return a usable, shorter text.
 */
#include "game/bars/figure_tooltip.h"

#include <algorithm>

#include "core/config/constants.h"
#include "core/config/quests.h"
#include "core/data.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "core/util.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"
#include "game/bars/bar_figures.h"
#include "game/bars/bar_widgets.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace figure_texts {

namespace {
int moon_of_year(const GameRecord& game) {
    return Util::moon_of_year(game.turn);
}
// The cast drops the fraction instead of rounding, so 12.9 is shown as 12 and a figure never
// claims more than has been reached.
std::string whole(double v) {
    return number_text(static_cast<long long>(v));
}
}  // namespace

FigureText heart(const Data& data) {
    FigureText out;
    out.title = tr("T_UI_BAR_HEART");
    out.line = tr("T_UI_BAR_HEART_DESC");
    const GameRecord* game = data.game();
    if (game == nullptr) return out;
    out.rows = {{"T_UI_WINTER_HEART", whole(game->currency)},
                {"T_UI_BAR_CAP", whole(data.get_global(RULE_CURRENCY_CAP).value_or(0))},
                {"T_UI_BAR_NEXT_GAIN", bar_figures::gain_text(*game)}};
    return out;
}

// Turns count moons from 0, so turn 14 lies in year 14 / 12 + 1 = 2. Without a game the title
// falls back to year 1 and the rows stay empty.
FigureText year(const Data& data) {
    FigureText out;
    const GameRecord* game = data.game();
    const int turn = game ? game->turn : 0;
    out.title = tr("T_UI_YEAR_N", {{"number", number_text(turn / 12 + 1)}});
    out.line = tr("T_UI_BAR_YEAR_DESC");
    if (game == nullptr) return out;
    const int moon = moon_of_year(*game);
    // The next harvest after this moon: this year's, or the first of the next year.
    int next = YearDial::HARVEST_MOONS[0] + 12;
    // Takes the first harvest moon later than the current one, which is the nearest only while
    // HARVEST_MOONS is in ascending order. A harvest in the current moon does not count as the
    // next. If none is left, the starting value stands: the first harvest moon plus 12, so the
    // subtraction below still gives a positive number of moons.
    for (int h : YearDial::HARVEST_MOONS)
        if (h > moon) {
            next = h;
            break;
        }
    // The moon is counted from 0 but shown from 1. The toll falls at the turn of the year, so moon
    // 0 shows 12 moons to go and moon 11 shows 1.
    out.rows = {{"T_UI_BAR_MOON", number_text(moon + 1) + "/" + number_text(12)},
                {"T_UI_BAR_TO_HARVEST", number_text(next - moon)},
                {"T_UI_BAR_TO_TOLL", number_text(12 - moon)}};
    return out;
}

FigureText upgrade(const Data& data) {
    FigureText out;
    const auto& labels = Config::homestead_labels;
    // The level is clamped into the label list, so an unset or out-of-range rule value still gives
    // a valid index.
    const int level = std::clamp(static_cast<int>(data.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0)), 0,
                                 static_cast<int>(labels.size()) - 1);
    // The title names the upgrade being worked towards, not the one held. With five labels, level
    // 3 shows label 4, while level 4 has no successor and shows its own label.
    const bool last = level + 1 >= static_cast<int>(labels.size());
    out.title = tr(std::string(labels[static_cast<std::size_t>(last ? level : level + 1)]));
    const GameRecord* game = data.game();
    if (game == nullptr) return out;
    const bar_figures::UpgradeBar bar = bar_figures::upgrade_bar(data);
    if (bar.draining) {
        out.line = tr("T_UI_BAR_UPGRADING");
    } else if (last) {
        out.line = tr("T_UI_BAR_UPGRADES_DONE");
    } else {
        out.line = tr("T_UI_BAR_UPGRADE_DESC");
    }
    // The rows need a next threshold and are left out while an upgrade is draining, when the line
    // alone tells what is happening.
    if (bar.next && !bar.draining)
        out.rows = {{"T_UI_BAR_GAIN", bar_figures::gain_text(*game)},
                    {"T_UI_BAR_UPGRADE_AT", number_text(*bar.next)}};
    return out;
}

std::string quest_objective(const Quest& quest) {
    TextArgs args{{"heart", std::string(Stringify::ICON_HEART)},
                  {"home", std::string(Stringify::ICON_HOME)},
                  {"amount", number_text(quest.amount)}};
    // The building argument is filled in only for quests that name one; the amount goes to tr_n as
    // well, which picks the wording by number.
    if (quest.building) args.set("building", Stringify::building_name(*quest.building));
    return tr_n(quest.desc, quest.amount, args);
}

FigureText quest(const Data& data) {
    FigureText out;
    const GameRecord* game = data.game();
    const Quest* q = game ? Config::quests.at(game->quest) : nullptr;
    if (q == nullptr) return out;
    out.title = tr(q->name);
    out.line = quest_objective(*q);
    out.rows = {{"T_UI_BAR_PROGRESS", whole(game->quest_progress) + "/" + number_text(q->amount)}};
    return out;
}

}  // namespace figure_texts

FigureTooltip::FigureTooltip(std::function<FigureText()> make) : make_(std::move(make)) {
    title_ = content()->make_child<engine::Label>();
    title_->set_font_size(26);
    title_->set_bold(true);
    title_->set_color(palette::heart);
    title_->set_mouse_filter(engine::MouseFilter::IGNORE);
    line_ = content()->make_child<engine::RichTextLabel>();
    line_->set_font_size(22);
    line_->set_autowrap(true);
    line_->set_color(palette::brown);
    line_->set_mouse_filter(engine::MouseFilter::IGNORE);
    // All rows are made up front and hidden; refresh only fills and shows them, so no widgets are
    // created while the tooltip is open.
    for (Row& r : row_labels_) {
        r.row = content()->make_child<engine::HBoxContainer>();
        r.row->set_mouse_filter(engine::MouseFilter::IGNORE);
        r.row->hide();
        // The name is made before the value, which puts it first in the row; its expanding size
        // flag then pushes the value to the far side.
        for (engine::Label** slot : {&r.name, &r.value}) {
            *slot = r.row->make_child<engine::Label>();
            (*slot)->set_font_size(22);
            (*slot)->set_mouse_filter(engine::MouseFilter::IGNORE);
        }
        r.name->set_color(palette::brown);
        r.name->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
        r.value->set_color(palette::heart);
        r.value->set_bold(true);
    }
    set_process(true);
}

void FigureTooltip::show_tooltip() {
    // The text is brought up to date before the base class shows the panel, so it does not open
    // with old figures.
    refresh();
    TooltipPanel::show_tooltip();
}

void FigureTooltip::process(double /*delta*/) {
    // The figures move while it is open (the clock runs under it).
    if (tooltip_shown()) refresh();
}

// Runs every frame while open, so labels are touched only when their text differs. Rows past
// MAX_ROWS are not shown.
void FigureTooltip::refresh() {
    FigureText next = make_ ? make_() : FigureText{};
    if (next.title != text_.title) title_->set_text(next.title);
    if (next.line != text_.line) line_->set_text(next.line);
    line_->set_visible(!next.line.empty());
    for (std::size_t i = 0; i < MAX_ROWS; ++i) {
        Row& r = row_labels_[i];
        const bool shown = i < next.rows.size();
        r.row->set_visible(shown);
        if (!shown) continue;
        const std::string translated = tr(next.rows[i].key);
        // Rows compare with the label itself, not with text_, because a hidden row keeps its old
        // text and may return at another length of the list.
        if (r.name->text() != translated) r.name->set_text(translated);
        if (r.value->text() != next.rows[i].value) r.value->set_text(next.rows[i].value);
    }
    // Stored last, since the comparisons above need the previous text.
    text_ = std::move(next);
}

}  // namespace hx::game
