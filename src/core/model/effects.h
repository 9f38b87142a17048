#pragma once
// The formats in which all content writes rule changes and conditions: effect records, conditional
// effects, requirement records and artifacts. They are values: content tables hold them as const data,
// game records copy them, and the save notation writes them whole.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/config/enums.h"
#include "core/model/box.h"
#include "core/model/ordered_map.h"

namespace hx {

// Rule-value key to amount (an FX_UPDATE_GLOBAL payload, a local change).
using GlobalChanges = OrderedMap<std::string, double>;

// Conditions on an object; absent keys always pass. Fields are in the order the keys are tested.
struct Requirements {
    std::optional<std::vector<std::string>> blocklist;
    std::optional<std::string> has_flag;
    std::optional<std::string> clan_purchase;
    std::optional<int> homestead_upgrade;
    std::optional<int> building_count;
    std::optional<std::vector<std::string>> building;
    std::optional<std::vector<std::string>> building_adjacent;
    std::optional<std::string> adjacent_to_other_than;
    std::optional<std::vector<std::string>> artifact;
    std::optional<int> hagalaz_beaten;
    std::optional<int> saga_wins;
    std::optional<int> settlement_wins;
    std::optional<int> quality;
    std::optional<std::vector<int>> season;
    std::optional<double> currency_min;
    std::optional<double> currency_max;
    std::optional<int> turns_min;
    std::optional<int> turns_max;

    bool empty() const { return *this == Requirements{}; }
    friend bool operator==(const Requirements&, const Requirements&) = default;

    template <class V>
    void fields(V&& v) {
        v("blocklist", blocklist);
        v("has_flag", has_flag);
        v("clan_purchase", clan_purchase);
        v("homestead_upgrade", homestead_upgrade);
        v("building_count", building_count);
        v("building", building);
        v("building_adjacent", building_adjacent);
        v("adjacent_to_other_than", adjacent_to_other_than);
        v("artifact", artifact);
        v("hagalaz_beaten", hagalaz_beaten);
        v("saga_wins", saga_wins);
        v("settlement_wins", settlement_wins);
        v("quality", quality);
        v("season", season);
        v("currency_min", currency_min);
        v("currency_max", currency_max);
        v("turns_min", turns_min);
        v("turns_max", turns_max);
    }
};

struct LocalUpdate {
    std::vector<std::string> target;  // a path of building keys walked from the effect's tile
    GlobalChanges change;
    friend bool operator==(const LocalUpdate&, const LocalUpdate&) = default;
    template <class V>
    void fields(V&& v) {
        v("target", target);
        v("change", change);
    }
};

struct Artifact;
struct ConditionalEffect;

// One payload of an effect record; which alternative is held follows from the kind.
//   FX_CURRENCY_CHANGE, FX_DESTROY_RANDOM_BUILDINGS: double
//   FX_ADD_ARTIFACT: Box<Artifact>
//   FX_UPDATE_GLOBAL: GlobalChanges
//   FX_UPDATE_LOCAL: LocalUpdate
//   FX_UPDATE_REQUIRED: std::vector<ConditionalEffect>
using FxPayload = std::variant<double, Box<Artifact>, GlobalChanges, LocalUpdate, std::vector<ConditionalEffect>>;

// Effect kind to payload, applied in key order.
struct EffectRecord {
    OrderedMap<int, FxPayload> kinds;

    bool empty() const { return kinds.empty(); }
    friend bool operator==(const EffectRecord&, const EffectRecord&) = default;

    // Typed views of a payload; nullptr when the record lacks the kind.
    const GlobalChanges* globals() const;
    GlobalChanges* globals();
    const LocalUpdate* local() const;
    const std::vector<ConditionalEffect>* required() const;
    const Artifact* artifact() const;
    std::optional<double> currency_change() const;
    std::optional<int> destroy_count() const;
};

struct ConditionalEffect {
    Requirements requirements;
    EffectRecord effects;
    bool hidden = false;  // left out of effect texts, nothing else
    friend bool operator==(const ConditionalEffect&, const ConditionalEffect&) = default;
};

struct Artifact {
    int type = FX_TYPE_SETTLEMENT;
    std::string name;  // translation key and identity: one artifact per name in a settlement
    std::string icon;
    std::optional<EffectRecord> effects;
    friend bool operator==(const Artifact&, const Artifact&) = default;
    template <class V>
    void fields(V&& v) {
        v("type", type);
        v("name", name);
        v("icon", icon);
        v("effects", effects);
    }
};

// Builders for content tables, so a table row reads like the data it is.
namespace fx {
inline FxPayload currency(double amount) { return amount; }
inline FxPayload destroy(int count) { return static_cast<double>(count); }
inline FxPayload artifact(Artifact a) { return Box<Artifact>(std::move(a)); }
inline FxPayload globals(GlobalChanges g) { return g; }
inline FxPayload local(std::vector<std::string> target, GlobalChanges change) {
    return LocalUpdate{std::move(target), std::move(change)};
}
inline FxPayload required(std::vector<ConditionalEffect> list) { return list; }
EffectRecord record(std::initializer_list<std::pair<int, FxPayload>> kinds);
}  // namespace fx

}  // namespace hx
