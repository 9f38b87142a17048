#pragma once
// Events: the region arrivals shown at a settlement's start, and the blessings and curses drawn on
// event tiles. The table order is the candidate order of the seeded draw, so it must not change.
#include <optional>
#include <string>
#include <string_view>

#include "core/config/keyed_table.h"
#include "core/model/effects.h"
#include "core/model/ordered_map.h"

namespace hx {

struct Event {
    std::string name;
    std::string desc;
    std::optional<int> trigger;  // EVENT_EXPLORATION (blessing), EVENT_RANDOM (curse), none (arrival)
    std::optional<Requirements> requirements;  // judged without a tile
    std::optional<EffectRecord> effects;

    friend bool operator==(const Event&, const Event&) = default;
    template <class V>
    void fields(V&& v) {
        v("name", name);
        v("desc", desc);
        v("trigger", trigger);
        v("requirements", requirements);
        v("effects", effects);
    }
};

namespace Config {

const OrderedMap<std::string, Event>& event_table();
inline constexpr KeyedTableView<Event, &event_table> events{};

// Arrival events are keyed by the region index counted from 0 ("arrival_0").
std::string arrival_event_key(int region);

}  // namespace Config
}  // namespace hx
