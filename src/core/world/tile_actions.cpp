/*
 * Runs the timed actions on tiles (exploring, building, razing, burning, upgrading) from the
 * player's activation to the finished effect. A started action puts a StatusEntry on its tile and
 * the tile's world index into active_; advance counts these down and hands finished ones to
 * complete, while instant actions go to complete directly. Worker counts raised at the start must
 * be lowered again on completion or cancelling. Calls into logic_ may change the world, so tile
 * pointers are fetched again after them. set_up_tiles must run once the world has grown, to price
 * new tiles and pick up resumed actions.
 */
#include "core/world/tile_actions.h"

#include <algorithm>
#include <cmath>

#include "core/config/achievements.h"
#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/logic/logic.h"
#include "core/screens/confirm.h"
#include "core/util.h"

namespace hx {

namespace {

constexpr double moon = Config::time_per_turn;
// A request this close to the end is ignored, so an action cannot be cancelled in the frame it ends.
constexpr double cancel_margin = 0.1;

// Removes only the first match: two buildings of the same key under construction are two entries,
// and finishing one must leave the other.
void erase_one(std::vector<std::string>& list, const std::string& key) {
    auto it = std::find(list.begin(), list.end(), key);
    if (it != list.end()) list.erase(it);
}

KeyedText action_text(const char* line, int status) {
    return {line, {{"action", std::string(Config::label_of(status))}}};
}

// Rule values named by the first-n counters are used up by writing the record, past the effect engine.
bool use_up(GameRecord& game, RuleValue id) {
    double* value = find_rule(game.globals, id);
    // The negated test also rejects a value that is not a number. A counter of 2 grants two calls,
    // and later ones return false without changing it.
    if (value == nullptr || !(*value > 0)) return false;
    *value -= 1;
    return true;
}

}  // namespace

std::string terrain_sound(int kind) {
    switch (kind) {
        case TERRAIN_HOMESTEAD:
            return "TERRAIN_HOMESTEAD";
        case TERRAIN_GRASSLAND:
            return "TERRAIN_GRASSLAND";
        case TERRAIN_WOODLAND:
            return "TERRAIN_WOODLAND";
        case TERRAIN_HIGHLAND:
            return "TERRAIN_HIGHLAND";
        case TERRAIN_SEA:
            return "TERRAIN_SEA";
        case TERRAIN_GLACIER:
            return "TERRAIN_GLACIER";
        case TERRAIN_BOG:
            return "TERRAIN_BOG";
        default:
            return "";
    }
}

// confirm may be null, in which case request_cancel asks nothing and returns false. data and logic
// are held by reference and must outlive this object.
TileActions::TileActions(Data& data, Logic& logic, ConfirmModel* confirm)
    : data_(data), logic_(logic), confirm_(confirm) {}

// A missing rule reads as 0, so as a modifier it adds nothing and as a switch it is off.
double TileActions::global(RuleValue id) const {
    return data_.get_global(id).value_or(0.0);
}

// Null when there is no game or no such tile. The pointer leads into the world's own storage, so
// it must not be kept across a call that may add tiles.
TileRecord* TileActions::tile(const Cube& v) const {
    GameRecord* game = data_.game();
    return game != nullptr ? game->world.find(v) : nullptr;
}

// --- Costs and times ---

void TileActions::set_up_tiles() {
    const GameRecord* game = data_.game();
    if (game == nullptr) return;
    // The number of stored costs serves as the count of tiles already registered, so only newly
    // added ones are visited: with 7 costs and a world of 19 tiles, indexes 7 to 18.
    for (std::size_t i = costs_.size(); i < game->world.size(); ++i) {
        const auto& [v, t] = game->world.at_index(i);
        if (!costs_.contains(v)) costs_.set(v, compute_exploration_cost(v));
        if (t.active_status() != nullptr) mark_active(v);  // a resumed settlement's actions under way
    }
    // A world that was replaced under us (never in play) leaves tiles past the registered count.
    if (costs_.size() < game->world.size()) {
        // Position no longer tells which tiles lack a cost, so the whole world is walked. Repeats
        // do no harm, as mark_active skips an index it already holds.
        for (const auto& [v, t] : game->world) {
            if (!costs_.contains(v)) costs_.set(v, compute_exploration_cost(v));
            if (t.active_status() != nullptr) mark_active(v);
        }
    }
}

// Stored costs do not follow the rules by themselves; until this runs, exploration_cost keeps
// returning the amounts worked out earlier.
void TileActions::update_exploration_costs() {
    for (auto& [v, cost] : costs_) cost = compute_exploration_cost(v);
}

// Gives nullopt for a tile not yet registered; callers here then fall back to
// compute_exploration_cost.
std::optional<int> TileActions::exploration_cost(const Cube& v) const {
    if (const int* c = costs_.find(v)) return *c;
    return std::nullopt;
}

int TileActions::compute_exploration_cost(const Cube& v) const {
    // Distance 3 with a rule value of -1 gives 4 - 1 = 3. The sum cannot go below 0, and a unique
    // tile is free whatever its distance while its rule is on.
    double c = Util::scale_additive(Hex::distance(v)) + global(RULE_EXPLORATION_COST);
    if (c < 0) c = 0;
    const TileRecord* t = tile(v);
    if (t != nullptr && t->unique != UNIQUE_NONE && global(RULE_UNIQUE_EXPLORATION_FREE) > 0) c = 0;
    return static_cast<int>(std::lround(c));
}

double TileActions::exploration_time(const Cube& v) const {
    // Distance 2 with a modifier of -0.25 takes 1.5 moons. The clamp keeps every exploration
    // between one and six moons, however near or far the tile is.
    double t = Util::add_modifiers(moon * Hex::distance(v), {global(RULE_EXPLORATION_TIME)});
    return std::clamp(t, moon, 6 * moon);
}

int TileActions::exploration_moons(const Cube& v) const {
    if (global(RULE_EVERYTHING_INSTANT) > 0) return 0;
    // The same formula as exploration_time, counted in moons and rounded up: 1.5 gives 2.
    // Subtracting 1e-9 keeps a product a hair above a whole number from costing an extra moon.
    // Only the instant rule gives 0.
    double moons = std::ceil(Hex::distance(v) * (1 + global(RULE_EXPLORATION_TIME)) - 1e-9);
    return static_cast<int>(std::clamp(moons, 1.0, 6.0));
}

// A key without a price costs 0, and a fractional price is rounded to the nearest whole heart.
int TileActions::construction_cost(const std::string& key) const {
    // One price for the build overlay's test and the charge: the placement rules' own.
    return static_cast<int>(std::lround(logic_.production().building_cost(key).value_or(0.0)));
}

double TileActions::construction_time(const std::string& key) const {
    const Config::BuildingRecord* b = Config::building_of(key);
    // A key without a record or construction data counts as one moon. A modifier of -0.5 turns 4
    // moons into 2, but no modifier brings the time below one moon.
    int moons = (b != nullptr && b->construction) ? b->construction->moons : 1;
    return std::max(moon, Util::add_modifiers(moons * moon, {global(RULE_CONSTRUCTION_TIME)}));
}

double TileActions::upgrade_time() const {
    return std::max(moon,
                    Util::add_modifiers(Config::upgrade_time * moon, {global(RULE_HOMESTEAD_UPGRADE_TIME)}));
}

// --- Starting actions ---

void TileActions::start(const Cube& v, StatusEntry entry, bool instant) {
    // An instant action skips the tile's status and active_ but ends in the same complete as a
    // countdown. Callers must therefore raise the worker count before calling start, because
    // completion lowers it again.
    if (instant) {
        complete(v, entry);
        return;
    }
    if (TileRecord* t = tile(v)) {
        // Both steps are needed: the entry holds the countdown, but advance visits only tiles
        // listed in active_.
        t->set_active_status(std::move(entry));
        mark_active(v);
    }
}

void TileActions::mark_active(const Cube& v) {
    const GameRecord* game = data_.game();
    if (game == nullptr) return;
    std::optional<std::size_t> i = game->world.index_of(v);
    if (!i) return;
    // active_ is kept sorted and free of duplicates, which the search in advance relies on. Adding
    // 5 to {2, 7} gives {2, 5, 7}; adding 7 again changes nothing.
    auto at = std::lower_bound(active_.begin(), active_.end(), *i);
    if (at == active_.end() || *at != *i) active_.insert(at, *i);
}

// Checks only that a game and the tile exist. Price, path and free explorers are settled
// beforehand by request_exploration.
void TileActions::explore(const Cube& v) {
    GameRecord* game = data_.game();
    if (game == nullptr || tile(v) == nullptr) return;
    StatusEntry entry;
    entry.type = STATUS_EXPLORING;
    entry.time_total = entry.time_left = exploration_time(v);
    // The price is kept in the entry, so cancelling refunds what was paid even if the rules have
    // changed since.
    entry.cost = exploration_cost(v).value_or(compute_exploration_cost(v));
    if (entry.cost > 0) {
        game->stats.heart_spent += entry.cost;
        logic_.production().currency_change(-entry.cost);
    }
    logic_.sfx->play("explore");
    // Must come before start, since an instant exploration completes inside it and lowers the
    // count again.
    logic_.set_busy_explorers(logic_.busy_explorers() + 1);
    start(v, std::move(entry), global(RULE_EVERYTHING_INSTANT) > 0);
}

// Requires a game, a known building and an existing tile; the caller has to have settled placement
// and price, as the charge is made without testing the balance.
void TileActions::build(const Cube& v, const std::string& key) {
    GameRecord* game = data_.game();
    const Config::BuildingRecord* b = Config::building_of(key);
    if (game == nullptr || b == nullptr || tile(v) == nullptr) return;
    StatusEntry entry;
    entry.type = STATUS_BUILDING;
    entry.building = key;
    entry.cost = construction_cost(key);
    entry.time_total = entry.time_left = construction_time(key);

    // The key stays in this list until complete_construction or _cancel_action takes one copy out.
    game->under_construction.push_back(key);
    logic_.set_busy_builders(logic_.busy_builders() + 1);
    game->stats.heart_spent += entry.cost;
    // Kept on the tile as well, because the entry is gone once the building stands and
    // complete_raze works out its refund from this value.
    tile(v)->cost = entry.cost;
    logic_.production().currency_change(-entry.cost);
    logic_.sfx->play("construction");

    bool instant = false;
    // Tested first, so a remaining count is spent even when another rule would have made the
    // building instant anyway.
    if (GameRecord* g = data_.game(); g != nullptr && use_up(*g, RULE_FIRST_N_BUILDINGS_INSTANT)) {
        instant = true;
    } else if (global(RULE_EVERYTHING_INSTANT) > 0 ||
               (b->category == TAG_PRODUCTION && global(RULE_PRODUCTION_INSTANT) > 0)) {
        instant = true;
    }
    start(v, std::move(entry), instant);
}

// Razing occupies a builder, and the building stays on the tile until complete_raze, so cancelling
// has nothing to restore.
void TileActions::raze(const Cube& v) {
    TileRecord* t = tile(v);
    if (t == nullptr || !t->building) return;
    const Config::BuildingRecord* b = Config::building_of(*t->building);
    StatusEntry entry;
    entry.type = STATUS_RAZING;
    entry.time_total = entry.time_left = moon;
    logic_.set_busy_builders(logic_.busy_builders() + 1);
    // Follows the same instant rules as building, except that the first-n counter is neither read
    // nor spent.
    bool instant = global(RULE_EVERYTHING_INSTANT) > 0 ||
                   (b != nullptr && b->category == TAG_PRODUCTION && global(RULE_PRODUCTION_INSTANT) > 0);
    start(v, std::move(entry), instant);
}

void TileActions::burn(const Cube& v) {
    TileRecord* t = tile(v);
    // Fires are set only on buildings without an action; anything else would corrupt the worker counts.
    if (t == nullptr || !t->building || t->active_status() != nullptr) return;
    if (logic_.selected_tile() == v) deselect();
    StatusEntry entry;
    entry.type = STATUS_BURNING;
    entry.time_total = entry.time_left = moon;
    // Never instant, even under RULE_EVERYTHING_INSTANT: a fire burns for one moon. It takes no
    // worker, so its completion gives none back.
    start(v, std::move(entry), false);
}

void TileActions::upgrade() {
    // The default cube is the homestead's tile at the centre. An upgrade takes no worker and
    // charges nothing here.
    TileRecord* t = tile(Cube{});
    if (t == nullptr || t->active_status() != nullptr) return;
    StatusEntry entry;
    entry.type = STATUS_UPGRADING;
    entry.time_total = entry.time_left = upgrade_time();
    logic_.sfx->play("upgrade_started");
    start(Cube{}, std::move(entry), global(RULE_EVERYTHING_INSTANT) > 0);
}

// --- Advancing and completing ---

void TileActions::advance(double delta) {
    // Indexes, not iterators: a completion may add tiles (exploring) and so move the world's storage,
    // and may start actions on tiles further on, which then advance in this same tick as they would
    // in a walk over every tile.
    for (std::size_t next = 0;;) {
        GameRecord* game = data_.game();
        if (game == nullptr) return;
        // Searching afresh from next finds entries added by a completion. After index 4, a newly
        // marked 9 still advances in this call, while a newly marked 2 waits for the next one.
        auto at = std::lower_bound(active_.begin(), active_.end(), next);
        if (at == active_.end()) return;
        const std::size_t i = *at;
        next = i + 1;
        // Completing and cancelling leave their index in active_; it is dropped here on the next
        // visit, once the tile carries no action.
        if (i >= game->world.size() || game->world.at_index(i).second.active_status() == nullptr) {
            active_.erase(at);
            continue;
        }
        auto& [v, t] = game->world.at_index(i);
        StatusEntry& active = *t.active_status();
        active.time_left -= delta;
        // The finished share of the upgrade: with 3 of 4 moons left it is 0.25.
        if (active.type == STATUS_UPGRADING && active.time_total > 0)
            game->upgrade_progress = 1 - active.time_left / active.time_total;
        if (active.time_left > 0) continue;
        // The entry is taken off the tile before its effects run, so code called by complete sees
        // a tile free for a new action. The cube is copied because the reference to it may not
        // survive a completion that adds tiles.
        StatusEntry done = std::move(active);
        t.clear_active_status();
        const Cube cube = v;
        complete(cube, done);
    }
}

// Also called straight from start, so the effects must come from the entry passed in and not from
// the tile's active status.
void TileActions::complete(const Cube& v, const StatusEntry& entry) {
    switch (entry.type) {
        case STATUS_EXPLORING:
            complete_exploration(v);
            break;
        case STATUS_BUILDING:
            complete_construction(v, entry.building);
            break;
        case STATUS_RAZING:
            complete_raze(v);
            break;
        case STATUS_BURNING:
            // Goes directly to remove_building: unlike a raze, a fire has no builder to release
            // and pays no refund.
            remove_building(v);
            break;
        case STATUS_UPGRADING:
            logic_.homestead().upgrade_complete();
            pop_label.emit(v, action_text("T_UI_ACTION_COMPLETED", STATUS_UPGRADING));
            break;
        default:
            break;
    }
}

void TileActions::complete_exploration(const Cube& v) {
    TileRecord* t = tile(v);
    if (t == nullptr) return;
    // The new state is in place before tile_explore runs, and the conditions below read the state
    // and terrain as that call left them.
    t->state = t->unique > UNIQUE_NONE ? STATE_UNIQUE : STATE_BUILDABLE;
    logic_.set_busy_explorers(logic_.busy_explorers() - 1);
    logic_.tile_explore(v);
    // World generation and the outcome have run: the tile is looked up again.
    t = tile(v);
    GameRecord* game = data_.game();
    if (t == nullptr || game == nullptr) return;
    // use_up stands last in the condition, so only a buildable tile that is not a glacier spends
    // one of the counted upgrades.
    if (t->state == STATE_BUILDABLE && t->terrain != TERRAIN_GLACIER && use_up(*game, RULE_FIRST_N_QUALITY))
        t->quality = QUALITY_HIGH;
    if (Hex::distance(v) >= Config::achievement::far_exploration_distance)
        data_.unlock_achievement(Config::achievement::far_exploration);
}

void TileActions::complete_construction(const Cube& v, const std::string& key) {
    TileRecord* t = tile(v);
    GameRecord* game = data_.game();
    if (t == nullptr || game == nullptr) return;
    logic_.set_busy_builders(logic_.busy_builders() - 1);
    t = tile(v);
    t->building = key;
    t->state = STATE_BUILDING;
    // May be null for an unknown key: the building is still placed, and the label shows the key
    // instead of a name.
    const Config::BuildingRecord* b = Config::building_of(key);
    // Before building_add, so the building's quality-bound effects see the new quality.
    if (b != nullptr && b->category == TAG_PRODUCTION && use_up(*game, RULE_FIRST_N_TERRAFORM))
        t->quality = QUALITY_HIGH;
    // Taken out before building_add, so the rules run there do not find this building both
    // standing and under construction.
    erase_one(game->under_construction, key);
    logic_.production().building_add(key, v);
    pop_label.emit(
        v, KeyedText{"T_UI_ACTION_COMPLETED", {{"action", b != nullptr ? std::string(b->name) : key}}});
}

void TileActions::complete_raze(const Cube& v) {
    TileRecord* t = tile(v);
    if (t == nullptr) return;
    logic_.set_busy_builders(logic_.busy_builders() - 1);
    t = tile(v);
    // Half the price paid, rounded down: 7 gives 3, and 1 gives 0, which skips the currency change
    // altogether.
    int refund = static_cast<int>(std::floor(t->cost * 0.5));
    if (refund > 0) logic_.production().currency_change(refund);
    remove_building(v);
}

void TileActions::remove_building(const Cube& v) {
    TileRecord* t = tile(v);
    if (t == nullptr || !t->building) return;
    // Copied first, because the reset destroys the string that building_remove still needs. By
    // that call the tile is already empty and buildable.
    std::string key = *t->building;
    t->building.reset();
    t->state = STATE_BUILDABLE;
    logic_.production().building_remove(key, v);
}

// --- Cancelling ---

bool TileActions::match_status(const Cube& v, std::initializer_list<int> types) const {
    const TileRecord* t = tile(v);
    const StatusEntry* s = t != nullptr ? t->active_status() : nullptr;
    // False for a missing tile or one without an action, so a true result also proves that both
    // the tile and its active status exist.
    return s != nullptr && std::find(types.begin(), types.end(), s->type) != types.end();
}

bool TileActions::can_cancel(const Cube& v) const {
    if (!match_status(v, {STATUS_EXPLORING, STATUS_BUILDING, STATUS_RAZING})) return false;
    // Dereferenced without a test because match_status has just found the entry. Burning and
    // upgrading fail that test and so cannot be cancelled.
    return tile(v)->active_status()->time_left >= cancel_margin;
}

void TileActions::_cancel_action(const Cube& v) {
    TileRecord* t = tile(v);
    GameRecord* game = data_.game();
    if (t == nullptr || game == nullptr ||
        !match_status(v, {STATUS_EXPLORING, STATUS_BUILDING, STATUS_RAZING}))
        return;
    // A copy, since the entry is cleared from the tile below while its type, building and cost are
    // still needed.
    StatusEntry entry = *t->active_status();
    pop_label.emit(v, action_text("T_UI_ACTION_CANCELLED", entry.type));
    deselect();
    t = tile(v);
    switch (entry.type) {
        case STATUS_EXPLORING:
            logic_.set_busy_explorers(logic_.busy_explorers() - 1);
            break;
        case STATUS_BUILDING:
            // Undoes what build stored, as no building came of it; the refund below uses the
            // entry's own cost.
            t->cost = 0;
            logic_.set_busy_builders(logic_.busy_builders() - 1);
            erase_one(game->under_construction, entry.building);
            break;
        // Only the builder is released. The building was never taken off the tile, so it simply
        // stays.
        case STATUS_RAZING:
            logic_.set_busy_builders(logic_.busy_builders() - 1);
            break;
        default:
            break;
    }
    t = tile(v);
    // The entry goes before the refund, so listeners of the heart change see the tile as it was.
    if (t != nullptr) t->clear_active_status();
    // Returns the full price and takes it out of the spending total, so a cancelled action leaves
    // no trace in the statistics.
    if (entry.cost != 0) {
        game->stats.heart_spent -= entry.cost;
        logic_.production().currency_change(entry.cost);
    }
}

// --- Activation ---

void TileActions::deselect() {
    logic_.tile_deselect();
}

void TileActions::show_refusal(const Cube& v, const std::string& key) {
    logic_.sfx->play("disabled");
    notice.emit(v, key);
}

// Puts the same key into the result that the notice signal carries, so a caller reading the result
// and a listener learn the same reason.
void TileActions::refuse(const Cube& v, const std::string& key, ActivationResult& out) {
    show_refusal(v, key);
    out.what = Activation::NOTICE;
    out.notice = key;
}

// True means only that the question was put; the action runs on until it is confirmed.
bool TileActions::request_cancel(const Cube& v) {
    if (!can_cancel(v)) return false;
    // Captured for the later check: if exploring has ended and a building has begun by the time of
    // the answer, the types differ and nothing is cancelled.
    int type = tile(v)->active_status()->type;
    if (confirm_ == nullptr) return false;
    // The question goes into the overlay's parameters as its keys; whoever shows it translates it.
    confirm_->request(ConfirmModel::label_of(action_text("T_UI_CANCEL_ACTION", type)), "tile " + cube_key(v),
                      "_cancel_action", [this, v, type] {
                          // The question may outlive the action it was about.
                          if (match_status(v, {type})) _cancel_action(v);
                      });
    return true;
}

TileActions::ActivationResult TileActions::request_exploration(const Cube& v) {
    ActivationResult out;
    // NOTHING marks a tile that cannot be explored at all, such as one already under way; a tile
    // refused for a reason the player can act on gives NOTICE.
    out.what = Activation::NOTHING;
    GameRecord* game = data_.game();
    TileRecord* t = tile(v);
    if (game == nullptr || t == nullptr || t->state != STATE_UNEXPLORED || t->active_status() != nullptr)
        return out;
    if (std::string key = exploration_refusal(v); !key.empty()) {
        refuse(v, key, out);
    } else {
        deselect();
        explore(v);
        out.what = Activation::EXPLORE;
    }
    return out;
}

// An empty result means the tile may be explored. With several obstacles the first one tested is
// reported: the path to a unique tile, then hearts, then free explorers.
std::string TileActions::exploration_refusal(const Cube& v) const {
    const GameRecord* game = data_.game();
    const TileRecord* t = tile(v);
    if (game == nullptr || t == nullptr) return {};
    int cost = exploration_cost(v).value_or(compute_exploration_cost(v));
    if (t->unique != UNIQUE_NONE && !Hex::has_neighbouring_passable_tile(game->world, v))
        return "T_UI_FIND_A_WAY";
    if (game->currency < cost) return "T_UI_NOT_ENOUGH_HEART";
    if (logic_.busy_explorers() >= global(RULE_EXPLORERS)) return "T_UI_EXPLORERS_BUSY";
    return {};
}

TileActions::ActivationResult TileActions::activate(const Cube& v) {
    ActivationResult out;
    GameRecord* game = data_.game();
    TileRecord* t = tile(v);
    if (!logic_.clock().is_in_game() || logic_.modal_layers() != 0 || game == nullptr || t == nullptr)
        return out;

    // The first activation only selects the tile; acting on it takes a second activation while it
    // is still selected.
    if (logic_.selected_tile() != v) {
        logic_.sfx->play("click");
        logic_.tile_select(v);
        out.what = Activation::SELECTED;
        return out;
    }
    t = tile(v);
    out.what = Activation::NOTHING;
    if ((t->terrain == TERRAIN_GLACIER && t->state > STATE_UNEXPLORED) || match_status(v, {STATUS_BURNING}))
        return out;

    // Comes before the state tests, because a tile being explored or built on still has its old
    // state and would otherwise start a second action. The result stays NOTHING when the action is
    // too near its end to cancel.
    if (match_status(v, {STATUS_EXPLORING, STATUS_BUILDING, STATUS_RAZING})) {
        if (request_cancel(v)) out.what = Activation::CONFIRM;
        return out;
    }

    // An upgrade under way is not in the list above, so the homestead still opens its overlay
    // during one.
    if (v == Cube{}) {
        deselect();
        logic_.open_overlay("home");
        logic_.sfx->play(terrain_sound(t->terrain));
        out.what = Activation::HOME;
        return out;
    }

    if (t->state == STATE_UNEXPLORED) return request_exploration(v);

    if (t->state == STATE_BUILDABLE) {
        // Read before the calls below, after which the tile pointer may no longer be valid.
        int terrain = t->terrain;
        deselect();
        // The overlay's parameters are a list whose one element is the cube: tile (1, -1, 0) is
        // passed as [[1, -1, 0]].
        logic_.open_overlay("build", Logic::Json::array({Logic::Json::array({v.x, v.y, v.z})}));
        logic_.sfx->play(terrain_sound(terrain));
        out.what = Activation::BUILD;
        return out;
    }

    if (t->state == STATE_BUILDING && t->building) {
        int terrain = t->terrain;
        // Unlike the build branch, this one leaves the tile selected.
        logic_.open_overlay("raze", Logic::Json::array({Logic::Json::array({v.x, v.y, v.z})}));
        logic_.sfx->play(terrain_sound(terrain));
        out.what = Activation::RAZE;
        return out;
    }
    return out;
}

// --- What the tile shows ---

namespace {

// A selected tile whose exploring, building or razing can be cancelled by a second activation.
bool shows_cancel(const TileRecord& t, bool selected) {
    const StatusEntry* s = t.active_status();
    return selected && s != nullptr &&
           (s->type == STATUS_EXPLORING || s->type == STATUS_BUILDING || s->type == STATUS_RAZING);
}

}  // namespace

TileActions::TileIcon TileActions::action_icon(const Cube& v) const {
    const TileRecord* t = tile(v);
    if (t == nullptr) return TileIcon::NONE;
    // ring_icon shows CANCEL in exactly this case, so the centre icon makes way for it.
    if (shows_cancel(*t, logic_.selected_tile() == v)) return TileIcon::NONE;
    if (v == Cube{0, 0, 0}) return TileIcon::HOMESTEAD;
    const StatusEntry* s = t->active_status();
    if (s != nullptr && s->type == STATUS_BURNING) return TileIcon::NONE;
    if (t->state == STATE_UNEXPLORED) return TileIcon::EXPLORE;
    // Buildable and built tiles share one icon, since either can lead to builder's work; glaciers
    // offer none.
    if ((t->state == STATE_BUILDABLE || t->state == STATE_BUILDING) && t->terrain != TERRAIN_GLACIER)
        return TileIcon::BUILD;
    return TileIcon::NONE;
}

TileActions::TileIcon TileActions::ring_icon(const Cube& v) const {
    const TileRecord* t = tile(v);
    const StatusEntry* s = t ? t->active_status() : nullptr;
    // The ring belongs to a running action, so an idle tile has none.
    if (s == nullptr) return TileIcon::NONE;
    if (shows_cancel(*t, logic_.selected_tile() == v)) return TileIcon::CANCEL;
    switch (s->type) {
        case STATUS_EXPLORING:
            return TileIcon::EXPLORE;
        case STATUS_BUILDING:
        case STATUS_RAZING:
            return TileIcon::BUILD;
        case STATUS_UPGRADING:
            return TileIcon::HOMESTEAD;
        case STATUS_BURNING:
            return TileIcon::FIRE;
        default:
            return TileIcon::NONE;
    }
}

TileActions::NamePanel TileActions::name_panel(const Cube& v) const {
    const TileRecord* t = tile(v);
    const GameRecord* game = data_.game();
    if (t == nullptr || game == nullptr) return {};
    // Tested first, so that a landmark or curiosity is not named before it has been explored.
    if (t->state == STATE_UNEXPLORED) return {"T_UI_UNEXPLORED"};
    // Handled apart from the other unique tiles, because its name comes from the game's region and
    // not from the curiosities table.
    if (t->unique == UNIQUE_LANDMARK) {
        const Config::RegionRecord* r = Config::region_of(game->region);
        return r ? NamePanel{std::string(r->landmark.name)} : NamePanel{};
    }
    if (t->unique > UNIQUE_NONE) {
        const Curiosity* c = Config::curiosities.at(t->unique);
        return c ? NamePanel{std::string(c->name)} : NamePanel{};
    }
    if (v == Cube{0, 0, 0}) {
        // Clamped so that a rule value outside the table still picks a label: with four labels,
        // level 7 reads index 3 and a negative level reads index 0.
        const auto level =
            static_cast<std::size_t>(std::clamp(static_cast<int>(global(RULE_HOMESTEAD_UPGRADE)), 0,
                                                static_cast<int>(Config::homestead_labels.size()) - 1));
        return {std::string(Config::homestead_labels[level])};
    }
    NamePanel out;
    if (const Config::TerrainRecord* terrain = Config::terrain_of(t->terrain)) out.name = terrain->name;
    std::string building = t->building ? *t->building : std::string{};
    // The tile's own building is set only on completion, so a building still under construction
    // gets its name from the active entry.
    if (const StatusEntry* s = t->active_status();
        s != nullptr && s->type == STATUS_BUILDING && !s->building.empty())
        building = s->building;
    if (!building.empty())
        if (const Config::BuildingRecord* b = Config::building_of(building)) out.building = b->name;
    return out;
}

}  // namespace hx
