/*
 * Drives a Scheduler by hand, passing each frame's length to run_frame, and checks in which frame
 * queued callbacks run.
 */
#include <gtest/gtest.h>

#include "core/scheduler.h"

using hx::Scheduler;

TEST(Scheduler, next_frame_runs_once_and_self_rescheduling_waits_a_frame) {
    Scheduler s;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        // Queued during its own frame, so frames one to three each run it once.
        if (runs < 3) s.next_frame(again);
    };
    s.next_frame(again);
    EXPECT_EQ(runs, 0);
    s.run_frame(0.016);
    EXPECT_EQ(runs, 1);
    s.run_frame(0.016);
    s.run_frame(0.016);
    s.run_frame(0.016);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, timers_fire_when_their_real_seconds_have_passed) {
    Scheduler s;
    std::vector<int> order;
    s.after(0.5, [&] { order.push_back(2); });
    s.after(0.1, [&] { order.push_back(1); });
    s.run_frame(0.05);
    EXPECT_TRUE(order.empty());
    s.run_frame(0.05);
    EXPECT_EQ(order, (std::vector<int>{1}));
    // The total is now 0.49, short of 0.5; the next 0.02 passes it.
    s.run_frame(0.39);
    EXPECT_EQ(order.size(), 1u);
    s.run_frame(0.02);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
