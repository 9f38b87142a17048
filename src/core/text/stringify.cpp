/*
 * Turns effects, requirements and amounts into translated text. effects() walks an effect record
 * and gives each kind its wording; rule changes go through global(), which looks up the rule's row
 * in the config and fills the placeholders of its text. Artifacts and conditional effects hold
 * effect records of their own, so effects() comes back to itself for them. Amounts are brought to
 * whole units or percents by whole() and hundredths() before they are formatted. An empty string
 * means there is nothing to show.
 */
#include "core/text/stringify.h"

#include <cmath>
#include <vector>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/terrain.h"
#include "core/hex.h"
#include "core/logic/requirements.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"

namespace hx::Stringify {

namespace {

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. Casting a NaN or a double beyond the range of
// long long is undefined, so such values are caught first. The limit also lies just below 2^53, up
// to which a double holds whole numbers exactly.
long long whole(double value) {
    if (!std::isfinite(value)) return 0;
    if (value > 9e15) return 9'000'000'000'000'000LL;
    if (value < -9e15) return -9'000'000'000'000'000LL;
    return static_cast<long long>(std::trunc(value));
}

// floor(value * 100), nudged so that binary fractions such as 0.29 or -0.02 land on their own percent.
long long hundredths(double value) {
    if (!std::isfinite(value)) return 0;
    // 0.29 * 100 comes out just under 29, and floor alone would give 28. Real fractions of a
    // percent still go down: 0.125 gives 12 and -0.125 gives -13.
    return whole(std::floor(value * 100.0 + 1e-7));
}

std::string italic(std::string_view text) {
    return "[i]" + std::string(text) + "[/i]";
}

std::string join(const std::vector<std::string>& items, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += sep;
        out += items[i];
    }
    return out;
}

std::string terrain_name(int kind) {
    const Config::TerrainRecord* t = Config::terrain_of(kind);
    return t ? tr(t->name) : std::string();
}

// A primary producer is the kind that gains from vacant land; the others next to it are crafts.
bool is_primary_producer(std::string_view key) {
    const Config::BuildingRecord* b = Config::building_of(key);
    return b && !b->yield_vacant.empty();
}

TextArgs heart_amount(double value) {
    return {{"heart", std::string(ICON_HEART)}, {"amount", signed_number(value)}};
}

// Drops empty texts, such as global() gives for a rule without wording, so that no blank lines
// appear in the joined result.
void add_items(std::vector<std::string>& items, std::string text) {
    if (!text.empty()) items.push_back(std::move(text));
}

// Adds a harvest line when an adjacent building is required, and then a heading with the nested
// effects under it. Quality takes precedence when adjacent_to_other_than is set too. With neither
// of them the nested effects are not listed.
void conditional_items(std::vector<std::string>& items, const ConditionalEffect& c) {
    const Requirements& r = c.requirements;
    if (r.building_adjacent && !r.building_adjacent->empty()) {
        // Only the first building of the list decides both the name shown and whether the line
        // says doubled or tripled.
        const std::string& first = r.building_adjacent->front();
        const char* key =
            is_primary_producer(first) ? "T_EFFECT_HARVEST_DOUBLED" : "T_EFFECT_HARVEST_TRIPLED";
        items.push_back(tr(key, {{"building", building_name(first)}}));
    }
    if (r.quality) {
        // The heading's colon is the language's own: "：" in Chinese and Japanese, " :" in French.
        items.push_back(italic(tr("T_ADJACENT_FX_QUALITY", {{"quality", std::string(ICON_QUALITY)}})));
        add_items(items, effects(c.effects));
    } else if (r.adjacent_to_other_than) {
        items.push_back(italic(
            tr("T_ADJACENT_FX_BUILDING_EXCEPT", {{"building", building_name(*r.adjacent_to_other_than)}})));
        add_items(items, effects(c.effects));
    }
}

// The tile tests of the requirement hint are the rules' own (core/logic/requirements.h).
}  // namespace

// Fractions are dropped and zero keeps the plus: 2.7 reads "+2" and 0.4 reads "+0".
std::string signed_number(double value) {
    return number_text(whole(value), true);
}
std::string unsigned_number(double value) {
    return number_text(whole(value));
}
// Takes a fraction, not a percentage: 0.25 reads "+25%" in English, and "25%" through ratio().
std::string percent(double value) {
    return percent_text(hundredths(value), true);
}
std::string ratio(double value) {
    return percent_text(hundredths(value));
}

std::string bb_wrap(std::string_view text) {
    return "[center]" + std::string(text) + "[/center]";
}

std::string building_name(std::string_view key) {
    const Config::BuildingRecord* b = Config::building_of(key);
    // An unknown key is returned as it is, so the line still names something.
    return b ? tr(b->name) : std::string(key);
}

// Lists the unmet requirements in a fixed order: tile quality, buildings, adjacency, homestead
// level. Two keys in buildings become two items, "A, B", while two in adjacent_any share one
// adjacency item as "A / B".
std::string requirements(const Requirements* r, const GameRecord& game, const Cube& cube) {
    const requirement_tests::Unmet missing = requirement_tests::unmet(r, game, cube);
    std::vector<std::string> items;
    if (missing.high_quality)
        items.push_back(tr("T_UI_HIGH_QUALITY_TILE", {{"quality", std::string(ICON_QUALITY)}}));
    for (const auto& key : missing.buildings) items.push_back(building_name(key));
    if (!missing.adjacent_any.empty()) {
        std::vector<std::string> names;
        for (const auto& key : missing.adjacent_any) names.push_back(building_name(key));
        items.push_back(tr("T_ADJACENT_BUILDING", {{"building", join(names, " / ")}}));
    }
    if (missing.adjacent_other_than)
        items.push_back(
            tr("T_ADJACENT_TO_OTHER_THAN", {{"building", building_name(*missing.adjacent_other_than)}}));
    if (missing.homestead_level) {
        const int required = *missing.homestead_level;
        std::string name;
        // The sign is tested before the cast, since a negative level would become a huge index. A
        // level without a label leaves the name empty and shows the icon alone.
        if (required >= 0 && static_cast<std::size_t>(required) < Config::homestead_labels.size())
            name = tr(Config::homestead_labels[static_cast<std::size_t>(required)]);
        items.push_back(std::string(ICON_HOME) + " " + name);
    }
    // Without this, a building with nothing missing would get a "requires" sentence with an empty
    // list.
    if (items.empty()) return {};
    return tr("T_UI_REQUIRES_X", {{"x", join(items, ", ")}});
}

// An artifact's type is asked first and outranks global changes in the same record. An artifact of
// neither type falls through to the tests below, and what matches nothing counts as immediate.
std::string fx_type(const EffectRecord& fx) {
    if (const Artifact* a = fx.artifact()) {
        if (a->type == FX_TYPE_SAGA) return std::string(ICON_SAGA_FX) + " " + tr("T_UI_SAGA_EFFECT");
        if (a->type == FX_TYPE_SETTLEMENT)
            return std::string(ICON_SETTLEMENT_FX) + " " + tr("T_UI_SETTLEMENT_EFFECT");
    }
    if (fx.globals()) return std::string(ICON_SETTLEMENT_FX) + " " + tr("T_UI_SETTLEMENT_EFFECT");
    return tr("T_UI_IMMEDIATE_EFFECT");
}

std::string effects(const EffectRecord* fx, bool wrap, bool type) {
    if (!fx || fx->empty()) return {};
    std::vector<std::string> items;
    // Lines follow the order of kinds. A payload that does not hold the type its kind expects adds
    // no line, and neither does a kind without a case.
    for (const auto& [kind, payload] : fx->kinds) {
        switch (kind) {
            case FX_ADD_ARTIFACT:
                if (const auto* a = std::get_if<Box<Artifact>>(&payload))
                    add_items(items, effects((*a)->effects));
                break;
            case FX_CURRENCY_CHANGE:
                if (const auto* amount = std::get_if<double>(&payload))
                    items.push_back(currency_change(*amount));
                break;
            case FX_DESTROY_RANDOM_BUILDINGS:
                items.push_back(tr("T_UI_DESTROYS_RANDOM_BUILDING"));
                break;
            case FX_UPDATE_GLOBAL:
                if (const auto* g = std::get_if<GlobalChanges>(&payload))
                    for (const auto& [key, amount] : *g) add_items(items, global(key, amount));
                break;
            case FX_UPDATE_LOCAL:
                if (const auto* l = std::get_if<LocalUpdate>(&payload))
                    for (const auto& [key, amount] : l->change) add_items(items, global(key, amount));
                break;
            case FX_UPDATE_REQUIRED:
                if (const auto* list = std::get_if<std::vector<ConditionalEffect>>(&payload))
                    for (const auto& c : *list)
                        if (!c.hidden) conditional_items(items, c);
                break;
            default:
                break;
        }
    }
    // Put in front after the loop, so the type heading appears even when no kind gave a line.
    if (type) items.insert(items.begin(), italic(fx_type(*fx)));
    // clan_effect_lines() splits this text at the line breaks and takes the first line as the
    // starting bonus and the second as the ability, so the separator and the order matter there.
    std::string text = join(items, "\n");
    return wrap ? bb_wrap(text) : text;
}

std::string _get_changeword(double number) {
    return tr(number > 0 ? "T_UI_GAIN_PLUS" : "T_UI_GAIN_MINUS");
}

// The change word carries the direction, so the amount goes in without a sign: -3 becomes the
// minus word and "3".
std::string currency_change(double amount) {
    return tr("T_EFFECT_HEART_CHANGE", {{"heart", std::string(ICON_HEART)},
                                        {"changeword", _get_changeword(amount)},
                                        {"amount", unsigned_number(std::fabs(amount))}});
}

namespace {

// The amount arrives already formatted, because a cost is a signed number and a time is a
// percentage.
std::string action_line(std::string_view text_key, std::string_view action, const std::string& amount,
                        bool with_heart) {
    TextArgs args{{"action", tr(action)}, {"amount", amount}};
    if (with_heart) args.set("heart", std::string(ICON_HEART));
    return tr(text_key, args);
}

}  // namespace

// The row's text field picks which placeholders are filled and how value is formatted, while
// text_key picks the wording. An unknown key gives "".
std::string global(std::string_view key, double value) {
    const std::string heart(ICON_HEART), quality(ICON_QUALITY), winter(ICON_WINTER);
    // The build overlay's sum of vacant land reads as an effect line although no rule value holds it.
    if (key == "vacant_sum") return tr("T_EFFECT_TILE_GAIN_VACANT_SUM", heart_amount(value));
    const std::optional<RuleValue> id = Config::rule_value_of(key);
    if (!id) return {};
    const Config::RuleValueRow& row = Config::rule(*id);
    const std::string_view k = row.text_key;
    switch (row.text) {
        case Config::RULE_TEXT_NONE:
            return {};
        case Config::RULE_TEXT_PLAIN:
            return tr(k);
        case Config::RULE_TEXT_AMOUNT:
            return tr(k, {{"amount", signed_number(value)}});
        case Config::RULE_TEXT_HEART:
            return tr(k, {{"heart", heart}});
        case Config::RULE_TEXT_HEART_AMOUNT:
            return tr(k, heart_amount(value));
        case Config::RULE_TEXT_ACTION_COST:
            return action_line(k, row.action, signed_number(value), true);
        case Config::RULE_TEXT_ACTION_TIME:
            return action_line(k, row.action, percent(value), false);
        case Config::RULE_TEXT_QUALITY_CHANCE:
            return tr(k, {{"quality", quality}, {"amount", percent(value)}});
        case Config::RULE_TEXT_CHANGE:
            return tr(k, {{"heart", heart},
                          {"changeword", _get_changeword(value)},
                          {"amount", unsigned_number(std::fabs(value))}});
        case Config::RULE_TEXT_WINTER:
            return tr(k, {{"heart", heart}, {"winter", winter}, {"amount", signed_number(value)}});
        // A subject of the row's own, when it has one, replaces the building's name.
        case Config::RULE_TEXT_TILE_GAIN:
            return tr(k, {{"heart", heart},
                          {"building", row.subject.empty() ? building_name(row.building) : tr(row.subject)},
                          {"amount", signed_number(value)}});
        case Config::RULE_TEXT_BONUS_BUILDING:
            return tr(k, {{"building", building_name(row.building)}});
        case Config::RULE_TEXT_QUALITY_ADJACENT:
            return tr(k, {{"quality", quality}, {"building", building_name(row.building)}});
        case Config::RULE_TEXT_BONUS_TERRAIN: {
            // Names the second terrain the building gains from, at index 1; with fewer than two
            // the placeholder is filled with an empty text.
            const Config::BuildingRecord* rec = Config::building_of(row.building);
            std::string terrain =
                rec && rec->yield_vacant.size() > 1 ? terrain_name(rec->yield_vacant[1]) : "";
            return tr(k, {{"heart", heart}, {"building", building_name(row.building)}, {"terrain", terrain}});
        }
        // The amount keeps its plus here; yield_line_text() swaps it for "x " in its multiplier
        // lines.
        case Config::RULE_TEXT_MULTIPLIER:
            return tr(k, {{"amount", signed_number(value)}, {"building", building_name(row.building)}});
        case Config::RULE_TEXT_RATIO:
            return tr(k, {{"amount", ratio(value)}});
        case Config::RULE_TEXT_HOUSE_CAP_BONUS:
            // The flag only switches the house's hidden third bonus on; the text names that bonus.
            return tr(k, {{"heart", heart}, {"quality", quality}, {"amount", "+10"}});
        // The count is passed twice: as a number, by which tr_n picks the plural form, and as
        // formatted digits for the text.
        case Config::RULE_TEXT_FIRST_N:
            return tr_n(k, whole(value), {{"amount", unsigned_number(value)}});
        case Config::RULE_TEXT_FIRST_N_QUALITY:
            return tr_n(k, whole(value), {{"quality", quality}, {"amount", unsigned_number(value)}});
        // Works in two steps: the points phrase is translated with its own plural form and then
        // placed into the rule's text.
        case Config::RULE_TEXT_MASTERY_POINTS: {
            // One point has its own text; any other count takes the language's plural form of the other.
            std::string points = tr_n(whole(value) == 1 ? "T_UI_MASTERY_POINT" : "T_UI_MASTERY_POINTS",
                                      whole(value), {{"amount", unsigned_number(value)}});
            return tr(k, {{"mastery_points", points}});
        }
    }
    return {};
}

}  // namespace hx::Stringify
