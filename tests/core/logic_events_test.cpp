// Signals go out once the operation that emits them is over: a client hears a finished step and can
// end the settlement in answer without cutting the step short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/constants.h"
#include "rules_fixture.h"

namespace hx::testing_rules {
namespace {

struct HeldEvents : RulesFixture {
    // In play with the clock running, one frame short of the end of the moon.
    void at_moons_end(int turn) {
        settings.user.gameplay.pause_harvest = false;
        logic.clock().handle_game_ready();
        logic.clock().set_paused(false);
        logic.production().refresh();
        game().turn = turn;
        game().turn_elapsed = Config::time_per_turn;
        game().currency_gain = 4;
        game().currency = 10;
        log.clear();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e[0] != "tick") out.push_back(e[0].get<std::string>());
        return out;
    }
};

TEST_F(HeldEvents, a_client_hears_the_frame_once_its_moon_has_ended) {
    at_moons_end(0);
    struct Heard {
        bool held;
        int turn;
        int heart;
    };
    std::vector<Heard> heard;
    Connection c = logic.tick.connect([&](double, double, double) {
        heard.push_back({logic.events_held(), data.game()->turn, data.game()->currency});
    });
    logic.frame(0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].held);
    // The tick came before the moon's end in the frame; the client sees the frame's outcome.
    EXPECT_EQ(heard[0].turn, 1);
    EXPECT_EQ(heard[0].heart, 14);
    EXPECT_EQ(names(), (std::vector<std::string>{"currency_changed", "currency_harvested", "turn_over"}));
}

TEST_F(HeldEvents, a_client_that_ends_the_settlement_on_a_harvest_leaves_the_moon_whole) {
    at_moons_end(0);
    std::vector<std::string> seen_before_end;
    Connection c = logic.currency_harvested.connect([&] {
        EXPECT_FALSE(logic.events_held());
        seen_before_end = names();
        logic.modes().abandon(GAME_TYPE_SINGLE);
    });
    logic.frame(0);
    EXPECT_EQ(data.game(), nullptr);
    EXPECT_FALSE(logic.clock().is_in_game());
    // Every signal of the frame still went out, in order, the ones after the harvest included.
    EXPECT_EQ(seen_before_end, (std::vector<std::string>{"currency_changed", "currency_harvested"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"currency_changed", "currency_harvested", "turn_over"}));
}

TEST_F(HeldEvents, the_rules_own_followers_run_inside_the_step_and_clients_after_it) {
    at_moons_end(3);
    std::vector<std::string> order;
    Connection client = logic.turn_over.connect([&] { order.push_back("client"); });
    Connection follower = logic.turn_over.connect_immediate([&] {
        order.push_back(logic.events_held() ? "follower inside" : "follower outside");
    });
    logic.frame(0);
    EXPECT_EQ(order, (std::vector<std::string>{"follower inside", "client"}));
    order.clear();
    // Outside any operation both hear at once, in the order they subscribed.
    logic.turn_over.emit();
    EXPECT_EQ(order, (std::vector<std::string>{"client", "follower outside"}));
}

}  // namespace
}  // namespace hx::testing_rules
