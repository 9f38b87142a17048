/*
 * Fills one ordered table with region arrivals, then blessings, then curses, and serves it by
 * reference once the first call has built it. An arrival carries only texts, while blessings and
 * curses also have a trigger and effects. The fire curses add a requirement, so whether they fit
 * depends on the state of the settlement. Keys for arrivals come from arrival_event_key, both when
 * the table is filled and when a caller looks one up.
 */
#include "core/config/events.h"

namespace hx::Config {

namespace {

// Wraps one rule value and its amount in a record with a single FX_UPDATE_GLOBAL entry. The sign
// is passed on as given, so -1 on a cost is a blessing and 1 a curse.
EffectRecord global_fx(const std::string& key, double amount) {
    return fx::record({{FX_UPDATE_GLOBAL, fx::globals({{key, amount}})}});
}

OrderedMap<std::string, Event> make_events() {
    OrderedMap<std::string, Event> e;
    // Arrival texts count regions from 1 while the keys count from 0.
    for (int region = 0; region < 6; ++region) {
        // Region 0 is stored under "arrival_0" but shows T_REGION_1_ARRIVAL_TITLE and
        // T_REGION_1_ARRIVAL_TEXT; region 5, the last, shows the texts numbered 6.
        const std::string n = std::to_string(region + 1);
        e.set(arrival_event_key(region),
              Event{.name = "T_REGION_" + n + "_ARRIVAL_TITLE", .desc = "T_REGION_" + n + "_ARRIVAL_TEXT"});
    }
    e.set("positive_1", Event{.name = "T_EVENT_EXPLORATION_7",
                              .desc = "T_EVENT_EXPLORATION_7_DESC",
                              .trigger = EVENT_EXPLORATION,
                              .effects = global_fx("currency_cap", 1)});
    e.set("positive_2", Event{.name = "T_EVENT_EXPLORATION_10",
                              .desc = "T_EVENT_EXPLORATION_10_DESC",
                              .trigger = EVENT_EXPLORATION,
                              .effects = global_fx("winter_modifier", -1)});
    e.set("positive_3", Event{.name = "T_EVENT_EXPLORATION_12",
                              .desc = "T_EVENT_EXPLORATION_12_DESC",
                              .trigger = EVENT_EXPLORATION,
                              .effects = global_fx("quality_roll_chance", 0.01)});
    e.set("positive_4", Event{.name = "T_EVENT_EXPLORATION_8",
                              .desc = "T_EVENT_EXPLORATION_8_DESC",
                              .trigger = EVENT_EXPLORATION,
                              .effects = global_fx("exploration_cost", -1)});
    // Every curse has a twin with its own texts, so each curse effect is two candidates.
    e.set("negative_1", Event{.name = "T_EVENT_RANDOM_4",
                              .desc = "T_EVENT_RANDOM_4_DESC",
                              .trigger = EVENT_RANDOM,
                              .effects = global_fx("winter_modifier", 2)});
    // The twin needs a key of its own to stand beside the first entry. Amounts are written out in
    // both, so a change to one curse has to be made in its twin too.
    e.set("negative_1b", Event{.name = "T_EVENT_RANDOM_4B",
                               .desc = "T_EVENT_RANDOM_4B_DESC",
                               .trigger = EVENT_RANDOM,
                               .effects = global_fx("winter_modifier", 2)});
    e.set("negative_2", Event{.name = "T_EVENT_RANDOM_9",
                              .desc = "T_EVENT_RANDOM_9_DESC",
                              .trigger = EVENT_RANDOM,
                              .effects = global_fx("construction_cost", 1)});
    e.set("negative_2b", Event{.name = "T_EVENT_RANDOM_9B",
                               .desc = "T_EVENT_RANDOM_9B_DESC",
                               .trigger = EVENT_RANDOM,
                               .effects = global_fx("construction_cost", 1)});
    e.set("negative_3", Event{.name = "T_EVENT_RANDOM_6",
                              .desc = "T_EVENT_RANDOM_6_DESC",
                              .trigger = EVENT_RANDOM,
                              .effects = global_fx("exploration_cost", 1)});
    e.set("negative_3b", Event{.name = "T_EVENT_RANDOM_6B",
                               .desc = "T_EVENT_RANDOM_6B_DESC",
                               .trigger = EVENT_RANDOM,
                               .effects = global_fx("exploration_cost", 1)});
    // A fire needs something to burn: three finished buildings, the homestead not counted.
    e.set("negative_4", Event{.name = "T_EVENT_RANDOM_3",
                              .desc = "T_EVENT_RANDOM_3_DESC",
                              .trigger = EVENT_RANDOM,
                              .requirements = Requirements{.building_count = 3},
                              .effects = fx::record({{FX_DESTROY_RANDOM_BUILDINGS, fx::destroy(1)}})});
    // Requirements belong to the single entry, so the twin repeats the building count. Without it,
    // this fire could qualify with fewer than three buildings while negative_4 did not.
    e.set("negative_4b", Event{.name = "T_EVENT_RANDOM_3B",
                               .desc = "T_EVENT_RANDOM_3B_DESC",
                               .trigger = EVENT_RANDOM,
                               .requirements = Requirements{.building_count = 3},
                               .effects = fx::record({{FX_DESTROY_RANDOM_BUILDINGS, fx::destroy(1)}})});
    return e;
}

}  // namespace

// Does not check the range: region 6 gives "arrival_6", which the table does not hold, so a lookup
// through `events.find` returns nullptr.
std::string arrival_event_key(int region) {
    return "arrival_" + std::to_string(region);
}

const OrderedMap<std::string, Event>& event_table() {
    static const OrderedMap<std::string, Event> table = make_events();
    return table;
}

}  // namespace hx::Config
