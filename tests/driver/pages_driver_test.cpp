// The driver and the rules reach only pages the game has: every screen changed to and every overlay
// opened over the long replay is in the page table, and so is every overlay the driver acts on.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "core/driver/cmd_overlay.h"
#include "core/screens/page_table.h"
#include "long_replay.h"

namespace hx::test {
namespace {

TEST(DriverPages, every_screen_and_overlay_of_the_long_replay_is_a_page_of_the_game) {
    std::ifstream script(std::string(HEXSTEAD_SCENARIOS) + "/long_replay.jsonl");
    ASSERT_TRUE(script);
    TempDir dir;
    ReplayPlayer player{dir.path(), nullptr};
    std::set<std::string> screens, overlays;
    std::string line, answer;
    while (std::getline(script, line)) {
        ASSERT_TRUE(player.play(line, answer)) << line;
        const Json reply = Json::parse(answer, nullptr, false);
        if (!reply.is_object()) continue;
        for (const Json& s : reply.value("signals", Json::array()))
            if (s.is_array() && s.size() >= 2 && s[0] == "screen_changed")
                screens.insert(s[1].get<std::string>());
        for (const Json& o : reply.value("opened", Json::array()))
            if (o.is_array() && !o.empty()) overlays.insert(o[0].get<std::string>());
    }
    // The replay goes through the game's main roads: an empty set would mean the answers changed shape.
    EXPECT_GE(screens.size(), 8u);
    EXPECT_GE(overlays.size(), 6u);
    for (const std::string& key : screens) EXPECT_NE(find_screen_page(key), nullptr) << "screen " << key;
    for (const std::string& key : overlays) EXPECT_NE(find_overlay_page(key), nullptr) << "overlay " << key;
}

TEST(DriverPages, every_overlay_the_driver_acts_on_is_an_overlay_of_the_game) {
    for (const auto& row : driver::overlay_commands())
        EXPECT_NE(find_overlay_page(row.key), nullptr) << row.key;
}

}  // namespace
}  // namespace hx::test
