/*
 * Fills one tooltip with three parts: the harvest summed per kind of building, the current quest,
 * and four homestead upgrades. The constructor builds the widgets, fills them once and then
 * connects each refresh method to the logic signal that makes its part out of date, so the parts
 * update independently. Production rows are thrown away and rebuilt on each change, while the
 * upgrade rows are fixed and only change their look. The figures come from the data records; the
 * thresholds are asked of the logic at construction.
 */
#include "game/bars/harvest_tooltip.h"

#include <algorithm>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/quests.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"
#include "engine/text/text_system.h"
#include "game/bars/figure_tooltip.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {
// Only buildings with a key in this list appear in the breakdown. Its order also decides ties,
// because the rows are sorted stably.
constexpr const char* producers[] = {"homestead", "fisherman", "gothi",     "hunter",
                                     "peat_farm", "pasture",   "woodcutter"};

engine::Label* small_label(engine::Control* parent, const std::string& text, int size = 24) {
    auto* l = parent->make_child<engine::Label>(text);
    l->set_font_size(size);
    l->set_color(palette::brown);
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}

}  // namespace

HarvestTooltip::HarvestTooltip(const Data& data, Logic& logic) : data_(data), logic_(logic) {
    set_name("harvest_tooltip");
    production_box_ = content()->make_child<engine::VBoxContainer>();
    production_box_->set_separation(4);
    production_box_->set_mouse_filter(engine::MouseFilter::IGNORE);
    quest_name_ = content()->make_child<TrLabel>();
    quest_name_->set_font_size(26);
    quest_name_->set_bold(true);
    quest_name_->set_color(palette::heart);
    quest_name_->set_mouse_filter(engine::MouseFilter::IGNORE);
    quest_ = content()->make_child<TrRichLabel>();
    quest_->set_font_size(22);
    quest_->set_autowrap(true);
    quest_->set_color(palette::brown);
    quest_->set_mouse_filter(engine::MouseFilter::IGNORE);
    progress_ = small_label(content(), "");
    progress_->set_name("quest_progress");

    for (int i = 0; i < 4; ++i) {
        auto* row = content()->make_child<engine::HBoxContainer>();
        row->set_mouse_filter(engine::MouseFilter::IGNORE);
        auto* dot = row->make_child<engine::TextureRect>();
        dot->set_custom_minimum_size({22, 22});
        dot->set_expand(true);
        dot->set_mouse_filter(engine::MouseFilter::IGNORE);
        // Label 0 is the homestead before any upgrade, so row i takes label i + 1 but threshold i:
        // the first row pairs label 1 with threshold 0.
        auto* name =
            row->make_child<TrLabel>(std::string(Config::homestead_labels[static_cast<std::size_t>(i + 1)]));
        name->set_font_size(22);
        name->set_color(palette::brown);
        name->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
        name->set_mouse_filter(engine::MouseFilter::IGNORE);
        // The thresholds are written once: rule values that move them later show at the next opening.
        auto* threshold =
            small_label(row, number_text(static_cast<int>(logic.homestead().upgrade_get_threshold(i))), 22);
        upgrades_[i] = {row, threshold, dot, false};
    }

    if (const GameRecord* game = data_.game())
        if (const Quest* quest = Config::quests.at(game->quest)) {
            quest_name_->set_key(quest->name);
            // The builder captures its own copy of the quest, so it can run again later without
            // relying on this pointer. The name and objective are set only here; refresh_quest
            // changes just the progress.
            Quest copy = *quest;
            quest_->set_builder([copy] { return figure_texts::quest_objective(copy); });
            quest_text_ = quest_->text();
        }
    refresh_production();
    refresh_upgrades();
    refresh_quest();
    // The handlers capture this, so their connections are kept as members alongside the widgets
    // they write to.
    connections_.push_back(logic.currency_gain_changed.connect([this] { refresh_production(); }));
    connections_.push_back(logic.homestead_upgrade_completed.connect([this] { refresh_upgrades(); }));
    connections_.push_back(logic.quest_progress_changed.connect([this] { refresh_quest(); }));
}

std::vector<HarvestTooltip::Row> HarvestTooltip::production_rows(const Data& data) {
    std::vector<Row> rows;
    const GameRecord* game = data.game();
    if (game == nullptr) return rows;
    for (const char* key : producers) {
        // Gains are added as fractions and cut to a whole number only at the end: two tiles of 1.5
        // give 3, where cutting each first would give 2.
        double sum = 0;
        for (const auto& [cube, tile] : game->world)
            if (tile.building && *tile.building == key) sum += tile.currency_gain;
        // The test is on the uncut sum, so a building with a total of 0.4 still gets a row, with
        // the figure 0.
        if (sum > 0) rows.emplace_back(key, static_cast<int>(sum));
    }
    // Sorts by the whole figures, largest first. Buildings with equal figures keep their order
    // from the producers list, so rows do not swap places between refreshes.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.second > b.second; });
    return rows;
}

// Replaces the whole list. Old rows are only queued for deletion and remain children for now, so a
// second refresh in the same frame meets them again and skips those already queued.
void HarvestTooltip::refresh_production() {
    rows_ = production_rows(data_);
    // The old rows go at the end of the frame; hidden now so the box lays out only the new ones.
    for (std::size_t i = 0; i < production_box_->child_count(); ++i)
        if (auto* old = dynamic_cast<engine::Control*>(production_box_->child(i));
            old && !old->is_queued_for_deletion()) {
            old->hide();
            old->queue_free();
        }
    for (const auto& [key, sum] : rows_) {
        auto* row = production_box_->make_child<engine::HBoxContainer>();
        row->set_mouse_filter(engine::MouseFilter::IGNORE);
        const Config::BuildingRecord* b = Config::building_of(key);
        // A key without a building record is shown as it stands instead of dropping its row.
        auto* name = row->make_child<TrLabel>(b ? std::string(b->name) : key);
        name->set_font_size(22);
        name->set_color(palette::brown);
        name->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
        name->set_mouse_filter(engine::MouseFilter::IGNORE);
        auto* amount = small_label(row, number_text(sum, true), 22);
        amount->set_color(palette::heart);
    }
}

// Level n fills the first n rows: at level 2, rows 0 and 1 are opaque with a filled dot, and rows
// 2 and 3 are at half opacity with a plain dot. The state is also kept in filled, which
// upgrade_dot_filled reads back.
void HarvestTooltip::refresh_upgrades() {
    int level = static_cast<int>(data_.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0));
    for (int i = 0; i < 4; ++i) {
        UpgradeRow& r = upgrades_[i];
        r.filled = level >= i + 1;
        r.row->set_opacity(r.filled ? 1.0f : 0.5f);
        r.dot->set_texture(engine::text::text_system().image(r.filled ? DOT_FILLED : DOT));
    }
}

void HarvestTooltip::refresh_quest() {
    const GameRecord* game = data_.game();
    const Quest* quest = game ? Config::quests.at(game->quest) : nullptr;
    // Without a game or a quest the previous progress text is left in place.
    if (quest == nullptr) return;
    // Progress is cut to a whole number, so 3.9 of 10 reads 3/10 and the full amount appears only
    // once it is reached.
    progress_->set_text(number_text(static_cast<int>(game->quest_progress)) + "/" +
                        number_text(quest->amount));
}

// Upgrades are counted from 1 here, as in the two accessors below, and the array from 0. Numbers
// outside 1 to 4 are clamped: 0 reads the first row and 9 the fourth.
const std::string& HarvestTooltip::threshold_text(int upgrade) const {
    return upgrades_[std::clamp(upgrade, 1, 4) - 1].threshold->text();
}
float HarvestTooltip::upgrade_opacity(int upgrade) const {
    return upgrades_[std::clamp(upgrade, 1, 4) - 1].row->opacity();
}
bool HarvestTooltip::upgrade_dot_filled(int upgrade) const {
    return upgrades_[std::clamp(upgrade, 1, 4) - 1].filled;
}

}  // namespace hx::game
