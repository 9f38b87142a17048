/*
 * Starts a whole settlement on its own session, with in-memory storage and a fixed clock, and
 * checks how the map screen readies, stops, resumes and replays it. Started builds the session and
 * record and starts the game; the tests then drive it by calling frame or emitting tick, and read
 * the results from the game record. The settlement becomes ready on the first frame after the
 * start, so a test that explores runs a frame, closes the overlays and lifts the hard pause first.
 * The last test rests on play being a fixed script, so that runs can be compared as text.
 */
#include "core/screens/game_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/clock.h"
#include "core/hex.h"
#include "core/io/storage.h"
#include "core/model/notation.h"
#include "core/session.h"

namespace hx {
namespace {

using Json = Logic::Json;

// A single settlement started as the region screen starts it, on a session of its own.
struct Started {
    // Declared before the session built with it, so it is destroyed after the session.
    FixedClock clock;
    std::unique_ptr<Session> s;
    int ready_signals = 0;
    Connection ready_tap;

    explicit Started(int local_seconds, int region = 0) {
        clock.unix = 1767096000.0;
        clock.local_seconds = local_seconds;
        s = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
        // Past the numbered steps, so that no tutorial step is due; click_through does not accept
        // a tutorial overlay and would stop there.
        s->data.profile.tutorial = TUTORIAL_STEP_COUNT;
        s->data.create_saga(GAME_TYPE_SINGLE);
        s->data.game()->region = region;
        s->data.game()->clan = 0;
        // Connected before start_game, so a signal sent during the start itself would be counted
        // too. The lambda holds this, so a Started must stay where it was built.
        ready_tap = s->logic.game_ready.connect([this] { ready_signals += 1; });
        s->logic.modes().start_game();
    }
    GameRecord& game() { return *s->data.game(); }
    TileActions& actions() { return *s->game_screen.tile_actions(); }

    // Closes the outcome and notice overlays a player would click through; false on any other.
    bool click_through() {
        // The top is read anew on each pass, since closing one overlay can uncover or open
        // another. An end that leads to an overlay not listed here, such as settlement_over, makes
        // the next pass return false.
        while (const Router::Overlay* top = s->router.top()) {
            const std::string& k = top->key;
            if (k == "home") {
                // An upgrade completed: take the masteries page's end, as a player leaving it would.
                if (!s->home_overlay.end() && !s->home_overlay.close()) return false;
                continue;
            }
            if (k != "event" && k != "curiosity" && k != "landmark" && k != "unlock_achievement" &&
                k != "unlock_clan")
                return false;
            s->router.close_top();
        }
        return true;
    }

    // The cheapest reachable unexplored tile without an action, in world order.
    std::optional<Cube> cheapest() {
        std::optional<Cube> best;
        // The same 1 << 30 stands for a tile without a cost. The comparison below is strict, so
        // such a tile is not picked, and between equal costs the first in world order stays, which
        // keeps the choice repeatable.
        int best_cost = 1 << 30;
        for (const auto& [v, t] : game().world) {
            if (t.state != STATE_UNEXPLORED || !t.status.empty()) continue;
            if (!Hex::has_neighbouring_passable_tile(game().world, v)) continue;
            int cost = actions().exploration_cost(v).value_or(1 << 30);
            if (cost < best_cost) {
                best_cost = cost;
                best = v;
            }
        }
        return best;
    }

    // A greedy explorer for a few moons, then everything instant for many explorations more.
    void play() {
        s->logic.frame(0);
        click_through();
        s->logic.clock().set_paused_hard(false);
        // Each step runs ten frames of 0.05, so 0.5 a step and 60 over the full loop. Explorations
        // take their time up to step 59 and are instant from step 60.
        for (int step = 0; step < 120; ++step) {
            if (!click_through()) {
                ADD_FAILURE() << "stopped at " << s->router.top()->key << " step " << step;
                break;
            }
            if (step == 60) game().globals["everything_instant"] = 1;
            if (std::optional<Cube> v = cheapest()) {
                // Tops the currency up to at least 40 before each exploration, so that a poor
                // settlement does not stall the script.
                game().currency = std::max(game().currency, 40);
                // The first activation selects a tile and the next explores it. A tile still
                // selected from an earlier step therefore gets one activation, not two.
                if (s->logic.selected_tile() != *v) actions().activate(*v);
                actions().activate(*v);
            }
            if (step == 10) {
                Cube sea = *game().sea_direction;
                if (game().world.find(sea)->status.empty()) actions().build(sea, "fisherman");
            }
            for (int f = 0; f < 10; ++f) s->logic.frame(0.05);
        }
    }
};

TEST(GameScreen, a_new_settlement_gets_its_world_and_is_ready_on_the_next_frame) {
    Started g(3600);
    ASSERT_TRUE(g.s->game_screen.active());
    EXPECT_EQ(g.game().world.size(), 15u);
    // Every starting tile is set up with its exploration cost.
    for (const auto& [v, t] : g.game().world) EXPECT_TRUE(g.actions().exploration_cost(v).has_value());
    EXPECT_FALSE(g.s->logic.clock().is_in_game());
    EXPECT_EQ(g.ready_signals, 0);
    // The start alone leaves the clock out of the game; the first frame is what readies the map
    // and sends the signal. The second frame below must not send it again.
    g.s->logic.frame(1.0 / 60);
    EXPECT_TRUE(g.s->logic.clock().is_in_game());
    EXPECT_EQ(g.ready_signals, 1);
    EXPECT_TRUE(g.s->game_screen.ready());
    // The region's arrival follows the ready map.
    ASSERT_NE(g.s->router.top(), nullptr);
    EXPECT_EQ(Router::describe(*g.s->router.top()), Json::array({"event", "arrival_0"}));
    g.s->logic.frame(1.0 / 60);
    EXPECT_EQ(g.ready_signals, 1);
}

TEST(GameScreen, a_resumed_settlement_keeps_its_tiles_and_leaving_stops_the_actions) {
    Started g(7200);
    g.s->logic.frame(0);
    g.click_through();
    g.s->logic.clock().set_paused_hard(false);
    Cube v = *g.cheapest();
    g.actions().activate(v);
    ASSERT_EQ(g.actions().activate(v).what, TileActions::Activation::EXPLORE);
    std::string before = notation::to_text(g.game().world);

    // Away from the map nothing advances; back on it the same tiles stand, none made anew.
    g.s->logic.change_screen("saga");
    EXPECT_FALSE(g.s->game_screen.active());
    // Emitted straight on the signal, with the same 10.0 as at the end of the test. There it
    // finishes the exploration, so the unchanged text here shows that the screen let go of the
    // tick, not that the tick was too short.
    g.s->logic.tick.emit(10.0, 0, 0);
    EXPECT_EQ(notation::to_text(g.game().world), before);
    g.s->logic.change_screen("game");
    ASSERT_TRUE(g.s->game_screen.active());
    EXPECT_EQ(notation::to_text(g.game().world), before);
    for (const auto& [c, t] : g.game().world) EXPECT_TRUE(g.actions().exploration_cost(c).has_value());
    // The resumed map also needs one frame to become ready before the tick counts.
    g.s->logic.frame(0);
    EXPECT_TRUE(g.s->game_screen.ready());
    g.s->logic.tick.emit(10.0, 0, 0);
    EXPECT_EQ(g.game().world.find(v)->state, STATE_BUILDABLE);
}

TEST(GameScreen, the_homestead_picture_follows_its_level_up_to_the_third) {
    Started g(3600);
    // The homestead stands at the origin. Levels 1 to 3 give variations 1 to 3, and level 4 keeps
    // 3.
    for (int level : {1, 2, 3, 4}) {
        g.game().globals["homestead_upgrade"] = level;
        g.s->logic.homestead_upgrade_finalized.emit();
        EXPECT_EQ(g.game().world.find(Cube{})->variation, std::min(level, 3)) << level;
    }
}

TEST(GameScreen, same_seed_and_actions_give_the_same_settlement) {
    // The runs differ in the clock's local seconds alone: a and b share 45296 and c is one second
    // later.
    Started a(45296, 3), b(45296, 3), c(45297, 3);
    a.play();
    b.play();
    c.play();
    EXPECT_GT(a.game().world.size(), 60u);
    EXPECT_GT(a.game().tiles_explored, 20);
    EXPECT_EQ(notation::to_text(a.game()), notation::to_text(b.game()));
    // Equal generator states also catch an extra random draw that left no trace in the record but
    // would make later play drift apart.
    EXPECT_EQ(a.s->data.rng.get_state(), b.s->data.rng.get_state());
    // Another seed, another map.
    EXPECT_NE(notation::to_text(a.game().world), notation::to_text(c.game().world));
}

}  // namespace
}  // namespace hx
