// The map commands and the outcome and confirmation overlays, driven in-process through the same
// command table the executable uses.
#include <gtest/gtest.h>

#include "core/driver/driver.h"
#include "core/hex.h"
#include "sim_process.h"

namespace hx::test {
namespace {

using driver::Driver;

// Keeps a driver in the test's own process, so a test can send commands as JSON lines and also
// read or change the game behind them directly. The directory is declared before the driver, which
// is therefore destroyed first, while its data directory still exists.
struct WorldCommands : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Driver> d;

    // A failed assertion here makes GoogleTest skip the test body, so the tests can use the driver
    // without checking it again.
    void SetUp() override {
        driver::Options o;
        o.data_dir = dir.path();
        o.now = driver::parse_utc(fixed_now);
        o.local_seconds = 3600;
        d = std::make_unique<Driver>(o);
        ASSERT_TRUE(d->ok());
    }

    // Parsing throws on anything that is not JSON, so a malformed answer fails the test at once
    // instead of turning into a discarded value as it does in SimProcess.
    Json ask(const Json& command) { return Json::parse(d->handle_line(command.dump())); }

    // A single settlement started the way the region screen starts it, past its first frame.
    void start() {
        // The saga has to be created before game() is used, and region and clan are filled in
        // before the mode starts. Afterwards the arrival overlay is open and blocks the map, so a
        // test that wants to use the map must first send overlay continue.
        Session& s = d->session();
        s.data.profile.tutorial = TUTORIAL_STEP_COUNT;
        s.data.create_saga(GAME_TYPE_SINGLE);
        s.data.game()->region = 0;
        s.data.game()->clan = 0;
        s.logic.modes().start_game();
        Json a = ask({{"op", "advance"}, {"seconds", 0.05}});
        ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
        // A cap of 100 leaves room above the 30 currency the tests hand out, so a refund is not
        // cut short by it.
        game().globals["currency_cap"] = 100;
    }
    GameRecord& game() { return *d->session().data.game(); }
    // The neighbours of the centre tile that are still unexplored, in the order Hex::neighbors
    // gives them. Needs a started game in which those tiles exist, because the lookup result is
    // used unchecked. Starting an exploration can change the result, so callers take the list once
    // and keep it.
    std::vector<Cube> ring() {
        std::vector<Cube> out;
        for (const Cube& n : Hex::neighbors(Cube{}))
            if (game().world.find(n)->state == STATE_UNEXPLORED) out.push_back(n);
        return out;
    }
    static Json cube(const Cube& c) { return Json::array({c.x, c.y, c.z}); }
    // Each signal is an array with its name first. The answer is const, so indexing cannot add a
    // missing member: pass only answers that carry a signals list.
    static bool has_signal(const Json& answer, const std::string& name) {
        for (const auto& s : answer["signals"])
            if (s[0] == name) return true;
        return false;
    }
};

TEST_F(WorldCommands, map_commands_refuse_without_a_game_and_bad_cubes) {
    const struct {
        Json command;
        const char* error;
    } before[] = {
        {{{"op", "activate"}, {"cube", {0, 0, 0}}}, "no game running"},
        {{{"op", "explore"}, {"cube", {1, -1, 0}}}, "no game running"},
        {{{"op", "cancel"}, {"cube", {1, -1, 0}}}, "no game running"},
        {{{"op", "overlay"}, {"action", "continue"}}, "no overlay is open"},
        {{{"op", "overlay"}}, "missing argument action"},
    };
    for (const auto& c : before) {
        Json a = ask(c.command);
        EXPECT_FALSE(a["ok"].get<bool>()) << c.command.dump();
        // The bare overlay command has neither member, so for that case only the refusal is
        // checked and not its wording.
        if (c.command.contains("cube") || c.command.contains("action")) {
            EXPECT_EQ(a["error"], c.error) << c.command.dump();
        }
    }
    start();
    // Closes the arrival first, so that its "an overlay is open" refusal cannot stand in for the
    // cube errors below.
    ask({{"op", "overlay"}, {"action", "continue"}});
    // Each cube breaks one rule. 1.5, -1.5, 0 adds up to 0, so only the whole-number rule can
    // refuse it, and 40, -40, 0 is well formed but lies off the map.
    const struct {
        Json cube;
        const char* error;
    } cubes[] = {
        {Json::array({1, 2}), "argument cube must be [x, y, z]"},
        {Json::array({1, 1, 1}), "argument cube must have x + y + z = 0"},
        {Json("0,0,0"), "argument cube must be [x, y, z]"},
        {Json::array({1.5, -1.5, 0}), "argument cube must hold whole numbers"},
        {Json::array({40, -40, 0}), "no tile at 40,-40,0"},
    };
    for (const auto& c : cubes) {
        Json a = ask({{"op", "activate"}, {"cube", c.cube}});
        EXPECT_EQ(a, (Json{{"ok", false}, {"error", c.error}})) << c.cube.dump();
    }
    Json a = ask({{"op", "activate"}});
    EXPECT_EQ(a["error"], "missing argument cube");
}

TEST_F(WorldCommands, the_arrival_blocks_the_map_until_continued) {
    start();
    Json state = ask({{"op", "state"}});
    EXPECT_EQ(state["logic"]["overlays"], Json::array({Json::array({"event", "arrival_0"})}));
    Json blocked = ask({{"op", "activate"}, {"cube", {0, 0, 0}}});
    EXPECT_EQ(blocked["error"], "an overlay is open");
    // A wrong action must leave the overlay open, which the successful continue after it relies
    // on.
    Json wrong = ask({{"op", "overlay"}, {"action", "confirm"}});
    EXPECT_EQ(wrong["error"], "overlay event offers only continue");
    Json cont = ask({{"op", "overlay"}, {"action", "continue"}});
    EXPECT_TRUE(cont["ok"].get<bool>());
    EXPECT_TRUE(has_signal(cont, "overlay_closed"));
    EXPECT_EQ(ask({{"op", "state"}})["logic"]["overlays"], Json::array());
}

TEST_F(WorldCommands, explore_activate_cancel_and_the_confirmation) {
    start();
    ask({{"op", "overlay"}, {"action", "continue"}});
    ask({{"op", "pause"}, {"hard", false}});
    game().currency = 30;
    std::vector<Cube> r = ring();
    // Three different tiles are needed: two to occupy the explorers and a third to be turned away,
    // which is then explored for real at the end.
    ASSERT_GE(r.size(), 3u);

    Json first = ask({{"op", "activate"}, {"cube", cube(r[0])}});
    EXPECT_EQ(first["result"], "selected");
    EXPECT_TRUE(has_signal(first, "tile_selected"));
    // The first activation of a tile only selects it; the second one acts on it.
    Json second = ask({{"op", "activate"}, {"cube", cube(r[0])}});
    EXPECT_EQ(second["result"], "explore");
    EXPECT_TRUE(has_signal(second, "workers_updated"));

    EXPECT_EQ(ask({{"op", "explore"}, {"cube", cube(r[1])}})["result"], "explore");
    // Having no free explorer is not an error: the answer stays ok and carries a notice in place
    // of a result.
    Json busy = ask({{"op", "explore"}, {"cube", cube(r[2])}});
    EXPECT_TRUE(busy["ok"].get<bool>());
    EXPECT_EQ(busy["notice"], "T_UI_EXPLORERS_BUSY");
    EXPECT_FALSE(busy.contains("result"));
    // The tile's own state is reported ahead of the shortage of explorers, since both are still
    // busy at this point.
    EXPECT_EQ(ask({{"op", "explore"}, {"cube", cube(r[1])}})["error"], "tile is being explored already");
    EXPECT_EQ(ask({{"op", "explore"}, {"cube", {0, 0, 0}}})["error"], "tile is explored already");

    // Activating an exploring tile asks; back keeps the exploration.
    ask({{"op", "activate"}, {"cube", cube(r[1])}});
    Json asked = ask({{"op", "activate"}, {"cube", cube(r[1])}});
    EXPECT_EQ(asked["result"], "confirm");
    // An opened entry holds the overlay's kind at index 0 and the tile it concerns at index 2.
    ASSERT_EQ(asked["opened"].size(), 1u);
    EXPECT_EQ(asked["opened"][0][0], "confirm");
    EXPECT_EQ(asked["opened"][0][2], "tile " + cube_key(r[1]));
    EXPECT_EQ(ask({{"op", "overlay"}, {"action", "continue"}})["error"],
              "the confirmation offers confirm or back");
    EXPECT_TRUE(ask({{"op", "overlay"}, {"action", "back"}})["ok"].get<bool>());
    EXPECT_EQ(ask({{"op", "state"}})["logic"]["busy_explorers"], 2);
    // Confirm cancels it; so does the cancel command for the other one.
    ask({{"op", "activate"}, {"cube", cube(r[1])}});
    // One activation was enough to ask again, because r[1] was still selected after going back.
    EXPECT_TRUE(ask({{"op", "overlay"}, {"action", "confirm"}})["ok"].get<bool>());
    // Read after the cancellation of r[1], so the rise of 1 below comes from cancelling r[0]
    // alone.
    int heart = game().currency;
    Json cancelled = ask({{"op", "cancel"}, {"cube", cube(r[0])}});
    EXPECT_TRUE(cancelled["ok"].get<bool>());
    EXPECT_EQ(game().currency, heart + 1);
    Json state = ask({{"op", "state"}});
    EXPECT_EQ(state["logic"]["busy_explorers"], 0);
    // No modal layer may be left behind by the two confirmations, one closed with back and one
    // with confirm.
    EXPECT_EQ(state["logic"]["modal_layers"], 0);
    EXPECT_EQ(ask({{"op", "cancel"}, {"cube", cube(r[0])}})["error"], "no action to cancel on this tile");

    // A real exploration completes on the clock and grows the map.
    std::size_t size = game().world.size();
    ask({{"op", "explore"}, {"cube", cube(r[2])}});
    // 11 seconds in steps of 0.1 make 110 steps, enough for the exploration to finish.
    Json ran = ask({{"op", "advance"}, {"seconds", 11}, {"step", 0.1}});
    EXPECT_TRUE(has_signal(ran, "tile_explored"));
    EXPECT_GT(game().world.size(), size);
    EXPECT_EQ(game().world.find(r[2])->state, STATE_BUILDABLE);
}

TEST_F(WorldCommands, an_event_tile_stops_advance_at_its_overlay) {
    start();
    ask({{"op", "overlay"}, {"action", "continue"}});
    ask({{"op", "pause"}, {"hard", false}});
    game().currency = 30;
    Cube v = ring()[0];
    // The event is placed by hand, so the test does not depend on where map generation puts one.
    game().world.find(v)->unique = UNIQUE_EVENT;
    ask({{"op", "explore"}, {"cube", cube(v)}});
    Json ran = ask({{"op", "advance"}, {"seconds", 60}, {"until", "overlay"}});
    ASSERT_TRUE(ran["ok"].get<bool>());
    ASSERT_EQ(ran["opened"].size(), 1u);
    EXPECT_EQ(ran["opened"][0][0], "event");
    // The full 60 seconds at 60 frames a second would be 3600 frames, so a smaller count shows
    // that the advance stopped at the overlay.
    EXPECT_LT(ran["frames"].get<int>(), 60 * 60);
    EXPECT_TRUE(ask({{"op", "overlay"}, {"action", "continue"}})["ok"].get<bool>());
}

}  // namespace
}  // namespace hx::test
