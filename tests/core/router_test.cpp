/*
 * Sends requests to a booted session and checks which overlays the router holds, how many modal
 * layers the logic counts and whether its clock is paused. Requests go in through open_overlay,
 * change_screen or the data, and the outcome is read from the router's overlays and unlock queue.
 * A shown overlay and a waiting unlock notice each hold one layer. Closing the last one lifts the
 * pause, while a screen change that clears the layers leaves the pause on.
 */
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/io/storage.h"
#include "core/session.h"

namespace hx {
namespace {

using Json = Router::Json;

// The clock is declared before the session that is built with it, so it is destroyed after the
// session.
struct RouterTest : ::testing::Test {
    FixedClock clock;
    std::unique_ptr<Session> session;
    void SetUp() override {
        clock.unix = 1767096000.0;
        clock.local_seconds = 0;
        session = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
        // boot() leaves the title overlay open, so a test that wants to start from zero layers
        // calls dismiss_title() first.
        session->boot();
    }
    Logic& logic() { return session->logic; }
    Router& router() { return session->router; }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& o : session->router.overlays()) out.push_back(o.key);
        return out;
    }
};

using Keys = std::vector<std::string>;

TEST_F(RouterTest, start_shows_the_menu_under_the_title_and_dismissing_it_leaves_no_layer) {
    EXPECT_EQ(logic().screen(), "menu");
    EXPECT_EQ(keys(), (Keys{"title"}));
    EXPECT_EQ(logic().modal_layers(), 1);
    EXPECT_TRUE(logic().clock().is_paused());
    session->dismiss_title();
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_FALSE(logic().clock().is_paused());
    session->dismiss_title();  // nothing open: nothing closes
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(RouterTest, a_screen_change_drops_the_overlays_and_their_layers_without_lifting_the_pause) {
    // The title has not been dismissed, so the change has both it and the settings to drop.
    logic().open_overlay("settings");
    int layers_signals = 0;
    auto c = logic().layers_changed.connect([&](int) { ++layers_signals; });
    logic().change_screen("renown", PAGE_NEXT);
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(logic().modal_layers(), 0);
    // The count falls to 0 without a layers_changed signal. This differs from closing overlays one
    // by one, where reaching 0 is signalled and the pause ends.
    EXPECT_EQ(layers_signals, 0);
    EXPECT_TRUE(logic().clock().is_paused());
}

TEST_F(RouterTest, unlock_notices_show_one_at_a_time_and_all_of_them_survive_a_screen_change) {
    session->dismiss_title();
    logic().open_overlay("settlement_over", Json::array({GAME_WON}));
    logic().open_overlay("unlock_clan", Json::array({"clan"}));
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_1"}));
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_2"}));
    // Only unlock notices wait for each other: the first one opens beside settlement_over, and the
    // two achievements stay in the queue. Two shown and two waiting make the 4 layers.
    EXPECT_EQ(keys(), (Keys{"settlement_over", "unlock_clan"}));
    EXPECT_EQ(router().unlock_queue().size(), 2u);
    EXPECT_EQ(logic().modal_layers(), 4);

    std::vector<int> layers;
    auto c = logic().layers_changed.connect([&](int n) { layers.push_back(n); });
    // The notice on display and the waiting ones are all still to be seen over the new screen, in the
    // order they were asked for, each holding its layer.
    logic().change_screen("saga");
    std::vector<Json> shown;
    // Closing a notice brings up the next from the queue, so one overlay is open in each round
    // while the layers go 3, 2, 1.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(router().overlays().size(), 1u) << i;
        EXPECT_EQ(logic().modal_layers(), 3 - i);
        EXPECT_TRUE(logic().clock().is_paused());
        shown.push_back(Router::describe(router().overlays()[0]));
        EXPECT_TRUE(router().close_top());
    }
    // describe() gives the overlay's key followed by its params, in one flat array.
    EXPECT_EQ(shown, (std::vector<Json>{Json::array({"unlock_clan", "clan"}),
                                        Json::array({"unlock_achievement", "T_ACHIEVEMENT_1"}),
                                        Json::array({"unlock_achievement", "T_ACHIEVEMENT_2"})}));
    EXPECT_TRUE(keys().empty());
    EXPECT_TRUE(router().unlock_queue().empty());
    EXPECT_FALSE(router().close_top());
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_FALSE(logic().clock().is_paused());
    // Only the last close brings the count to 0.
    EXPECT_EQ(layers, (std::vector<int>{0}));
}

TEST_F(RouterTest, a_second_screen_change_keeps_the_notices_still_to_be_seen) {
    session->dismiss_title();
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_1"}));
    logic().open_overlay("unlock_achievement", Json::array({"T_ACHIEVEMENT_2"}));
    logic().change_screen("saga");
    EXPECT_TRUE(router().close_top());
    // An ordinary overlay joins the second notice here. The next change must drop this one and
    // keep the notice, which leaves one layer.
    logic().open_overlay("menu");
    logic().change_screen("menu", PAGE_BACK);
    EXPECT_EQ(keys(), (Keys{"unlock_achievement"}));
    EXPECT_EQ(router().overlays()[0].params, Json::array({"T_ACHIEVEMENT_2"}));
    EXPECT_EQ(logic().modal_layers(), 1);
}

TEST_F(RouterTest, changing_to_the_menu_unloads_the_run) {
    session->data.create_saga(GAME_TYPE_SAGA);
    // A change to another screen keeps the run; the change to the menu further down clears both
    // the saga and its current game.
    logic().change_screen("clan");
    EXPECT_NE(session->data.saga, nullptr);
    logic().change_screen("menu", PAGE_BACK);
    EXPECT_EQ(session->data.saga, nullptr);
    EXPECT_EQ(session->data.game(), nullptr);
}

TEST_F(RouterTest, data_asks_for_its_notices_through_logic) {
    // With the title gone, the notice that the data asks for is the only overlay and the only
    // layer.
    session->dismiss_title();
    session->data.unlock_achievement("T_ACHIEVEMENT_1");
    ASSERT_EQ(router().overlays().size(), 1u);
    EXPECT_EQ(Router::describe(router().overlays()[0]),
              Json::array({"unlock_achievement", "T_ACHIEVEMENT_1"}));
    EXPECT_EQ(logic().modal_layers(), 1);
}

}  // namespace
}  // namespace hx
