/*
 * Lays out the saved state as two trees: a saga, with summaries of its settlements and at most one
 * game in progress, and a profile with the player's totals. The defaulted equality compares member
 * by member, so a new member takes part by itself, but it reaches a visitor only once fields()
 * names it. Numbers that stand for an enumeration or a table index are plain ints, which can hold
 * a value with no meaning; in_range() is the test for that. Ordered maps make the order of entries
 * part of a record, both when walked and when compared.
 */
#pragma once
// The records of the game: plain value trees that Data holds and the save files write whole.
// Each struct lists its fields once in fields(); that list drives the save notation and the driver's
// JSON. A new record is a copy of its default-constructed template.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config/enums.h"
#include "core/config/rule_values.h"
#include "core/model/cube.h"
#include "core/model/effects.h"
#include "core/model/ordered_map.h"

namespace hx {

// A fresh profile or saga carries its own version text; the two are numbered apart, so one can
// change without the other.
inline constexpr const char* PROFILE_VERSION = "0.6.0";
inline constexpr const char* SAGA_VERSION = "2.3.0";

struct StatusEntry {
    int type = STATUS_EXPLORING;
    double time_total = 0;
    double time_left = 0;
    int cost = 0;
    std::string building;
    friend bool operator==(const StatusEntry&, const StatusEntry&) = default;
    // Not const, as the visitor is handed references to the members: one list can then fill a
    // record from a file as well as write it out.
    template <class V>
    void fields(V&& v) {
        v("type", type);
        v("time_total", time_total);
        v("time_left", time_left);
        v("cost", cost);
        v("building", building);
    }
};

struct TileRecord {
    int terrain = TERRAIN_BOG;
    int variation = 0;
    int quality = QUALITY_NORMAL;
    std::optional<std::string> building;
    int cost = 0;
    double currency_gain = 0;
    int state = STATE_UNEXPLORED;
    int unique = UNIQUE_NONE;
    // The timed action under way: a tile holds at most one (a file with more is out of range). Written
    // as a list, empty or of one, as the save files always had it; read it through active_status().
    std::vector<StatusEntry> status;
    friend bool operator==(const TileRecord&, const TileRecord&) = default;
    // The pointer leads into the status list, so set_active_status() and clear_active_status()
    // leave it stale.
    const StatusEntry* active_status() const { return status.empty() ? nullptr : &status.front(); }
    StatusEntry* active_status() { return status.empty() ? nullptr : &status.front(); }
    // A new action takes the tile's one place; finishing or cancelling it leaves the tile idle.
    void set_active_status(StatusEntry entry) { status.assign(1, std::move(entry)); }
    void clear_active_status() { status.clear(); }
    template <class V>
    void fields(V&& v) {
        v("terrain", terrain);
        v("variation", variation);
        v("quality", quality);
        v("building", building);
        v("cost", cost);
        v("currency_gain", currency_gain);
        v("state", state);
        v("unique", unique);
        v("status", status);
    }
};

// An effect that applies at one tile only: its source tile (none when applied without one) and the
// rule-value amounts it adds there. Written flat: {"source": [x, y, z], "key": amount, ...}.
struct LocalEntry {
    std::optional<Cube> source;
    // Unlike its neighbours this struct has no fields(): its keys come from this map and can
    // differ from entry to entry, so a fixed list could not name them.
    GlobalChanges values;
    friend bool operator==(const LocalEntry&, const LocalEntry&) = default;
};

// Region and clan start at 0, the first row of their tables, and not at the -1 a new GameRecord
// has; in_range() accepts both.
struct SettlementSummary {
    int result = GAME_LOST;
    int quest = QUEST_UPGRADE;
    int region = 0;
    int clan = 0;
    int turn = 0;
    bool landmark = false;
    friend bool operator==(const SettlementSummary&, const SettlementSummary&) = default;
    template <class V>
    void fields(V&& v) {
        v("result", result);
        v("quest", quest);
        v("region", region);
        v("clan", clan);
        v("turn", turn);
        v("landmark", landmark);
    }
};

struct LandmarkState {
    bool found = false;
    friend bool operator==(const LandmarkState&, const LandmarkState&) = default;
    template <class V>
    void fields(V&& v) {
        v("found", found);
    }
};

struct WinterState {
    double base_min = 0;
    double base_max = 0;
    double min = 0;
    double max = 0;
    double lost = 0;
    double interest = 0;
    double production = 0;
    double harvest_sum = 0;
    friend bool operator==(const WinterState&, const WinterState&) = default;
    template <class V>
    void fields(V&& v) {
        v("base_min", base_min);
        v("base_max", base_max);
        v("min", min);
        v("max", max);
        v("lost", lost);
        v("interest", interest);
        v("production", production);
        v("harvest_sum", harvest_sum);
    }
};

struct GameStats {
    int uniques_explored = 0;
    int building_record = 0;
    double heart_gained = 0;
    double heart_lost = 0;
    double heart_spent = 0;
    int rerolls_used = 0;
    int seconds_played = 0;
    double yield_record = 0;
    friend bool operator==(const GameStats&, const GameStats&) = default;
    template <class V>
    void fields(V&& v) {
        v("uniques_explored", uniques_explored);
        v("building_record", building_record);
        v("heart_gained", heart_gained);
        v("heart_lost", heart_lost);
        v("heart_spent", heart_spent);
        v("rerolls_used", rerolls_used);
        v("seconds_played", seconds_played);
        v("yield_record", yield_record);
    }
};

// Both parts are optional and Rng::init() reads them in turn: a seed alone starts the sequence
// from its beginning, a state resumes it where it stood, and with neither the seed counts as 0.
// The state is signed here but holds the same 64 bits as the generator's unsigned one.
struct RngState {
    std::optional<std::int64_t> seed;
    std::optional<std::int64_t> state;
    friend bool operator==(const RngState&, const RngState&) = default;
    template <class V>
    void fields(V&& v) {
        v("seed", seed);
        v("state", state);
    }
};

// A fresh record's globals: its own copy of the globals table.
GlobalChanges default_globals();
// A rule value of a record's globals, for the few rules that write it past the effects; nullptr when
// the record lacks it.
double* find_rule(GlobalChanges& globals, RuleValue id);
const double* find_rule(const GlobalChanges& globals, RuleValue id);
// Writes under the key text of the id, the same key find_rule() looks up, so the two agree on
// where a rule lives.
void set_rule(GlobalChanges& globals, RuleValue id, double value);

struct GameRecord {
    bool started = false;
    // Runs for each default-constructed game, so a new one already holds a value for each row of
    // the table.
    GlobalChanges globals = default_globals();
    // The source sits in the entry and not in the key, so one cube can collect entries from
    // several sources.
    OrderedMap<Cube, std::vector<LocalEntry>> locals;
    OrderedMap<Cube, std::vector<int>> global_required;
    // -1 stands for no region or clan; in_range() lets it pass, so code that indexes the tables
    // must test for it first.
    int region = -1;
    int clan = -1;
    int quest = QUEST_UPGRADE;
    double quest_progress = 0;
    OrderedMap<std::string, Artifact> artifacts;
    std::vector<int> uniques;
    std::vector<std::string> buildings;
    std::vector<std::string> under_construction;
    double upgrade_progress = 0.0;
    // Two worlds with the same tiles added in a different order are unequal, because the map
    // compares its entries as a sequence.
    OrderedMap<Cube, TileRecord> world;
    std::optional<Cube> sea_direction;
    LandmarkState landmark;
    int turn = 0;
    double turn_elapsed = 0;
    int season = SUMMER;
    int mastery_points = 0;
    // Matched to the masteries by position; each entry is an index into that mastery's tiers, and
    // -1 means none.
    std::vector<int> masteries{-1, -1, -1, -1, -1};
    int currency = 0;
    double currency_gain = 0;
    int tiles_explored = 0;
    bool used_pause = false;
    OrderedMap<Cube, std::vector<Cube>> vacant;
    WinterState winter;
    GameStats stats;
    RngState rng;

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
    template <class V>
    void fields(V&& v) {
        v("started", started);
        v("globals", globals);
        v("locals", locals);
        v("global_required", global_required);
        v("region", region);
        v("clan", clan);
        v("quest", quest);
        v("quest_progress", quest_progress);
        v("artifacts", artifacts);
        v("uniques", uniques);
        v("buildings", buildings);
        v("under_construction", under_construction);
        v("upgrade_progress", upgrade_progress);
        v("world", world);
        v("sea_direction", sea_direction);
        v("landmark", landmark);
        v("turn", turn);
        v("turn_elapsed", turn_elapsed);
        v("season", season);
        v("mastery_points", mastery_points);
        v("masteries", masteries);
        v("currency", currency);
        v("currency_gain", currency_gain);
        v("tiles_explored", tiles_explored);
        v("used_pause", used_pause);
        v("vacant", vacant);
        v("winter", winter);
        v("stats", stats);
        v("rng", rng);
    }
};

// The list games holds the summaries and game the settlement being played. The latter is stored by
// value, so copying a saga copies its whole map.
struct SagaRecord {
    std::string version = SAGA_VERSION;
    std::optional<int> type;
    std::optional<std::string> time_string;
    // An index into Config::difficulty, so it starts at the first row and may not be negative.
    int hagalaz = 0;
    OrderedMap<std::string, Artifact> artifacts;
    std::vector<SettlementSummary> games;
    std::optional<GameRecord> game;

    friend bool operator==(const SagaRecord&, const SagaRecord&) = default;
    template <class V>
    void fields(V&& v) {
        v("version", version);
        v("type", type);
        v("time_string", time_string);
        v("hagalaz", hagalaz);
        v("artifacts", artifacts);
        v("games", games);
        v("game", game);
    }
};

struct ProfileDaily {
    std::string time;
    std::string score = "\u2013";  // one en dash: no won result
    friend bool operator==(const ProfileDaily&, const ProfileDaily&) = default;
    template <class V>
    void fields(V&& v) {
        v("time", time);
        v("score", score);
    }
};

struct ProfileGauntlet {
    std::string week;
    std::vector<int> attempts;
    friend bool operator==(const ProfileGauntlet&, const ProfileGauntlet&) = default;
    template <class V>
    void fields(V&& v) {
        v("week", week);
        v("attempts", attempts);
    }
};

struct ProfileSagaStats {
    int plays = 0;
    int wins = 0;
    int highscore = 0;
    // One below the first difficulty, so no row is meant until a value is set; the saga's own
    // field does not allow -1.
    int hagalaz = -1;
    friend bool operator==(const ProfileSagaStats&, const ProfileSagaStats&) = default;
    template <class V>
    void fields(V&& v) {
        v("plays", plays);
        v("wins", wins);
        v("highscore", highscore);
        v("hagalaz", hagalaz);
    }
};

struct ProfileSettlementStats {
    int plays = 0;
    int wins = 0;
    friend bool operator==(const ProfileSettlementStats&, const ProfileSettlementStats&) = default;
    template <class V>
    void fields(V&& v) {
        v("plays", plays);
        v("wins", wins);
    }
};

struct ProfileRecord {
    std::string version = PROFILE_VERSION;
    std::string name = "Anonymous";
    std::string uuid;
    std::vector<std::string> achievements;
    // Runs from 0 to TUTORIAL_STEP_COUNT inclusive, one value more than there are steps.
    int tutorial = 0;
    int renown = 0;
    // Entry i is the rank of row i in Config::perks, so moving rows of that table would hand ranks
    // to other perks. The list may be shorter than the table.
    std::vector<int> perks;
    std::vector<std::string> clans_unlocked;
    ProfileDaily daily;
    ProfileGauntlet gauntlet;
    ProfileSagaStats saga;
    ProfileSettlementStats settlement;

    friend bool operator==(const ProfileRecord&, const ProfileRecord&) = default;
    template <class V>
    void fields(V&& v) {
        v("version", version);
        v("name", name);
        v("uuid", uuid);
        v("achievements", achievements);
        v("tutorial", tutorial);
        v("renown", renown);
        v("perks", perks);
        v("clans_unlocked", clans_unlocked);
        v("daily", daily);
        v("gauntlet", gauntlet);
        v("saga", saga);
        v("settlement", settlement);
    }
};

}  // namespace hx
