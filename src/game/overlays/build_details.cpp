/*
 * Describes one building in a column of labels and icons, and adds its current yield when a tile
 * is given. The constructor makes every child once; hydrate then refills them for each building,
 * first clearing the yield left by the previous one. Fixed names go in as translation keys,
 * composed texts as builder functions. The yield lines computed from the game data end up in the
 * marker, which shows them in its tooltip on hover or focus.
 */
#include "game/overlays/build_details.h"

#include <algorithm>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/screens/build_overlay.h"
#include "core/text/build_texts.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/text/text_system.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Color;

BreakdownMarker::BreakdownMarker() {
    set_name("breakdown");
    set_focus_mode(engine::FocusMode::ALL);
    set_custom_minimum_size({34, 34});
    set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    panel_ = make_child<TooltipPanel>();
    panel_->set_owner(this);
    panel_->set_side(TooltipPanel::Side::RIGHT);
    text_ = panel_->content()->make_child<TrRichLabel>();
    text_->set_font_size(22);
    text_->set_color(palette::brown);
    text_->set_autowrap(true);
    text_->set_mouse_filter(engine::MouseFilter::IGNORE);
}

void BreakdownMarker::set_lines(const std::vector<std::string>& lines) {
    std::string joined;
    // The break goes in front of a line once some text stands before it, so "a" and "b" give two
    // lines with no break at either end. An empty list clears the tooltip.
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    text_->set_text(joined);
}

// Pointer and focus can both ask for the tooltip; the second request finds it shown and does
// nothing.
void BreakdownMarker::show_tooltip() {
    if (!panel_->tooltip_shown()) panel_->show_tooltip();
}
void BreakdownMarker::hide_tooltip() {
    panel_->hide_tooltip();
}
void BreakdownMarker::on_mouse_enter() {
    engine::Button::on_mouse_enter();
    show_tooltip();
}
void BreakdownMarker::on_focus_enter() {
    show_tooltip();
}
void BreakdownMarker::on_focus_exit() {
    engine::Button::on_focus_exit();
    hide_tooltip();
}

// Draws an exclamation mark on a plate, with heights as shares of the marker's own. At 34 high the
// plate scale is 34 / 40 = 0.85, the bar runs from 6.8 to 20.4 and the dot starts at about 23.1.
void BreakdownMarker::draw(engine::DrawList& list) {
    engine::Rect r = local_rect();
    frames::draw_plate(list, r, palette::primary, std::min(1.0f, r.h / 40));
    list.rect({r.w / 2 - 3, r.h * 0.2f, 6, r.h * 0.4f}, palette::paper);
    list.rect({r.w / 2 - 3, r.h * 0.68f, 6, 6}, palette::paper);
    if (has_focus()) list.rect_outline(r.grow(3), palette::brown, 3);
}

// The position in this array is also the index into the panel's icons: the constructor picks each
// texture by it and hydrate each visibility, so both must keep reading the same order.
const std::array<int, 6>& BuildingDetails::terrain_row() {
    static const std::array<int, 6> row{TERRAIN_BOG,      TERRAIN_GLACIER,   TERRAIN_WOODLAND,
                                        TERRAIN_HIGHLAND, TERRAIN_GRASSLAND, TERRAIN_SEA};
    return row;
}

std::string producer_effects_text(const std::string& key) {
    const Config::BuildingRecord* b = Config::building_of(key);
    // An unknown key and a building without a yield both give an empty text, so the yield can be
    // dereferenced freely below.
    if (b == nullptr || !b->yield) return {};
    const std::string heart(Stringify::ICON_HEART);
    std::string text =
        tr("T_EFFECT_HARVEST", {{"heart", heart}, {"amount", Stringify::unsigned_number(*b->yield)}});
    if (!b->yield_vacant.empty()) {
        // The first vacant terrain alone supplies the name, even if the building lists several. A
        // building that lists none skips this line, and its text has three lines instead of four.
        const Config::TerrainRecord* t = Config::terrain_of(b->yield_vacant.front());
        std::string tiles = t ? tr(std::string(t->name)) : std::string();
        text += "\n" + tr("T_EFFECT_HARVEST_VACANT", {{"heart", heart}, {"tiles", tiles}});
    }
    text +=
        "\n[i]" + tr("T_ADJACENT_FX_QUALITY", {{"quality", std::string(Stringify::ICON_QUALITY)}}) + "[/i]";
    // The quality harvest uses the same yield as the first line, but written as a signed number.
    text +=
        "\n" + tr("T_EFFECT_HARVEST", {{"heart", heart}, {"amount", Stringify::signed_number(*b->yield)}});
    return text;
}

BuildingDetails::BuildingDetails(const Data& data) : data_(data) {
    set_name("details");
    set_separation(8);
    set_mouse_filter(engine::MouseFilter::PASS);
    name_ = make_child<TrLabel>();
    name_->set_font_size(36);
    name_->set_bold(true);
    name_->set_color(palette::brown);
    category_ = make_child<TrLabel>();
    category_->set_font_size(22);
    category_->set_bold(true);
    desc_ = make_child<TrLabel>();
    desc_->set_font_size(22);
    desc_->set_italic(true);
    desc_->set_autowrap(true);
    desc_->set_color(palette::brown);
    auto* row = make_child<engine::HBoxContainer>();
    row->set_separation(6);
    row->set_mouse_filter(engine::MouseFilter::IGNORE);
    for (std::size_t i = 0; i < terrains_.size(); ++i) {
        auto* icon = row->make_child<engine::TextureRect>();
        icon->set_custom_minimum_size({34, 34});
        icon->set_expand(true);
        icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        icon->set_mouse_filter(engine::MouseFilter::IGNORE);
        // A terrain without a record leaves its icon blank, but the slot is still filled, so
        // hydrate can go through all six without a null check.
        if (const Config::TerrainRecord* t = Config::terrain_of(terrain_row()[i])) {
            if (t->icon) icon->set_texture(engine::text::text_system().image(*t->icon));
            if (t->color) icon->set_modulate(Color::hex(std::string(*t->color).c_str()));
        }
        terrains_[i] = icon;
    }
    effects_ = make_child<TrRichLabel>();
    effects_->set_font_size(24);
    effects_->set_color(palette::brown);
    effects_->set_autowrap(true);
    effects_->set_mouse_filter(engine::MouseFilter::IGNORE);
    yield_box_ = make_child<engine::HBoxContainer>();
    yield_box_->set_separation(10);
    yield_box_->set_mouse_filter(engine::MouseFilter::PASS);
    yield_ = yield_box_->make_child<TrRichLabel>();
    yield_->set_font_size(26);
    yield_->set_color(palette::heart);
    yield_->set_mouse_filter(engine::MouseFilter::IGNORE);
    marker_ = yield_box_->make_child<BreakdownMarker>();
    yield_box_->hide();
}

// Works in stages, each of which may be the last: reset, building texts, then the yield of the
// tile. The yield box is hidden at the start and shown at the very end, so an early return cannot
// leave the previous building's yield on screen.
void BuildingDetails::hydrate(std::optional<Cube> cube, const std::string& key) {
    key_ = key;
    const Config::BuildingRecord* b = Config::building_of(key);
    yield_box_->hide();
    breakdown_.clear();
    yield_text_.clear();
    // Without a record the whole panel goes blank, since the old texts and terrain icons would
    // otherwise stay.
    if (b == nullptr) {
        name_->set_key({});
        category_->set_key({});
        desc_->set_key({});
        effects_text_.clear();
        effects_->set_text({});
        for (auto* t : terrains_) t->hide();
        return;
    }
    name_->set_key(std::string(b->name));
    for (const auto& c : Config::building_categories)
        if (c.tag == b->category) {
            category_->set_key(std::string(c.label));
            category_->set_color(Color::hex(std::string(c.color).c_str()));
        }
    desc_->set_key(std::string(b->desc));
    for (std::size_t i = 0; i < terrains_.size(); ++i) {
        // Icons are hidden rather than removed, so the same six serve every building.
        bool on = std::find(b->terrain.begin(), b->terrain.end(), terrain_row()[i]) != b->terrain.end();
        terrains_[i]->set_visible(on);
    }
    if (b->yield) {
        // The key is captured by value because the builder belongs to the label and can outlast
        // this call.
        effects_->set_builder([key] { return producer_effects_text(key); });
    } else {
        // This builder holds a bare pointer into the building's record, so the record has to
        // outlive the label.
        const EffectRecord* fx = &b->effects;
        effects_->set_builder([fx] { return Stringify::effects(fx); });
    }
    // A copy of the text as built now; the getter returns this copy, not what the label may build
    // later.
    effects_text_ = effects_->text();
    if (!cube) return;
    YieldBreakdown yb = yield_breakdown(data_, *cube, key);
    if (!yb.shown) return;
    breakdown_ = yield_lines_text(yb.lines);
    const std::string heart(Stringify::ICON_HEART);
    int amount = yb.yield;
    yield_->set_builder([amount, heart] {
        return "[b]" + tr("T_UI_BUILDING_YIELD", {{"heart", heart}, {"amount", number_text(amount)}}) +
               "[/b]";
    });
    yield_text_ = yield_->text();
    marker_->set_lines(breakdown_);
    // The marker appears when the breakdown reports the yield as modified. Its lines are set
    // either way, so a hidden marker does not hold those of an earlier building.
    marker_->set_visible(yb.modified);
    yield_box_->show();
}

}  // namespace hx::game
