/*
 * Builds the achievement table from an ordered list of keys, deriving the text keys and the icon
 * path of each row. The table is made on the first call and shared by reference afterwards.
 */
#include "core/config/achievements.h"

namespace hx::Config {

namespace {

Achievement achievement_row(std::string_view key, int icon) {
    const std::string k(key);
    return Achievement{.key = k,
                       .name = k,
                       .desc = k + "_DESC",
                       .icon = "assets/achievements/" + std::to_string(icon) + ".png"};
}

OrderedMap<std::string, Achievement> make_achievements() {
    OrderedMap<std::string, Achievement> table;
    int icon = 1;
    // The place in this list, not the number in the key, picks the icon: won_with_one_house is
    // sixth, so T_ACHIEVEMENT_18 gets 6.png. Inserting a key midway shifts the icon of each one
    // after it.
    for (std::string_view key :
         {achievement::settlement_won, achievement::landmark_explored, achievement::saga_won,
          achievement::won_without_pause, achievement::won_quickly, achievement::won_with_one_house,
          achievement::won_with_many_uniques, achievement::won_slowly, achievement::far_exploration,
          achievement::total_yield, achievement::gothi_yield, achievement::won_without_mastery,
          achievement::saga_won_quickly, achievement::saga_all_landmarks, achievement::saga_won_hagalaz_4}) {
        table.set(std::string(key), achievement_row(key, icon++));
    }
    return table;
}

}  // namespace

const OrderedMap<std::string, Achievement>& achievement_table() {
    static const OrderedMap<std::string, Achievement> table = make_achievements();
    return table;
}

}  // namespace hx::Config
