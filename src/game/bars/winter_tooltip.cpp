/*
 * Turns the game's records into the four rows of winter figures and shows them as labels. A static
 * function computes the strings from the data alone, the constructor builds a title and one line
 * of labels per row, and refresh copies the strings into those labels. Two Logic signals run
 * refresh again, so the text follows the records when one of them fires, not on every frame.
 */
#include "game/bars/winter_tooltip.h"

#include <cmath>

#include "core/config/constants.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/text/stringify.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {
// Same order as RowIndex: the constructor pairs key i with the labels that later receive row i.
constexpr const char* row_keys[] = {"T_UI_WINTER_YEARS", "T_UI_WINTER_PRODUCTION", "T_UI_WINTER_EFFECTS",
                                    "T_UI_WINTER_SAVES"};
std::string in_parentheses(double v) {
    return "(" + Stringify::unsigned_number(v) + ")";
}
}  // namespace

// With no game record all four rows come back as empty strings.
std::array<WinterTooltip::Row, 4> WinterTooltip::rows(const Data& data) {
    std::array<Row, 4> out;
    const GameRecord* game = data.game();
    if (game == nullptr) return out;
    const double per_year = data.get_global(RULE_WINTER_PER_YEAR).value_or(0);
    // Counts the current year as a full one: turns 0 to 11 give 1, turn 12 gives 2.
    const int years = game->turn / 12 + 1;
    const double production = game->winter.production;
    out[YEARS] = {in_parentheses(years), Stringify::signed_number(years * per_year)};
    // The fraction is dropped toward zero, so a product of 7.5 counts as 7.
    out[PRODUCTION] = {
        in_parentheses(production),
        Stringify::signed_number(std::trunc(production * Config::winter_multiple_of_production))};
    out[EFFECTS] = {{}, Stringify::signed_number(data.get_global(RULE_WINTER_MODIFIER).value_or(0))};
    out[SAVES] = {{}, Stringify::unsigned_number(data.get_global(RULE_VEGVISIR).value_or(0))};
    return out;
}

WinterTooltip::WinterTooltip(const Data& data, Logic& logic) : data_(data) {
    set_name("winter_tooltip");
    auto* title = content()->make_child<TrLabel>("T_UI_WINTER_TOLL");
    title->set_font_size(26);
    title->set_bold(true);
    title->set_color(palette::heart);
    title->set_mouse_filter(engine::MouseFilter::IGNORE);
    for (std::size_t i = 0; i < 4; ++i) {
        auto* row = content()->make_child<engine::HBoxContainer>();
        row->set_mouse_filter(engine::MouseFilter::IGNORE);
        auto* name = row->make_child<TrLabel>(row_keys[i]);
        name->set_font_size(22);
        name->set_color(palette::brown);
        // The name takes the spare width, which pushes both figures to the row's right end.
        name->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
        name->set_mouse_filter(engine::MouseFilter::IGNORE);
        for (auto* slot : {&left_[i], &right_[i]}) {
            *slot = row->make_child<engine::Label>();
            (*slot)->set_font_size(22);
            (*slot)->set_color(palette::brown);
            (*slot)->set_mouse_filter(engine::MouseFilter::IGNORE);
        }
        // A shared minimum width and right alignment keep the figures of all rows in one column.
        right_[i]->set_custom_minimum_size({64, 0});
        right_[i]->set_align(engine::text::Align::RIGHT);
    }
    // Must follow the loop, since refresh writes through the label pointers made there.
    refresh();
    connections_.push_back(logic.winter_loss_updated.connect([this] { refresh(); }));
    connections_.push_back(logic.vegvisirs_changed.connect([this] { refresh(); }));
}

void WinterTooltip::refresh() {
    shown_ = rows(data_);
    for (std::size_t i = 0; i < 4; ++i) {
        left_[i]->set_text(shown_[i].left);
        right_[i]->set_text(shown_[i].right);
    }
}

}  // namespace hx::game
