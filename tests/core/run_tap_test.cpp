// Which session records the thread's requests while sessions come and go in any order: the latest one
// still alive, and never one that is gone (a request would then write into freed memory).
#include "core/run/run_tap.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/clock.h"
#include "core/io/storage.h"
#include "core/session.h"

namespace hx {
namespace {

struct TapCase {
    const char* how;
    std::vector<int> ended;  // the sessions 0, 1 and 2 (made in that order) end in this order
    // The one recording after each end (-1: none).
    std::vector<int> recording_after;
};

TEST(RunTap, the_latest_session_still_alive_records_and_an_ended_one_never_does) {
    const TapCase cases[] = {
        {"last made, first gone", {2, 1, 0}, {1, 0, -1}},
        {"first made, first gone", {0, 1, 2}, {2, 2, -1}},
        {"the middle one first", {1, 2, 0}, {2, 0, -1}},
        {"the newest before the oldest", {2, 0, 1}, {1, 1, -1}},
    };
    FixedClock clock;
    clock.unix = 1767096000.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(run_tap::attached(), nullptr);
        std::array<std::unique_ptr<Session>, 3> sessions;
        for (auto& s : sessions) s = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
        EXPECT_EQ(run_tap::attached(), &sessions[2]->data);
        for (std::size_t i = 0; i < c.ended.size(); ++i) {
            sessions[static_cast<std::size_t>(c.ended[i])].reset();
            int expected = c.recording_after[i];
            Data* want = expected < 0 ? nullptr : &sessions[static_cast<std::size_t>(expected)]->data;
            EXPECT_EQ(run_tap::attached(), want) << "after session " << c.ended[i] << " ended";
        }
    }
}

TEST(RunTap, a_fixture_that_makes_its_next_session_first_leaves_nothing_behind) {
    FixedClock clock;
    clock.unix = 1767096000.0;
    {
        // As a table's row makes a fresh session in place of the last one.
        auto session = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
        session = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
        EXPECT_EQ(run_tap::attached(), &session->data);
        session->data.create_saga(GAME_TYPE_DAILY);
        session->data.begin_run(GAME_TYPE_DAILY, {}, clock.unix_now());
        EXPECT_TRUE(run_tap::listening());
    }
    EXPECT_EQ(run_tap::attached(), nullptr);
    EXPECT_FALSE(run_tap::listening());
}

}  // namespace
}  // namespace hx
