/*
 * Exercises the map commands (explore, cancel, build, raze, activate) against a real game world
 * from the fixture. A command's check takes a MapScope and gives an empty Check when the command
 * may run, or a Refusal carrying a reason and, for notices, a text key; apply then does the work.
 * The tests arrange a world, run the check, and compare its verdict with the state, signals and
 * sounds, or with what pressing the same tile does. They also apply accepted commands and watch,
 * through connected listeners, that the world is already consistent when a signal arrives.
 */
#include "core/commands/tile_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/config/constants.h"
#include "world_play_fixture.h"

namespace hx {
namespace {

using world_play::WorldPlay;
using A = TileActions::Activation;
using Why = Refusal::Why;

struct CommandsPlay : WorldPlay {
    // Bundles the fixture's own logic, data and actions, so a command and the assertions around it
    // look at the same world.
    MapScope scope() { return MapScope{logic(), data(), actions()}; }
    // A finished hunter's lodge next to the homestead, ready to be razed.
    Cube lodge() {
        // These are the coordinates that raze_land targets in the refusal test, so moving the
        // lodge would make its busy-builder case check another tile.
        Cube v{1, -1, 0};
        TileRecord& t = free_land(v, TERRAIN_WOODLAND);
        t.building = "hunter";
        t.state = STATE_BUILDING;
        // The building is entered both on the tile and in the game's list, which keeps the two
        // records in agreement.
        game().buildings.push_back("hunter");
        return v;
    }
};

// Runs each way a command can be turned down through one table. A row arranges a world, then calls
// only check, so a difference found afterwards must come from the check itself.
TEST_F(CommandsPlay, a_refused_command_says_why_and_changes_nothing) {
    using Arrange = std::function<void(CommandsPlay&)>;
    using Run = std::function<Check(CommandsPlay&)>;
    const Arrange nothing = [](CommandsPlay&) {};
    const Cube land{1, -1, 0};
    // The neighbour is looked up when the check runs, not when the table is built, because start
    // replaces the world before each row.
    const Run explore_next = [](CommandsPlay& p) {
        return ExploreCommand{p.unexplored_neighbour()}.check(p.scope());
    };
    const Run build_house = [land](CommandsPlay& p) { return BuildCommand{land, "house"}.check(p.scope()); };
    const Run raze_land = [land](CommandsPlay& p) { return RazeCommand{land}.check(p.scope()); };
    const Arrange free_land = [land](CommandsPlay& p) { p.free_land(land); };
    // The key is a text key for rows refused with NOTICE and is empty for the other reasons.
    struct Case {
        const char* name;
        Arrange arrange;
        Run check;
        Why why;
        const char* key;
    };
    const std::vector<Case> cases{
        {"explore off the map", nothing,
         [](CommandsPlay& p) {
             return ExploreCommand{{30, -30, 0}}.check(p.scope());
         },
         Why::NO_TILE, ""},
        {"explore under an overlay", [](CommandsPlay& p) { p.logic().open_overlay("home"); }, explore_next,
         Why::OVERLAY_OPEN, ""},
        {"explore out of play", [](CommandsPlay& p) { p.logic()._handle_game_end(); }, explore_next,
         Why::NO_GAME, ""},
        {"explore the homestead", nothing,
         [](CommandsPlay& p) { return ExploreCommand{Cube{}}.check(p.scope()); }, Why::NOT_UNEXPLORED, ""},
        {"explore twice", [](CommandsPlay& p) { p.actions().explore(p.unexplored_neighbour()); },
         explore_next, Why::BEING_EXPLORED, ""},
        {"explore without heart", [](CommandsPlay& p) { p.game().currency = 0; }, explore_next, Why::NOTICE,
         "T_UI_NOT_ENOUGH_HEART"},
        {"explore with every explorer out",
         [](CommandsPlay& p) { p.logic().set_busy_explorers(static_cast<int>(p.global("explorers"))); },
         explore_next, Why::NOTICE, "T_UI_EXPLORERS_BUSY"},
        {"explore an unreachable unique",
         [](CommandsPlay& p) {
             // A unique tile is put down away from the homestead, so the refusal is about reaching
             // it and not about heart or explorers.
             p.unexplored({6, -3, -3}, TERRAIN_BOG, UNIQUE_EVENT);
         },
         [](CommandsPlay& p) {
             return ExploreCommand{{6, -3, -3}}.check(p.scope());
         },
         Why::NOTICE, "T_UI_FIND_A_WAY"},
        {"cancel with nothing under way", nothing,
         [](CommandsPlay& p) { return CancelCommand{p.unexplored_neighbour()}.check(p.scope()); },
         Why::NOTHING_TO_CANCEL, ""},
        {"build what the tile does not offer", free_land,
         [land](CommandsPlay& p) {
             return BuildCommand{land, "no_such_building"}.check(p.scope());
         },
         Why::UNKNOWN_BUILDING, ""},
        {"build without heart",
         [land](CommandsPlay& p) {
             p.free_land(land);
             p.game().currency = 0;
         },
         build_house, Why::NOTICE, "T_UI_NOT_ENOUGH_HEART"},
        {"build with every builder busy",
         [land](CommandsPlay& p) {
             // The land is freed first, so that the busy builders are what stops the house and not
             // the state of the tile.
             p.free_land(land);
             p.logic().set_busy_builders(static_cast<int>(p.global("builders")));
         },
         build_house, Why::NOTICE, "T_UI_BUILDERS_BUSY"},
        {"raze bare land", free_land, raze_land, Why::NOT_OFFERED, ""},
        {"raze with every builder busy",
         [](CommandsPlay& p) {
             // The lodge stands on the same cube as land, which is why raze_land finds something
             // to raze here.
             p.lodge();
             p.logic().set_busy_builders(static_cast<int>(p.global("builders")));
         },
         raze_land, Why::NOTICE, "T_UI_BUILDERS_BUSY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a newly started world, so an overlay, an ended game or an empty purse does
        // not leak into the next one.
        start(1);
        c.arrange(*this);
        // The snapshots are taken after the arrangement. Taken earlier, they would count the
        // arrangement's own changes against the check.
        const GameRecord before = game();
        const std::size_t signals = log.size();
        const std::size_t sounds = sfx.played.size();
        const std::optional<Cube> selected = logic().selected_tile();

        Check refused = c.check(*this);
        // The refusal is dereferenced below, so an accepted command has to stop the test here.
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->why, c.why);
        EXPECT_EQ(refused->key, c.key);
        // Compares the whole game record, so a change to a field that no row mentions is caught as
        // well.
        EXPECT_EQ(game(), before);
        EXPECT_EQ(log.size(), signals);
        EXPECT_EQ(sfx.played.size(), sounds);
        EXPECT_EQ(logic().selected_tile(), selected);
    }
}

// The check is the rule the press follows, not a second copy of it: wherever the check refuses an
// exploration with a notice, pressing the tile refuses with that notice, and where it lets one through,
// the press starts it.
TEST_F(CommandsPlay, the_exploration_check_agrees_with_the_press) {
    struct Case {
        const char* name;
        std::function<Cube(CommandsPlay&)> arrange;
    };
    // The rows don't say whether they expect a refusal. They only supply differing situations, and
    // the check and the press have to agree on each.
    const std::vector<Case> cases{
        {"affordable", [](CommandsPlay& p) { return p.unexplored_neighbour(); }},
        {"poor",
         [](CommandsPlay& p) {
             p.game().currency = 0;
             return p.unexplored_neighbour();
         }},
        {"explorers out",
         [](CommandsPlay& p) {
             p.logic().set_busy_explorers(static_cast<int>(p.global("explorers")));
             return p.unexplored_neighbour();
         }},
        {"lonely unique",
         [](CommandsPlay& p) {
             p.unexplored({6, -3, -3}, TERRAIN_BOG, UNIQUE_EVENT);
             return Cube{6, -3, -3};
         }},
        {"free but far",
         [](CommandsPlay& p) {
             // One heart and a tile five steps from the homestead put the cost and the distance
             // into the same decision.
             p.game().currency = 1;
             p.unexplored({5, -5, 0});
             return Cube{5, -5, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        const Cube v = c.arrange(*this);
        // The check has to come before the press. An accepted press starts the exploration, and a
        // check made after it would answer BEING_EXPLORED.
        const Check refused = ExploreCommand{v}.check(scope());
        const TileActions::ActivationResult pressed = press(v);
        if (refused) {
            // The arrangements may only lead to refusals that carry a notice, since a press
            // reports its refusal as one.
            ASSERT_EQ(refused->why, Why::NOTICE);
            EXPECT_EQ(pressed.what, A::NOTICE);
            EXPECT_EQ(pressed.notice, refused->key);
        } else {
            EXPECT_EQ(pressed.what, A::EXPLORE);
        }
    }
}

// Walks one world through the commands in turn, so the worker counts carry over from step to step.
TEST_F(CommandsPlay, accepted_commands_start_and_cancel_the_tiles_actions) {
    MapScope map = scope();
    const Cube wild = unexplored_neighbour();
    ASSERT_FALSE(submit(map, ExploreCommand{wild}).has_value());
    ASSERT_EQ(tile(wild).status.size(), 1u);
    EXPECT_EQ(tile(wild).active_status()->type, STATUS_EXPLORING);
    EXPECT_EQ(logic().busy_explorers(), 1);

    // Cancelling answers the tile's question itself: the explorer comes home and the tile is bare.
    CancelCommand cancel{wild};
    ASSERT_FALSE(cancel.check(map).has_value());
    cancel.apply(map, s().confirm);
    EXPECT_TRUE(tile(wild).status.empty());
    EXPECT_EQ(logic().busy_explorers(), 0);
    EXPECT_FALSE(s().confirm.is_open());

    // Lies opposite the lodge's cube, so the house and the later razing occupy different tiles.
    const Cube land{-1, 1, 0};
    free_land(land);
    ASSERT_FALSE(submit(map, BuildCommand{land, "house"}).has_value());
    ASSERT_EQ(tile(land).status.size(), 1u);
    EXPECT_EQ(tile(land).active_status()->type, STATUS_BUILDING);
    EXPECT_EQ(tile(land).active_status()->building, "house");
    EXPECT_EQ(logic().busy_builders(), 1);

    const Cube hunter = lodge();
    ASSERT_FALSE(submit(map, RazeCommand{hunter}).has_value());
    ASSERT_EQ(tile(hunter).status.size(), 1u);
    EXPECT_EQ(tile(hunter).active_status()->type, STATUS_RAZING);
    // The house begun above still holds one builder and the razing takes a second, hence 2.
    EXPECT_EQ(logic().busy_builders(), 2);

    // Activation selects first, then acts: on the homestead it opens the homestead's page.
    ActivateCommand home{Cube{}};
    ASSERT_FALSE(home.check(map).has_value());
    // The same command gives two results: the first apply selects the homestead, the second finds
    // it selected and opens its page. That page is an overlay, so the next check refuses.
    EXPECT_EQ(home.apply(map).what, A::SELECTED);
    EXPECT_EQ(home.apply(map).what, A::HOME);
    EXPECT_EQ(s().router.top()->key, "home");
    EXPECT_EQ(home.check(map)->why, Why::OVERLAY_OPEN);
}

TEST_F(CommandsPlay, a_client_hears_an_applied_command_once_it_is_whole) {
    // The tile views check and apply in two steps: the apply alone holds the signals. The heart is
    // taken before the tile's action starts, and a client told of it sees the action already started.
    MapScope map = scope();
    const Cube wild = unexplored_neighbour();
    const Cube land{-1, 1, 0};
    Cube hunter;
    Cube target;
    // What a listener sees at the moment a signal reaches it, kept for comparison after the step
    // has ended.
    struct Heard {
        bool held;
        std::size_t statuses;
        int explorers;
        int builders;
    };
    std::vector<Heard> heard;
    // Reads target by reference, so each step has to set target before its command can send a
    // signal.
    auto listen = [&] {
        heard.push_back({logic().events_held(), tile(target).status.size(), logic().busy_explorers(),
                         logic().busy_builders()});
    };
    Connection heart = logic().currency_changed.connect(listen);
    Connection workers = logic().workers_updated.connect(listen);
    struct Step {
        std::function<void()> apply;
        std::size_t statuses;
        int explorers;
        int builders;
    };
    // The steps share one world and depend on their order. Explorers go 1, 0, 0, 0 and builders 0,
    // 0, 1, 2, because the house is still being built when the razing starts.
    const std::vector<Step> steps{
        {[&] { ExploreCommand{target = wild}.apply(map); }, 1, 1, 0},
        {[&] { CancelCommand{target = wild}.apply(map, s().confirm); }, 0, 0, 0},
        {[&] {
             free_land(target = land);
             BuildCommand{land, "house"}.apply(map);
         },
         1, 0, 1},
        {[&] {
             target = hunter = lodge();
             RazeCommand{hunter}.apply(map);
         },
         1, 0, 2},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        heard.clear();
        steps[i].apply();
        // Without this, a step that sent no signal would pass, as the loop below would have
        // nothing to look at.
        ASSERT_FALSE(heard.empty());
        for (const Heard& h : heard) {
            // Signals must arrive after the hold is lifted. The counts that follow show that the
            // state was complete by then.
            EXPECT_FALSE(h.held);
            EXPECT_EQ(h.statuses, steps[i].statuses);
            EXPECT_EQ(h.explorers, steps[i].explorers);
            EXPECT_EQ(h.builders, steps[i].builders);
        }
    }
}

}  // namespace
}  // namespace hx
