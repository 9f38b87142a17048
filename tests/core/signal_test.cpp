#include "core/signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hx {
namespace {

// Two signals on one queue, every delivery written to `log` as "subscriber:value".
struct HeldSignals : ::testing::Test {
    EventQueue queue;
    Signal<std::string> a{queue};
    Signal<std::string> b{queue};
    std::vector<std::string> log;
    std::vector<Connection> connections;

    void listen(Signal<std::string>& s, const std::string& who, bool immediate = false) {
        auto fn = [this, who](const std::string& v) { log.push_back(who + ":" + v); };
        connections.push_back(immediate ? s.connect_immediate(fn) : s.connect(fn));
    }
};

using Log = std::vector<std::string>;

TEST_F(HeldSignals, unheld_emissions_reach_every_subscriber_at_once_in_subscription_order) {
    listen(a, "late");
    listen(a, "now", true);
    listen(a, "later");
    a.emit("1");
    EXPECT_EQ(log, (Log{"late:1", "now:1", "later:1"}));
}

TEST_F(HeldSignals, held_emissions_wait_for_the_outermost_hold_and_keep_their_order_across_signals) {
    listen(a, "view");
    listen(b, "view");
    listen(a, "rule", true);
    {
        auto outer = queue.hold();
        a.emit("1");
        {
            auto inner = queue.hold();
            b.emit("2");
        }
        // Only the rule's follower has run: the inner hold ending delivers nothing.
        EXPECT_EQ(log, (Log{"rule:1"}));
        EXPECT_EQ(queue.pending(), 2u);
        a.emit("3");
    }
    EXPECT_FALSE(queue.holding());
    EXPECT_EQ(log, (Log{"rule:1", "rule:3", "view:1", "view:2", "view:3"}));
    log.clear();
    a.emit("4");
    EXPECT_EQ(log, (Log{"view:4", "rule:4"}));
}

TEST_F(HeldSignals, an_answer_comes_right_after_what_it_answers_as_without_the_hold) {
    // A subscriber of a emits on b: held or not, the reported order is a, its answer, then what the
    // operation emitted after a.
    connections.push_back(a.connect([this](const std::string& v) {
        log.push_back("view:" + v);
        if (v == "1") b.emit("answer");
    }));
    listen(b, "view");
    a.emit("1");
    a.emit("2");
    const Log unheld = log;
    log.clear();
    {
        auto held = queue.hold();
        a.emit("1");
        a.emit("2");
    }
    EXPECT_EQ(log, unheld);
    EXPECT_EQ(log, (Log{"view:1", "view:answer", "view:2"}));
}

TEST_F(HeldSignals, what_a_follower_emits_in_the_operation_is_delivered_after_the_emission_it_followed) {
    connections.push_back(a.connect_immediate([this](const std::string& v) { b.emit("after " + v); }));
    listen(a, "view");
    listen(b, "view");
    {
        auto held = queue.hold();
        a.emit("1");
    }
    EXPECT_EQ(log, (Log{"view:1", "view:after 1"}));
}

TEST_F(HeldSignals, an_operation_started_by_a_subscriber_delivers_its_own_batch_before_the_rest) {
    connections.push_back(a.connect([this](const std::string& v) {
        log.push_back("view:" + v);
        if (v != "1") return;
        auto nested = queue.hold();
        b.emit("x");
        b.emit("y");
    }));
    listen(b, "view");
    {
        auto held = queue.hold();
        a.emit("1");
        a.emit("2");
    }
    EXPECT_EQ(log, (Log{"view:1", "view:x", "view:y", "view:2"}));
}

TEST_F(HeldSignals, a_subscriber_gone_before_the_delivery_is_never_called) {
    std::optional<Connection> view = a.connect([this](const std::string& v) { log.push_back("view:" + v); });
    connections.push_back(a.connect_immediate([&view](const std::string&) { view.reset(); }));
    {
        auto held = queue.hold();
        a.emit("1");
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.subscriber_count(), 1u);
}

TEST_F(HeldSignals, a_subscriber_made_while_the_operation_runs_hears_what_the_operation_emits_after_it) {
    // As a view built on a change of screen hears the rest of the start of play.
    listen(a, "old");
    {
        auto held = queue.hold();
        a.emit("before");
        connections.push_back(b.connect([this](const std::string& v) { log.push_back("new:" + v); }));
        b.emit("after");
    }
    EXPECT_EQ(log, (Log{"old:before", "new:after"}));
}

TEST(Signal, an_unbound_signal_is_never_held) {
    EventQueue queue;
    Signal<int> free_signal;
    int heard = 0;
    Connection c = free_signal.connect([&](int v) { heard = v; });
    auto held = queue.hold();
    free_signal.emit(5);
    EXPECT_EQ(heard, 5);
}

}  // namespace
}  // namespace hx
