/*
 * Works out what can be built on one tile and why the selection may be refused. The constructor
 * reads the tile's header, asks offered for the kinds, stores a button with its build_test result
 * for each and selects one. Every selection goes through select, which calls refresh_selection to
 * compute price, duration and hint from the game as it is then. press_build hands the tile and key
 * to the caller's function and works once per overlay. yield_breakdown stands apart: it explains
 * the yield of a building already on its tile.
 */
#include "core/screens/build_overlay.h"

#include <algorithm>
#include <cmath>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/logic/requirements.h"
#include "core/util.h"

namespace hx {

namespace {

double global_or_zero(const Data& data, RuleValue id) {
    return data.get_global(id).value_or(0);
}

// A rule value a content table names by its key; none named: 0.
double global_or_zero(const Data& data, std::string_view key) {
    if (key.empty()) return 0;
    std::optional<double> v = data.get_global_key(std::string(key));
    return v ? *v : 0;
}

std::string category_color(int category) {
    for (const auto& c : Config::building_categories)
        if (c.tag == category) return std::string(c.color);
    return {};
}

bool builder_free(const Logic& logic, const Data& data) {
    // Strictly less: with 2 builders and 2 busy none is free. An unset rule counts as 0, so
    // nothing can be built.
    return logic.busy_builders() < global_or_zero(data, RULE_BUILDERS);
}

bool affordable(const Logic& logic, const Data& data, const std::string& key) {
    std::optional<double> cost = logic.production().building_cost(key);
    const GameRecord* game = data.game();
    // A building without a cost is not affordable, although refresh_selection shows its price as
    // 0. A price equal to the currency passes.
    return cost && game && *cost <= game->currency;
}

}  // namespace

// An unknown terrain leaves name, icon and colour empty, but the quality is still read.
TileHeader tile_header(const TileRecord& tile) {
    TileHeader h;
    if (const Config::TerrainRecord* t = Config::terrain_of(tile.terrain)) {
        h.name = std::string(t->name);
        if (t->icon) h.icon = std::string(*t->icon);
        if (t->color) h.color = std::string(*t->color);
    }
    h.high_quality = tile.quality == QUALITY_HIGH;
    return h;
}

YieldBreakdown yield_breakdown(const Data& data, const Cube& cube, const std::string& key) {
    YieldBreakdown out;
    const GameRecord* game = data.game();
    const TileRecord* tile = game ? game->world.find(cube) : nullptr;
    const Config::BuildingRecord* b = Config::building_of(key);
    if (tile == nullptr || b == nullptr || !b->yield || tile->building != key) return out;
    out.shown = true;
    using Kind = YieldLine::Kind;

    double yield = *b->yield;
    out.lines.push_back({Kind::HEADING, "T_UI_BUILDING"});
    // A base of 0 gets no line of its own, while the heading above stays.
    if (yield > 0) out.lines.push_back({Kind::BASE, {}, yield});

    // The same vacant count as the production rule, the quality bonus of the fisherman included.
    if (!b->yield_vacant.empty()) {
        double vacant = 0;
        if (const std::vector<Cube>* list = game->vacant.find(cube)) {
            vacant = static_cast<double>(list->size());
            // High quality tiles count twice here: 5 vacant cubes, 2 of them of high quality, make
            // 7 for the fisherman while the rule is above 0, and 5 for another kind.
            if (key == "fisherman" && global_or_zero(data, RULE_FISHERMAN_BONUS_QUALITY) > 0)
                for (const Cube& v : *list)
                    if (const TileRecord* t = game->world.find(v); t && t->quality == QUALITY_HIGH)
                        vacant += 1;
        }
        if (vacant > 0) {
            yield += vacant;
            out.modified = true;
            out.lines.push_back({Kind::RULE, "vacant_sum", vacant});
        }
    }

    // The building's own key doubles as the name of its bonus rule, and the key with "_multiplier"
    // names the factor. Both are looked up for this cube; a missing bonus counts as 0 and a
    // missing factor as 1, so neither changes the yield.
    double bonus = data.get_global_key(key, cube).value_or(0);
    double multiplier = data.get_global_key(key + "_multiplier", cube).value_or(1);
    if (bonus != 0 || multiplier > 1) out.lines.push_back({Kind::HEADING, "T_UI_EFFECTS"});
    if (bonus != 0) {
        yield += bonus;
        out.modified = true;
        out.lines.push_back({Kind::RULE, key, bonus});
    }
    // The factor applies after the additions: base 2, vacant 3 and bonus 1 with a factor of 1.5
    // give 9. A factor of 1 or less is ignored, so it cannot lower the yield.
    if (multiplier > 1) {
        yield *= multiplier;
        out.modified = true;
        out.lines.push_back({Kind::MULTIPLIER, key + "_multiplier", multiplier});
    }
    // The cast drops the fraction after the clamp: 7.5 shows as 7, -2 as 0 and 140 as 99. The
    // lines keep their own unrounded values.
    out.yield = static_cast<int>(std::clamp(yield, 0.0, 99.0));
    return out;
}

std::vector<std::string> BuildOverlay::offered(const Data& data, const TileRecord& tile) {
    std::vector<std::string> keys;
    for (const auto& b : Config::buildings) {
        if (!b.construction) continue;  // the homestead is never constructed
        // Only the terrain, or a rule that lifts the terrain condition, decides what is offered.
        // Price, builders, requirements and the count limit leave the button in the list and only
        // make it unavailable.
        bool on_terrain = std::find(b.terrain.begin(), b.terrain.end(), tile.terrain) != b.terrain.end();
        bool anywhere = !b.anywhere_flag.empty() && global_or_zero(data, b.anywhere_flag) > 0;
        if (on_terrain || anywhere) keys.emplace_back(b.key);
    }
    return keys;
}

bool BuildOverlay::build_test(const Logic& logic, const Data& data, const std::string& key,
                              const Cube& cube) {
    const Config::BuildingRecord* b = Config::building_of(key);
    if (b == nullptr || data.game() == nullptr) return false;
    return builder_free(logic, data) && affordable(logic, data, key) &&
           logic.effects().meets_requirements(b->requirements, cube) && logic.production().building_can_build(key);
}

int BuildOverlay::construction_moons(const Data& data, const std::string& key) {
    const Config::BuildingRecord* b = Config::building_of(key);
    if (b == nullptr || !b->construction) return 0;
    // One of these rules is enough to make the time 0; the last counts only for buildings of the
    // production category.
    if (global_or_zero(data, RULE_FIRST_N_BUILDINGS_INSTANT) > 0 ||
        global_or_zero(data, RULE_EVERYTHING_INSTANT) > 0 ||
        (b->category == TAG_PRODUCTION && global_or_zero(data, RULE_PRODUCTION_INSTANT) > 0))
        return 0;
    // The rule is a fraction added to 1, so -0.25 turns 4 moons into exactly 3, and 5 moons into
    // 3.75, which is shown as 4.
    double moons = b->construction->moons * (1 + global_or_zero(data, RULE_CONSTRUCTION_TIME));
    // 4 x 0.9 is 3.6000000000000001 in binary: the nudge keeps an exact 3.0 from reading as 4.
    return static_cast<int>(std::ceil(moons - 1e-9));
}

BuildOverlay::BuildOverlay(const Logic& logic, const Data& data, const Cube& cube)
    : logic_(logic), data_(data), cube_(cube) {
    const GameRecord* game = data.game();
    const TileRecord* tile = game ? game->world.find(cube) : nullptr;
    if (tile == nullptr) return;
    header_ = tile_header(*tile);
    for (const std::string& key : offered(data, *tile)) {
        const Config::BuildingRecord* b = Config::building_of(key);
        BuildButton button{key, std::string(b->icon), category_color(b->category),
                           build_test(logic, data, key, cube), !logic.production().building_can_build(key)};
        // The button must be in the list before select runs, since select checks the index against
        // buttons_ and refresh_selection reads the entry.
        buttons_.push_back(std::move(button));
        // The first available button is pressed as it is added.
        if (!selected_ && buttons_.back().available) select(buttons_.size() - 1);
    }
    // When nothing is available the first button is selected all the same, so its price and hint
    // can be shown; build_enabled stays false for it.
    if (!selected_ && !buttons_.empty()) select(0);
}

// Null only while nothing is selected, which after construction means that no button was offered.
// The pointer leads into buttons_, which is not changed after the constructor.
const BuildButton* BuildOverlay::selected_button() const {
    return selected_ ? &buttons_[*selected_] : nullptr;
}

bool BuildOverlay::select(std::size_t index) {
    if (index >= buttons_.size()) return false;
    selected_ = index;
    refresh_selection();
    return true;
}

bool BuildOverlay::select_key(std::string_view key) {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].key == key) return select(i);
    return false;
}

void BuildOverlay::cycle(int step, int modal_layers) {
    if (modal_layers != 1 || buttons_.empty()) return;
    int size = static_cast<int>(buttons_.size());
    int from = selected_ ? static_cast<int>(*selected_) : 0;
    select(static_cast<std::size_t>(Util::cycle_index(from, step, size)));
}

void BuildOverlay::refresh_selection() {
    // Needs selected_ to be set and in range; select ensures both before it calls this.
    const BuildButton& button = buttons_[*selected_];
    const std::string& key = button.key;
    const GameRecord* game = data_.game();
    double heart = game ? game->currency : 0;
    cost_ = logic_.production().building_cost(key).value_or(0);
    cost_opacity_ = cost_ > heart ? 0.5 : 1.0;
    moons_ = construction_moons(data_, key);

    // Each rule replaces the one before: busy builders outrank the limit, the limit outranks the
    // requirements, and those outrank the price.
    hint_key_.clear();
    if (cost_ > heart) hint_key_ = "T_UI_NOT_ENOUGH_HEART";
    if (const Config::BuildingRecord* b = Config::building_of(key);
        b && game && !requirement_tests::unmet(&b->requirements, *game, cube_).empty())
        hint_key_ = "T_UI_REQUIRES_X";
    if (!logic_.production().building_can_build(key)) hint_key_ = "T_UI_ALREADY_BUILT";
    // Comes last because the last match wins: a building that is too dear, at its limit and
    // without a free builder shows only this hint.
    if (!builder_free(logic_, data_)) hint_key_ = "T_UI_BUILDERS_BUSY";
}

bool BuildOverlay::build_enabled() const {
    const BuildButton* b = selected_button();
    return !pressed_ && b != nullptr && b->available;
}

bool BuildOverlay::press_build(const StartBuild& start) {
    if (!build_enabled()) return false;
    // Set before start runs, so a second press from inside it is refused. Nothing resets it, and
    // an empty start uses up the press as well.
    pressed_ = true;
    if (start) start(cube_, buttons_[*selected_].key);
    return true;
}

}  // namespace hx
