/*
 * Checks when and in what order Signal subscribers run, both directly and while an EventQueue hold
 * delays them. Without a hold, emit calls subscribers on the spot. Under a hold only those made
 * with connect_immediate run at once, and the others wait until the outermost hold ends.
 * Subscribers append to a log, and the expected log spells out the required order, including
 * emissions made from inside a delivery. Further tests cover the lifetime of callables,
 * connections and signals when one goes while deliveries are pending.
 */
#include "core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hx {
namespace {

// Two signals on one queue, every delivery written to `log` as "subscriber:value".
struct HeldSignals : ::testing::Test {
    // Declared before the signals bound to it, so it is constructed before them and destroyed
    // after them.
    EventQueue queue;
    Signal<std::string> a{queue};
    Signal<std::string> b{queue};
    std::vector<std::string> log;
    // Subscriptions last only as long as their Connection objects, so these are kept for the whole
    // test. Being declared last, they are released first.
    std::vector<Connection> connections;

    void listen(Signal<std::string>& s, const std::string& who, bool immediate = false) {
        // Copies who, because the parameter may refer to a temporary that is gone by the time a
        // held delivery runs.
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
    // Without a hold, connect_immediate gives no priority: "now" keeps its place between the other
    // two.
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
        // Emissions 1 and 2 are waiting for their views; the call already made to the immediate
        // rule adds nothing here.
        EXPECT_EQ(queue.pending(), 2u);
        a.emit("3");
    }
    EXPECT_FALSE(queue.holding());
    // The rule ran inside each emit. The views follow when outer ends, in the order of emission
    // even though 2 came from the other signal.
    EXPECT_EQ(log, (Log{"rule:1", "rule:3", "view:1", "view:2", "view:3"}));
    log.clear();
    a.emit("4");
    // With no hold left, plain subscription order is back, so the view, which subscribed first,
    // now comes before the rule.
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
    // The run without a hold serves as the reference for the held one.
    const Log unheld = log;
    log.clear();
    {
        auto held = queue.hold();
        a.emit("1");
        a.emit("2");
    }
    // When the delivery of 1 emits the answer, 2 is already waiting. The answer has to go in front
    // of it; added at the back, it would give 1, 2, answer.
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
    // The follower subscribed first and emits on b while a is still emitting 1, yet 1 is delivered
    // first. Without the hold, b's view would have heard "after 1" before a's view heard 1.
    EXPECT_EQ(log, (Log{"view:1", "view:after 1"}));
}

TEST_F(HeldSignals, an_operation_started_by_a_subscriber_delivers_its_own_batch_before_the_rest) {
    connections.push_back(a.connect([this](const std::string& v) {
        log.push_back("view:" + v);
        if (v != "1") return;
        // This hold ends when the lambda returns and delivers x and y right there, although 2 of
        // the surrounding batch is still waiting.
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

TEST_F(HeldSignals, a_long_batch_held_during_a_delivery_leaves_the_rest_of_the_outer_batch_intact) {
    // Texts too long to sit inside a string, so a delivery that lost its arguments shows.
    const std::string pad(40, '.');
    connections.push_back(a.connect([this, pad](const std::string& v) {
        log.push_back("view:" + v);
        if (v != "1" + pad) return;
        auto nested = queue.hold();
        // A hundred entries join the queue while 2 and 3 of the outer batch still wait in it, so
        // growing or reusing the queue's storage must not disturb those two.
        for (int i = 0; i < 100; ++i) b.emit(std::to_string(i) + pad);
    }));
    int heard_b = 0;
    bool b_in_order = true;
    connections.push_back(b.connect([&](const std::string& v) {
        b_in_order = b_in_order && v == std::to_string(heard_b) + pad;
        ++heard_b;
    }));
    {
        auto held = queue.hold();
        for (int i = 1; i <= 3; ++i) a.emit(std::to_string(i) + pad);
    }
    EXPECT_EQ(heard_b, 100);
    EXPECT_TRUE(b_in_order);
    EXPECT_EQ(log, (Log{"view:1" + pad, "view:2" + pad, "view:3" + pad}));
    // Nothing may remain counted as pending once the batches are done, or the count of 1 below
    // would be off.
    EXPECT_EQ(queue.pending(), 0u);
    // The next hold starts a batch of its own.
    log.clear();
    {
        auto held = queue.hold();
        a.emit("4");
        EXPECT_EQ(queue.pending(), 1u);
    }
    EXPECT_EQ(log, (Log{"view:4"}));
}

TEST(HeldSignal, arguments_of_every_size_arrive_whole_after_the_hold) {
    EventQueue queue;
    // Interleaving three strings with three doubles puts argument packs of different size and type
    // next to each other in one queue.
    Signal<std::string, std::string, std::string> wide{queue};
    Signal<double, double, double> narrow{queue};
    std::vector<std::string> heard;
    Connection w = wide.connect([&](const std::string& x, const std::string& y, const std::string& z) {
        heard.push_back(x + "|" + y + "|" + z);
    });
    Connection n = narrow.connect([&](double x, double y, double z) {
        heard.push_back(std::to_string(x + y + z));
    });
    const std::string long_text(100, 'x');
    {
        auto held = queue.hold();
        for (int i = 0; i < 3; ++i) {
            wide.emit(long_text, std::to_string(i), "");
            narrow.emit(i, 0.5, 0.25);
        }
        EXPECT_TRUE(heard.empty());
    }
    // The integer i arrives as a double, so the narrow sums are 0.75, 1.75 and 2.75, each directly
    // after the wide emission of the same round.
    EXPECT_EQ(heard, (std::vector<std::string>{long_text + "|0|", std::to_string(0.75), long_text + "|1|",
                                               std::to_string(1.75), long_text + "|2|", std::to_string(2.75)}));
}

TEST_F(HeldSignals, a_subscriber_gone_before_the_delivery_is_never_called) {
    std::optional<Connection> view = a.connect([this](const std::string& v) { log.push_back("view:" + v); });
    // Runs inside emit, so the view is disconnected after the emission but before its held
    // delivery is due.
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
    // The new subscriber joined in the middle of the hold and still gets "after", because its
    // subscription was in place when b emitted.
    EXPECT_EQ(log, (Log{"old:before", "new:after"}));
}

TEST(Signal, a_subscriber_lives_through_its_own_call_and_goes_as_soon_as_it_is_let_go) {
    // The token stands for what a subscriber's callable owns: its count tells when the callable goes.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "unheld");
        EventQueue queue;
        Signal<int> s{queue};
        auto token = std::make_shared<int>(7);
        std::optional<Connection> self, other;
        std::vector<std::string> log;
        self = s.connect([&, token](int) {
            // Drops the connection from inside its own callable. The callable has to outlive the
            // call, or reading the captured token on the next line would touch freed memory.
            self.reset();                           // its own connection, mid-call
            log.push_back(std::to_string(*token));  // what it owns is still there
        });
        long other_owner_count = 0;
        Connection killer = s.connect([&](int) {
            other.reset();  // a subscriber that is not running goes at once
            other_owner_count = token.use_count();
            log.push_back("killer");
        });
        other = s.connect([&, token](int) { log.push_back("other"); });
        // The three owners are the local variable and the copies captured by self and other.
        EXPECT_EQ(token.use_count(), 3);
        {
            std::optional<EventQueue::Hold> hold;
            // The optional lets one body serve both rounds. When held, the block's end destroys
            // the hold and so triggers the deliveries before the checks.
            if (held) hold.emplace(queue);
            s.emit(1);
        }
        // "other" is missing because killer, which subscribed earlier, removed it before its turn.
        EXPECT_EQ(log, (std::vector<std::string>{"7", "killer"}));
        // Inside killer's call: self already gone after its own call, other gone at its disconnection.
        EXPECT_EQ(other_owner_count, 1);
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_EQ(s.subscriber_count(), 1u);
    }
}

TEST(Signal, a_signal_destroyed_with_deliveries_held_still_delivers_them) {
    EventQueue queue;
    auto s = std::make_unique<Signal<std::string>>(queue);
    std::vector<std::string> heard;
    Connection c = s->connect([&](const std::string& v) { heard.push_back(v); });
    {
        auto held = queue.hold();
        s->emit("last words of a long signal");
        // The signal goes while its emission is waiting, so the queue must keep the text and the
        // way to the subscriber usable without it.
        s.reset();
        EXPECT_TRUE(heard.empty());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"last words of a long signal"}));
    c.disconnect();  // a connection outliving its signal does nothing
}

TEST(Signal, an_unbound_signal_is_never_held) {
    EventQueue queue;
    Signal<int> free_signal;
    int heard = 0;
    Connection c = free_signal.connect([&](int v) { heard = v; });
    // This signal was built without a queue, so a hold on an unrelated one does not delay it and
    // heard is set within emit.
    auto held = queue.hold();
    free_signal.emit(5);
    EXPECT_EQ(heard, 5);
}

}  // namespace
}  // namespace hx
