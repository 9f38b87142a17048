/*
 * Maps translation keys to the placeholder names the code fills for them, and checks texts against
 * that list. The data is one constant table: placeholders_for_key turns a row into lists of names
 * and adds optional icon names by the shape of the key. check_placeholders compares those lists
 * with the names placeholders_of finds in a text, and count_placeholder reads the count column of
 * the same rows. Nothing changes at run time, so calls need no order.
 */
#include "core/text/text_keys.h"

#include <algorithm>

#include "core/text/translation.h"

namespace hx {

namespace {

// The views point at string literals, so the whole table can be constexpr. A name in count has to
// stand in required too, because check_placeholders looks only at the required and optional lists.
struct Row {
    std::string_view key;
    std::string_view required;  // space-separated names
    std::string_view count{};   // the one that holds a count, when the text has plural forms
};

// Kept beside the code that fills them: effect texts, building details, screens and overlays.
constexpr Row rows[] = {
    {"T_ACTION_RAZE_RETURN", "heart amount"},
    {"T_ADJACENT_BUILDING", "building"},
    {"T_ADJACENT_TO_OTHER_THAN", "building"},
    {"T_ADJACENT_FX_QUALITY", "quality"},
    {"T_ADJACENT_FX_BUILDING_EXCEPT", "building"},
    {"T_UI_REQUIRES_X", "x"},
    {"T_UI_HIGH_QUALITY_TILE", "quality"},
    {"T_EFFECT_HARVEST_DOUBLED", "building"},
    {"T_EFFECT_HARVEST_TRIPLED", "building"},
    {"T_EFFECT_HEART_CHANGE", "heart changeword amount"},
    {"T_EFFECT_CONSTRUCTION_CONCURRENCY", "amount"},
    {"T_EFFECT_EXPLORATION_CONCURRENCY", "amount"},
    {"T_EFFECT_ACTION_COST", "heart action amount"},
    {"T_EFFECT_ACTION_TIME", "action amount"},
    {"T_EFFECT_QUALITY_CHANCE", "quality amount"},
    {"T_EFFECT_HARVEST", "heart amount"},
    {"T_EFFECT_HARVEST_VACANT", "heart tiles"},
    {"T_EFFECT_STARTING_HEART", "heart amount"},
    {"T_EFFECT_HEART_CAP", "heart amount"},
    {"T_EFFECT_TILE_GAIN_VACANT_SUM", "heart amount"},
    {"T_EFFECT_WINTER_INTEREST", "heart changeword amount"},
    {"T_EFFECT_WINTER_SAVES", "amount"},
    {"T_EFFECT_WINTER_MODIFIER", "heart winter amount"},
    {"T_EFFECT_WINTER_PER_YEAR", "heart winter amount"},
    {"T_EFFECT_TILE_GAIN_BUILDING", "heart building amount"},
    {"T_EFFECT_BONUS_BUILDING", "building"},
    {"T_EFFECT_QUALITY_ADJACENT", "quality building"},
    {"T_EFFECT_BONUS_TERRAIN", "heart building terrain"},
    {"T_EFFECT_HARVEST_MULTIPLIER", "amount building"},
    {"T_EFFECT_EVENT_RATIO", "amount"},
    {"T_EFFECT_THRESHOLD_WIN", "heart amount"},
    {"T_EFFECT_THRESHOLD_UPGRADE", "heart amount"},
    {"T_EFFECT_HOUSE_CAP_BONUS", "heart quality amount"},
    {"T_EFFECT_UNIQUE_FREE", "heart"},
    {"T_EFFECT_FIRST_N_QUALITY", "quality amount", "amount"},
    {"T_EFFECT_FIRST_N_BUILDINGS_INSTANT", "amount", "amount"},
    {"T_EFFECT_TERRAFORM", "amount quality", "amount"},
    {"T_EFFECT_VEGVISIR_ZERO", "heart"},
    {"T_EFFECT_MASTERY_AT_START", "mastery_points"},
    {"T_EFFECT_CURIOSITY_CAPACITY", "heart amount"},
    {"T_UI_MASTERY_POINT", "amount"},
    {"T_UI_MASTERY_POINTS", "amount", "amount"},
    {"T_UI_BUILDING_YIELD", "heart amount"},
    {"T_UI_BUILDING_BASE_YIELD", "heart amount"},
    {"T_UI_ACTION_COMPLETED", "action"},
    {"T_UI_FILE_SET_ASIDE", "file target"},
    {"T_UI_FILE_BLOCKED", "file"},
    {"T_UI_SAVE_FAILED", "file"},
    {"T_UI_ACTION_CANCELLED", "action"},
    {"T_UI_CANCEL_ACTION", "action"},
    {"T_UI_WINTER_SAVE_DESC", "heart"},
    {"T_UI_WINTER_SAVE_LEFT", "amount"},
    {"T_COMPLETE_DESC", "winters clan_name region_name", "winters"},
    {"T_MASTERY_RANK", "number"},
    {"T_SAGA_MULTIPLIER", "amount"},
    {"T_UI_LANDMARK_EFFECT", "saga"},
    {"T_UI_UNLOCKED_SETTLEMENT", "number", "number"},
    {"T_UI_RENOWN_TOTAL", "number"},
    {"T_UI_PRICE", "number"},
    {"T_UI_LABEL_VALUE", "label value"},
    {"T_UI_SAGAS_WON", "number"},
    {"T_UI_SETTLEMENTS_WON", "number"},
    {"T_UI_YEAR_N", "number"},
    // {winters} and {moons} of these two are filled with the counted texts below.
    {"T_UI_SAGA_PROGRESS", "what winters moons"},
    {"T_UI_N_WINTERS", "amount", "amount"},
    {"T_UI_N_MOONS", "amount", "amount"},
    {"T_UI_DAILY_RESET", "time"},
    {"T_UI_DAILY_RESULT", "score"},
    // {year} and {moons} are filled with "T_UI_YEAR_N" and "T_UI_N_MOONS".
    {"T_UI_WATCH_TITLE", "player"},
    {"T_UI_WATCH_PROGRESS", "year moons"},
    {"T_UI_WATCH_SPEED", "number"},
    {"T_UI_WATCH_WON", "moons"},
    {"T_UI_WATCH_LOST", "moons"},
    {"T_WEEKLY_GAUNTLET_PROGRESS", "amount moons"},
    // Quest objectives: {amount} always, {building} for the harvest quests; icons are optional.
    {"T_QUEST_BUILDING_OBJECTIVE", "amount building"},
    {"T_QUEST_UPGRADE_OBJECTIVE", "amount", "amount"},
    {"T_QUEST_HOUSES_OBJECTIVE", "amount", "amount"},
    {"T_QUEST_PRODUCTION_OBJECTIVE", "amount"},
    {"T_QUEST_UNIQUES_OBJECTIVE", "amount", "amount"},
    {"T_QUEST_ALL_PRODUCTION_OBJECTIVE", "amount", "amount"},
    {"T_QUEST_GOTHI_OBJECTIVE", "amount"},
    {"T_QUEST_EXCESS_OBJECTIVE", "amount"},
    {"T_QUEST_SEA_OBJECTIVE", "amount", "amount"},
};

// Runs of spaces and spaces at either end give no empty names, and an empty list gives an empty
// vector.
std::vector<std::string> split(std::string_view names) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < names.size()) {
        std::size_t j = names.find(' ', i);
        if (j == std::string_view::npos) j = names.size();
        if (j > i) out.emplace_back(names.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// The size test has to come first: with a longer suffix the subtraction would wrap and substr
// would throw.
bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// A key that matches neither a row nor a pattern below gets two empty lists, so check_placeholders
// reports each placeholder in its text as unexpected.
KeyPlaceholders placeholders_for_key(std::string_view key) {
    KeyPlaceholders p;
    // Tutorial keys are known by prefix alone and return before the table is read, so a row for
    // one would have no effect.
    if (key.substr(0, 11) == "T_TUTORIAL_") {
        p.optional = {"heart", "quality", "time", "home", "saga", "landmark"};
        return p;
    }
    // The scan runs on after a match, so of two rows with one key the last would count here and
    // the first in count_placeholder. Keep keys unique.
    for (const Row& r : rows)
        if (r.key == key) p.required = split(r.required);
    // Runs after the table scan, so T_QUEST_SEA_OBJECTIVE requires amount and may also show heart
    // and home.
    if (key.substr(0, 8) == "T_QUEST_" && ends_with(key, "_OBJECTIVE")) p.optional = {"heart", "home"};
    return p;
}

// Compares both ways, so a misspelt name shows up twice: "{heart} {amout}" for T_EFFECT_HARVEST
// gives "T_EFFECT_HARVEST: missing {amount} unexpected {amout}".
std::string check_placeholders(std::string_view key, std::string_view text) {
    KeyPlaceholders want = placeholders_for_key(key);
    // Each name comes once, so a repeated placeholder is reported once.
    std::vector<std::string> have = placeholders_of(text);
    std::string problem;
    for (const auto& name : want.required)
        if (std::find(have.begin(), have.end(), name) == have.end()) problem += " missing {" + name + "}";
    for (const auto& name : have) {
        bool given = std::find(want.required.begin(), want.required.end(), name) != want.required.end() ||
                     std::find(want.optional.begin(), want.optional.end(), name) != want.optional.end();
        if (!given) problem += " unexpected {" + name + "}";
    }
    return problem.empty() ? problem : std::string(key) + ":" + problem;
}

// The view points into the constant table and stays valid. An unknown key and a key without plural
// forms both give "".
std::string_view count_placeholder(std::string_view key) {
    for (const Row& r : rows)
        if (r.key == key) return r.count;
    return {};
}

// Lists the table's keys in row order. Tutorial keys are matched by prefix and do not appear.
std::vector<std::string_view> keys_with_placeholders() {
    std::vector<std::string_view> keys;
    for (const Row& r : rows) keys.push_back(r.key);
    return keys;
}

}  // namespace hx
