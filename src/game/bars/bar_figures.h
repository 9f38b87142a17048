#pragma once
// What the top bar's figures show, worked out from the records alone so the bar only draws them: the
// upgrade bar's fill and label, the house notice over the cap, the toll warning, the toll range text
// and the year dial.
#include <optional>
#include <string>

namespace hx {
class Data;
class Logic;
struct GameRecord;
}  // namespace hx

namespace hx::game::bar_figures {

struct UpgradeBar {
    double fill = 0;          // 0 to 1
    std::optional<int> next;  // the label: the next threshold, while one is to come
    bool draining = false;    // an upgrade runs: the bar empties as it goes
};
// The bar at rest (no upgrade under way, more to come), full once the upgrade completed, and draining
// as 1 - progress while one runs.
UpgradeBar upgrade_bar(const Data& data);

// A harvest of the current gain would pass the cap; never in moons 10 and 11.
bool house_notice(const Data& data);
// From moon 9 on, with less heart than the toll's maximum, the toll amount jitters.
bool toll_jitter(const GameRecord& game);
// "min–max" (an en dash).
std::string toll_range(const GameRecord& game);
// The year so far in moons, 0 to below 12, always within the moon the game is in.
double year_dial(const GameRecord& game);
// The gain as the bar prints it: two digits kept, shown as a whole number with its sign.
std::string gain_text(const GameRecord& game);

}  // namespace hx::game::bar_figures
