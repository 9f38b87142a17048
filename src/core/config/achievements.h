#pragma once
// Achievements, keyed by the key the profile stores and the platform is told. The table order is
// the order of the achievements screen. Key numbers have gaps; icon numbers run 1 to 15 in order.
#include <string>
#include <string_view>

#include "core/config/keyed_table.h"
#include "core/model/ordered_map.h"

namespace hx {

struct Achievement {
    std::string key;
    std::string name;  // equal to the key
    std::string desc;  // the key followed by "_DESC"
    std::string icon;

    friend bool operator==(const Achievement&, const Achievement&) = default;
    template <class V>
    void fields(V&& v) {
        v("key", key);
        v("name", name);
        v("desc", desc);
        v("icon", icon);
    }
};

namespace Config {

inline constexpr int achievement_count = 15;
// Renown an unlock adds.
inline constexpr int achievement_renown = 25;

// Named by what unlocks them, so the rules never spell a key.
namespace achievement {
inline constexpr std::string_view settlement_won = "T_ACHIEVEMENT_1";
inline constexpr std::string_view landmark_explored = "T_ACHIEVEMENT_2";
inline constexpr std::string_view saga_won = "T_ACHIEVEMENT_3";
inline constexpr std::string_view won_without_pause = "T_ACHIEVEMENT_4";
inline constexpr std::string_view won_quickly = "T_ACHIEVEMENT_5";
inline constexpr std::string_view won_with_one_house = "T_ACHIEVEMENT_18";
inline constexpr std::string_view won_with_many_uniques = "T_ACHIEVEMENT_19";
inline constexpr std::string_view won_slowly = "T_ACHIEVEMENT_8";
inline constexpr std::string_view far_exploration = "T_ACHIEVEMENT_9";
inline constexpr std::string_view total_yield = "T_ACHIEVEMENT_10";
inline constexpr std::string_view gothi_yield = "T_ACHIEVEMENT_16";
inline constexpr std::string_view won_without_mastery = "T_ACHIEVEMENT_17";
inline constexpr std::string_view saga_won_quickly = "T_ACHIEVEMENT_13";
inline constexpr std::string_view saga_all_landmarks = "T_ACHIEVEMENT_14";
inline constexpr std::string_view saga_won_hagalaz_4 = "T_ACHIEVEMENT_15";

// What each asks for.
inline constexpr int won_quickly_moons = 84;            // a settlement won in fewer moons
inline constexpr int won_with_one_house_houses = 1;     // at most this many houses standing at the win
inline constexpr int won_with_many_uniques_count = 25;  // unique tiles explored, at least
inline constexpr int won_slowly_moons = 300;            // a settlement won after this many moons or more
inline constexpr int far_exploration_distance = 15;     // a tile explored this far out or farther
inline constexpr int total_yield_heart = 50;            // heart per harvest, at least
inline constexpr int gothi_yield_heart = 25;            // from one gothi, at least
inline constexpr int saga_won_quickly_moons = 480;      // a saga won in 40 years of 12 moons or fewer
inline constexpr int saga_won_hagalaz_level = 4;
}  // namespace achievement

const OrderedMap<std::string, Achievement>& achievement_table();
inline constexpr KeyedTableView<Achievement, &achievement_table> achievements{};

}  // namespace Config
}  // namespace hx
