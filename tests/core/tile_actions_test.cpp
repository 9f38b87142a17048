/*
 * Checks the rules for acting on a map tile: which action a press starts or refuses, its price and
 * duration, and how it ends by completion, cancellation or fire. A test shapes the world by
 * writing globals and tile records directly, starts an action by a press, a direct call or a
 * signal, and lets simulated time pass with advance. Beginning and ending an action both touch the
 * tile's status list, the busy counts, the currency and the statistics, so the tests compare these
 * with each other. Globals and counters last as long as a game, so loops that change them call
 * start for a fresh one.
 */
#include "core/world/tile_actions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/terrain.h"
#include "core/text/translation.h"
#include "world_play_fixture.h"

namespace hx {
namespace {

using world_play::Json;
using world_play::WorldPlay;
using A = TileActions::Activation;

// One moon is the unit of the waits below: razing, burning and an exploration at distance one each
// last this long.
constexpr double moon = Config::time_per_turn;

TEST_F(WorldPlay, exploration_cost_and_time_follow_distance_and_modifiers) {
    struct Case {
        Cube at;
        double cost_mod, time_mod;
        int cost;
        double seconds;
        int moons;
    };
    // Time is 5 seconds per step of distance, held between 5 and 30: distance 7 gives 30 instead
    // of 35, and a modifier of -0.9 at distance 1 gives 5 instead of 0.5. Moons round up, so 7.5
    // seconds make 2. The cost modifier is added and the sum stops at zero: 2 - 3 gives 0.
    const std::vector<Case> cases{
        {{1, -1, 0}, 0, 0, 1, 5, 1},      {{2, -1, -1}, 0, 0, 2, 10, 2},  {{7, -7, 0}, 0, 0, 22, 30, 6},
        {{10, -5, -5}, 0, 0, 46, 30, 6},  {{2, 0, -2}, -3, 0, 0, 10, 2},  {{2, 0, -2}, 0, -0.25, 2, 7.5, 2},
        {{4, -4, 0}, 0, -0.25, 7, 15, 3}, {{1, 0, -1}, 0, -0.9, 1, 5, 1}, {{3, -3, 0}, 2, 0, 6, 15, 3},
    };
    for (const Case& c : cases) {
        game().globals["exploration_cost"] = c.cost_mod;
        game().globals["exploration_time"] = c.time_mod;
        SCOPED_TRACE(cube_key(c.at));
        EXPECT_EQ(actions().compute_exploration_cost(c.at), c.cost);
        EXPECT_DOUBLE_EQ(actions().exploration_time(c.at), c.seconds);
        EXPECT_EQ(actions().exploration_moons(c.at), c.moons);
    }
    // The cost modifier left by the last case does not matter here, since only the duration is
    // read.
    game().globals["everything_instant"] = 1;
    EXPECT_EQ(actions().exploration_moons(Cube{3, -3, 0}), 0);
}

TEST_F(WorldPlay, unique_exploration_free_waives_only_unique_tiles) {
    game().globals["unique_exploration_free"] = 1;
    // Index 0 is a real unique and must be free as well, so the rule cannot test the value for
    // zero. The plain tile at distance 5 still pays 11.
    const std::vector<std::pair<int, int>> cases{
        {UNIQUE_EVENT, 0}, {UNIQUE_LANDMARK, 0}, {0, 0}, {5, 0}, {UNIQUE_NONE, 11}};
    for (const auto& [unique, cost] : cases) {
        Cube c{5, -5, 0};
        unexplored(c, TERRAIN_BOG, unique);
        EXPECT_EQ(actions().compute_exploration_cost(c), cost) << unique;
    }
}

TEST_F(WorldPlay, an_exploration_charges_the_last_computed_cost) {
    Cube v = unexplored_neighbour();
    ASSERT_EQ(actions().exploration_cost(v), 1);
    // A silent write does not reach the cache; the signal does.
    game().globals["exploration_cost"] = 4;
    // The price comes from a cache that is refreshed by the signal, so code that changes the
    // global must also emit it. Afterwards the base of 1 plus the modifier of 4 gives 5.
    EXPECT_EQ(actions().exploration_cost(v), 1);
    logic().exploration_cost_changed.emit();
    EXPECT_EQ(actions().exploration_cost(v), 5);

    // The cached price is what leaves the currency, enters the statistics and is recorded on the
    // status, so the three must agree.
    int heart = game().currency;
    ASSERT_EQ(press(v).what, A::EXPLORE);
    EXPECT_EQ(game().currency, heart - 5);
    EXPECT_EQ(game().stats.heart_spent, 5);
    ASSERT_EQ(tile(v).status.size(), 1u);
    EXPECT_EQ(tile(v).active_status()->type, STATUS_EXPLORING);
    EXPECT_EQ(tile(v).active_status()->cost, 5);
    EXPECT_EQ(logic().busy_explorers(), 1);
    // Starting the action drops the selection, so the next activation of this tile selects it
    // again before it can offer a cancellation.
    EXPECT_FALSE(logic().selected_tile().has_value());
    EXPECT_NE(std::find(sfx.played.begin(), sfx.played.end(), "explore"), sfx.played.end());
}

TEST_F(WorldPlay, completing_an_exploration_grows_the_map_and_frees_the_explorer) {
    Cube v = unexplored_neighbour();
    std::size_t size = game().world.size();
    int explored = game().tiles_explored;
    actions().explore(v);
    // Stops 0.2 short of the end; the next 0.3 carries the exploration 0.1 past it.
    advance(moon - 0.2);
    EXPECT_EQ(tile(v).state, STATE_UNEXPLORED);
    advance(0.3);
    EXPECT_EQ(tile(v).state, STATE_BUILDABLE);
    EXPECT_TRUE(tile(v).status.empty());
    EXPECT_EQ(logic().busy_explorers(), 0);
    EXPECT_EQ(game().tiles_explored, explored + 1);
    EXPECT_GT(game().world.size(), size);
    // The new tiles are set up at once: each has its cost.
    for (const auto& [c, t] : game().world)
        EXPECT_TRUE(actions().exploration_cost(c).has_value()) << cube_key(c);
    EXPECT_EQ(count_signal("tile_explored"), 1);
}

TEST_F(WorldPlay, the_clock_advances_actions_in_world_order) {
    // Two explorations of equal length end on the same tick: the tile created first completes first,
    // whichever was started first.
    s().settings.user.gameplay.speed_index = 1;
    // Collected by walking the world, so ring[0] comes before ring[1] in world order. They are
    // then started the other way round, or the two possible orders could not be told apart.
    std::vector<Cube> ring;
    for (const auto& [c, t] : game().world)
        if (Hex::distance(c) == 1 && t.state == STATE_UNEXPLORED) ring.push_back(c);
    ASSERT_GE(ring.size(), 2u);
    actions().explore(ring[1]);
    actions().explore(ring[0]);
    log.clear();
    // Sixty frames of 0.1 make 6 seconds of frame time, against the 5 that an exploration at
    // distance one takes.
    for (int i = 0; i < 60; ++i) logic().frame(0.1);
    std::vector<Json> order;
    for (const auto& e : log)
        if (e[0] == "tile_explored") order.push_back(e[1]);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], Json::array({ring[0].x, ring[0].y, ring[0].z}));
    EXPECT_EQ(order[1], Json::array({ring[1].x, ring[1].y, ring[1].z}));
}

TEST_F(WorldPlay, explorer_limit_and_refusals_in_their_order) {
    std::vector<Cube> ring;
    for (int i = 0; i < 3; ++i) ring.push_back(unexplored_neighbour(i));
    EXPECT_EQ(press(ring[0]).what, A::EXPLORE);
    EXPECT_EQ(press(ring[1]).what, A::EXPLORE);
    // Two explorers are out, which is the limit here. The third press must change nothing but the
    // notice and the sound.
    auto third = press(ring[2]);
    EXPECT_EQ(third.what, A::NOTICE);
    EXPECT_EQ(third.notice, "T_UI_EXPLORERS_BUSY");
    EXPECT_EQ(tile(ring[2]).state, STATE_UNEXPLORED);
    EXPECT_EQ(sfx.played.back(), "disabled");
    // Both explorations have ended by now and freed their explorers, so the press that was refused
    // goes through.
    advance(moon + 0.05);
    EXPECT_EQ(press(ring[2]).what, A::EXPLORE);

    // Not enough heart, ahead of the busy explorers.
    game().currency = 0;
    Cube far{3, -1, -2};
    unexplored(far);
    // Gives the far tile an explored neighbour. Without it the press would be refused for lack of
    // a way before the price is looked at.
    game().world.find(Cube{2, -1, -1})->state = STATE_BUILDABLE;
    auto poor = press(far);
    EXPECT_EQ(poor.notice, "T_UI_NOT_ENOUGH_HEART");

    // An unreachable unique refuses first of all.
    Cube lonely{6, -3, -3};
    unexplored(lonely, TERRAIN_BOG, UNIQUE_EVENT);
    // The currency is still zero, so getting this notice and not the one about heart shows that
    // reach is checked before price.
    auto lost = press(lonely);
    EXPECT_EQ(lost.what, A::NOTICE);
    EXPECT_EQ(lost.notice, "T_UI_FIND_A_WAY");
}

TEST_F(WorldPlay, activation_rules_by_tile) {
    // Not in play or under an overlay: ignored.
    logic().open_overlay("menu");
    EXPECT_EQ(actions().activate(Cube{}).what, A::IGNORED);
    s().router.close_top();

    // The first activation selects a tile and the second one acts on it. The press helper used
    // below reaches the action in a single call.
    EXPECT_EQ(actions().activate(Cube{}).what, A::SELECTED);
    EXPECT_EQ(logic().selected_tile(), Cube{});
    EXPECT_EQ(actions().activate(Cube{}).what, A::HOME);
    EXPECT_EQ(s().router.top()->key, "home");
    EXPECT_FALSE(logic().selected_tile().has_value());
    s().router.close_top();

    Cube sea = *game().sea_direction;
    // The overlay carries the tile's coordinates as its parameter, so it knows where to build
    // without relying on the selection.
    EXPECT_EQ(press(sea).what, A::BUILD);
    EXPECT_EQ(Router::describe(*s().router.top()),
              Json::array({"build", Json::array({sea.x, sea.y, sea.z})}));
    s().router.close_top();

    Cube ice{-1, 1, 0};
    free_land(ice, TERRAIN_GLACIER);
    // A glacier can be selected but has no action, so the result is NOTHING and not IGNORED.
    EXPECT_EQ(press(ice).what, A::NOTHING);

    TileRecord& shop = free_land(Cube{0, -1, 1});
    shop.building = "hunter";
    shop.state = STATE_BUILDING;
    EXPECT_EQ(press(Cube{0, -1, 1}).what, A::RAZE);
    EXPECT_EQ(s().router.top()->key, "raze");
    // Opening the homestead overlay above cleared the selection, while the raze overlay keeps it.
    EXPECT_EQ(logic().selected_tile(), (Cube{0, -1, 1}));  // stays selected
    s().router.close_top();

    TileRecord& mark = free_land(Cube{-1, 0, 1});
    mark.unique = 2;
    mark.state = STATE_UNIQUE;
    EXPECT_EQ(press(Cube{-1, 0, 1}).what, A::NOTHING);

    logic()._handle_game_end();
    EXPECT_EQ(actions().activate(Cube{}).what, A::IGNORED);
    EXPECT_EQ(actions().activate(Cube{99, -99, 0}).what, A::IGNORED);
}

TEST_F(WorldPlay, first_n_quality_is_used_by_buildable_land_only) {
    struct Case {
        int terrain, unique, quality, left;
    };
    // The last number is what remains of first_n_quality, which starts at 1. Plain grassland and
    // the event tile use it up, while the glacier, the landmark and the numbered unique leave it
    // for a later tile.
    const std::vector<Case> cases{
        {TERRAIN_GRASSLAND, UNIQUE_NONE, QUALITY_HIGH, 0},
        {TERRAIN_BOG, UNIQUE_EVENT, QUALITY_HIGH, 0},
        {TERRAIN_GLACIER, UNIQUE_NONE, QUALITY_NORMAL, 1},
        {TERRAIN_HIGHLAND, UNIQUE_LANDMARK, QUALITY_NORMAL, 1},
        {TERRAIN_WOODLAND, 4, QUALITY_NORMAL, 1},
    };
    for (const Case& c : cases) {
        // A fresh game for each case, because both the counter and the statistics would otherwise
        // carry over.
        start(3);
        game().globals["first_n_quality"] = 1;
        // With the chance of a random roll at zero, high quality can come from the counter alone.
        game().globals["quality_roll_chance"] = 0;
        Cube v = unexplored_neighbour();
        tile(v).terrain = c.terrain;
        tile(v).unique = c.unique;
        actions().explore(v);
        advance(moon + 0.05);
        SCOPED_TRACE(c.terrain * 100 + c.unique);
        EXPECT_EQ(tile(v).quality, c.quality);
        EXPECT_EQ(global("first_n_quality"), c.left);
        // The state test depends on how the unique constants are ordered around UNIQUE_NONE, while
        // the count below takes anything that differs from it, so events are counted too.
        // Renumbering these constants would affect both rules differently.
        EXPECT_EQ(tile(v).state, c.unique > UNIQUE_NONE ? STATE_UNIQUE : STATE_BUILDABLE);
        EXPECT_EQ(game().stats.uniques_explored, c.unique != UNIQUE_NONE ? 1 : 0);
    }
}

TEST_F(WorldPlay, exploring_at_distance_fifteen_earns_the_far_achievement) {
    // One distance below the limit, the limit itself and one above, so a comparison that is off by
    // one fails.
    for (int d : {14, 15, 16}) {
        start(2);
        Cube far{d, -d, 0};
        unexplored(far);
        actions().explore(far);
        // Thirty seconds are enough at these distances because exploration time stops growing
        // there.
        advance(30);
        bool held = std::find(data().profile.achievements.begin(), data().profile.achievements.end(),
                              "T_ACHIEVEMENT_9") != data().profile.achievements.end();
        EXPECT_EQ(held, d >= 15) << d;
    }
}

TEST_F(WorldPlay, construction_cost_counts_houses_built_and_under_way) {
    // Written straight into the list without any tiles, which shows that the price follows the
    // list and not the map.
    game().buildings = {"house", "house"};
    EXPECT_EQ(actions().construction_cost("house"), 15);
    game().globals["construction_cost"] = -1;
    EXPECT_EQ(actions().construction_cost("house"), 14);
    game().globals["construction_cost"] = 0;
    Cube a{1, -1, 0};
    actions().build(a, "house");
    EXPECT_EQ(tile(a).cost, 15);
    // Two finished houses and one under way count as three, so the price goes from 15 to 20.
    // Counting only finished ones would let several houses be started at the same price.
    EXPECT_EQ(actions().construction_cost("house"), 20);
    EXPECT_EQ(game().under_construction, std::vector<std::string>{"house"});
    EXPECT_EQ(logic().busy_builders(), 1);
    EXPECT_EQ(game().stats.heart_spent, 15);
    EXPECT_EQ(actions().construction_cost("hunter"), 4);
    // An unknown name costs nothing instead of failing.
    EXPECT_EQ(actions().construction_cost("no_such_building"), 0);
}

TEST_F(WorldPlay, construction_raze_fire_and_upgrade_timing) {
    struct Case {
        const char* name;
        double construction_time, upgrade_time;
        double build_seconds, upgrade_seconds;
    };
    // A modifier is added to a factor of 1: 10 seconds at 0.5 become 15, and 25 at 0.2 become 30.
    // In the last case 0.5 and 0.25 seconds are both raised to the floor of 5.
    const std::vector<Case> cases{
        {"plain", 0, 0, 10, 25},
        {"slower", 0.5, 0.2, 15, 30},
        {"floored", -0.95, -0.99, 5, 5},
    };
    for (const Case& c : cases) {
        start(4);
        SCOPED_TRACE(c.name);
        game().globals["construction_time"] = c.construction_time;
        game().globals["homestead_upgrade_time"] = c.upgrade_time;
        EXPECT_DOUBLE_EQ(actions().construction_time("hunter"), c.build_seconds);
        EXPECT_DOUBLE_EQ(actions().upgrade_time(), c.upgrade_seconds);

        Cube v{1, -1, 0};
        free_land(v, TERRAIN_HIGHLAND);
        actions().build(v, "hunter");
        // Small steps are used so that the check falls just before completion; a coarse step could
        // jump over it.
        advance(c.build_seconds - 0.05, 0.05);
        EXPECT_EQ(tile(v).state, STATE_BUILDABLE);
        advance(0.1, 0.05);
        EXPECT_EQ(tile(v).building, std::optional<std::string>("hunter"));
        EXPECT_EQ(tile(v).state, STATE_BUILDING);
        EXPECT_EQ(game().buildings, std::vector<std::string>{"hunter"});
        // Completion moves the name from one list to the other in the same step, so the building
        // is not counted twice in the price of the next.
        EXPECT_TRUE(game().under_construction.empty());
        EXPECT_EQ(logic().busy_builders(), 0);

        // Razing takes one moon whatever the modifiers.
        actions().raze(v);
        // Razing occupies a builder just as construction does.
        EXPECT_EQ(logic().busy_builders(), 1);
        advance(moon - 0.05, 0.05);
        EXPECT_TRUE(tile(v).building.has_value());
        advance(0.1, 0.05);
        EXPECT_FALSE(tile(v).building.has_value());
        EXPECT_EQ(logic().busy_builders(), 0);
    }
}

TEST_F(WorldPlay, raze_refunds_half_the_price_fire_refunds_nothing) {
    struct Case {
        int cost, refund;
    };
    // Half the price is rounded down, so 5 gives back 2 and 1 gives back nothing.
    for (const Case& c : std::vector<Case>{{5, 2}, {20, 10}, {1, 0}, {0, 0}}) {
        start(5);
        Cube v{1, -1, 0};
        // The building is put on the tile by hand and no heart is spent, so any change in the
        // currency is the refund alone.
        TileRecord& t = tile(v);
        t.building = "hunter";
        t.state = STATE_BUILDING;
        t.cost = c.cost;
        game().buildings = {"hunter"};
        int heart = game().currency;
        actions().raze(v);
        advance(moon + 0.05);
        EXPECT_EQ(game().currency, heart + c.refund) << c.cost;
        EXPECT_EQ(tile(v).state, STATE_BUILDABLE);
        EXPECT_EQ(tile(v).cost, c.cost);  // the price last paid stays
    }

    start(5);
    Cube v{1, -1, 0};
    TileRecord& t = tile(v);
    t.building = "hunter";
    t.state = STATE_BUILDING;
    t.cost = 20;
    game().buildings = {"hunter"};
    int heart = game().currency;
    // Selected first, so that the check after the fire shows that it clears the selection.
    logic().tile_select(v);
    logic().building_burned.emit(v);
    EXPECT_FALSE(logic().selected_tile().has_value());
    ASSERT_EQ(tile(v).status.size(), 1u);
    EXPECT_EQ(tile(v).active_status()->type, STATUS_BURNING);
    // Selectable again, but a burning tile offers nothing; fire cannot be cancelled.
    EXPECT_EQ(press(v).what, A::NOTHING);
    EXPECT_FALSE(actions().can_cancel(v));
    game().globals["everything_instant"] = 1;  // fires never come instantly
    advance(moon - 0.1);
    EXPECT_TRUE(tile(v).building.has_value());
    advance(0.2);
    EXPECT_FALSE(tile(v).building.has_value());
    EXPECT_EQ(tile(v).state, STATE_BUILDABLE);
    // The price was 20, so a refund by the razing rule would have added 10 here.
    EXPECT_EQ(game().currency, heart);
    EXPECT_EQ(logic().busy_builders(), 0);
    EXPECT_TRUE(game().buildings.empty());
    // A second fire on a tile without a building does nothing.
    logic().building_burned.emit(v);
    EXPECT_TRUE(tile(v).status.empty());
}

TEST_F(WorldPlay, instant_rules) {
    // first_n_buildings_instant is used up, one per construction of any kind.
    game().globals["first_n_buildings_instant"] = 3;
    const std::vector<Cube> spots{{1, -1, 0}, {-1, 1, 0}, {0, -1, 1}, {-1, 0, 1}};
    for (const Cube& c : spots) free_land(c);
    // A house, a hunter and another house use up the three, so the kind of building makes no
    // difference, and the fourth takes its normal time.
    actions().build(spots[0], "house");
    actions().build(spots[1], "hunter");
    actions().build(spots[2], "house");
    EXPECT_EQ(global("first_n_buildings_instant"), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tile(spots[i]).state, STATE_BUILDING) << i;
    EXPECT_EQ(logic().busy_builders(), 0);
    actions().build(spots[3], "house");
    EXPECT_EQ(tile(spots[3]).state, STATE_BUILDABLE);
    EXPECT_EQ(logic().busy_builders(), 1);

    // production_instant: production buildings and their razing only.
    start(6);
    game().globals["production_instant"] = 1;
    // A new game rebuilds the world, so the same tiles have to be cleared again.
    for (const Cube& c : spots) free_land(c);
    actions().build(spots[0], "hunter");
    actions().build(spots[1], "house");
    EXPECT_EQ(tile(spots[0]).state, STATE_BUILDING);
    EXPECT_EQ(tile(spots[1]).state, STATE_BUILDABLE);
    // The razing is over within the call, so it leaves no builder busy.
    actions().raze(spots[0]);
    EXPECT_FALSE(tile(spots[0]).building.has_value());
    EXPECT_EQ(logic().busy_builders(), 1);  // only the house under way

    // everything_instant: explorations, constructions, razing and upgrades, never used up.
    start(7);
    game().globals["everything_instant"] = 1;
    for (const Cube& c : spots) free_land(c);
    for (int i = 0; i < 3; ++i) actions().build(spots[i], "house");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tile(spots[i]).state, STATE_BUILDING);
    actions().raze(spots[0]);
    EXPECT_FALSE(tile(spots[0]).building.has_value());
    Cube v = unexplored_neighbour();
    actions().explore(v);
    EXPECT_EQ(tile(v).state, STATE_BUILDABLE);
    EXPECT_EQ(logic().busy_explorers(), 0);
    // This global is a switch and not a counter: after several uses it still reads 1.
    EXPECT_EQ(global("everything_instant"), 1);
    EXPECT_EQ(logic().busy_builders(), 0);
}

TEST_F(WorldPlay, first_n_terraform_lifts_production_tiles_only) {
    game().globals["first_n_terraform"] = 1;
    Cube a{1, -1, 0}, b{-1, 1, 0};
    free_land(a, TERRAIN_SEA);
    free_land(b);
    actions().build(b, "house");
    advance(15.05);
    // The house takes nothing from the counter and leaves its tile as it was, so the fisherman
    // that follows still finds the lift and uses it up.
    EXPECT_EQ(tile(b).quality, QUALITY_NORMAL);
    EXPECT_EQ(global("first_n_terraform"), 1);
    actions().build(a, "fisherman");
    advance(10.05);
    EXPECT_EQ(tile(a).quality, QUALITY_HIGH);
    EXPECT_EQ(global("first_n_terraform"), 0);
}

TEST_F(WorldPlay, cancelling_through_the_confirmation_gives_everything_back) {
    // Exploration.
    Cube v = unexplored_neighbour();
    int heart = game().currency;
    ASSERT_EQ(press(v).what, A::EXPLORE);
    // Starting the exploration cleared the selection, so it takes one activation to select the
    // tile and another to raise the question.
    EXPECT_EQ(actions().activate(v).what, A::SELECTED);
    EXPECT_EQ(actions().activate(v).what, A::CONFIRM);
    const Router::Overlay* top = s().router.top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->key, "confirm");
    // The overlay stores the tile's key and the name of the step to run, so the answer is tied to
    // this tile and not to the current selection.
    EXPECT_EQ(top->params[1], "tile " + cube_key(v));
    EXPECT_EQ(top->params[2], "_cancel_action");
    // Back changes nothing.
    EXPECT_TRUE(s().confirm.back());
    EXPECT_EQ(logic().busy_explorers(), 1);
    EXPECT_EQ(tile(v).status.size(), 1u);
    // Confirm gives the whole cost back.
    EXPECT_EQ(press(v).what, A::CONFIRM);
    EXPECT_TRUE(s().confirm.confirm());
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_EQ(game().currency, heart);
    // The amount leaves the statistics too, so a cancelled action does not count as heart spent.
    EXPECT_EQ(game().stats.heart_spent, 0);
    EXPECT_EQ(logic().busy_explorers(), 0);
    EXPECT_TRUE(tile(v).status.empty());
    EXPECT_EQ(tile(v).state, STATE_UNEXPLORED);
    EXPECT_FALSE(logic().selected_tile().has_value());

    // Construction.
    Cube sea = *game().sea_direction;
    actions().build(sea, "fisherman");
    EXPECT_EQ(press(sea).what, A::CONFIRM);
    s().confirm.confirm();
    // Still compared with the amount from before the exploration, so neither cancelled action may
    // cost anything.
    EXPECT_EQ(game().currency, heart);
    // The price on the tile is cleared as well. Had it stayed, a later razing could refund heart
    // that was already returned.
    EXPECT_EQ(tile(sea).cost, 0);
    EXPECT_TRUE(game().under_construction.empty());
    EXPECT_EQ(logic().busy_builders(), 0);
    EXPECT_EQ(tile(sea).state, STATE_BUILDABLE);

    // Razing: nothing back, the building stays.
    TileRecord& t = tile(sea);
    // Placed by hand with a price of 4, so a wrong refund would show as a change in the currency.
    t.building = "fisherman";
    t.state = STATE_BUILDING;
    t.cost = 4;
    actions().raze(sea);
    EXPECT_EQ(press(sea).what, A::CONFIRM);
    s().confirm.confirm();
    EXPECT_EQ(game().currency, heart);
    EXPECT_EQ(tile(sea).building, std::optional<std::string>("fisherman"));
    EXPECT_EQ(logic().busy_builders(), 0);
    EXPECT_TRUE(tile(sea).status.empty());
}

TEST_F(WorldPlay, no_cancellation_in_the_last_tenth_of_a_second) {
    Cube v = unexplored_neighbour();
    actions().explore(v);
    // Leaves 0.05 seconds, which is inside the last tenth.
    advance(moon - 0.05, 0.05);
    // Makes sure the exploration is still running, so that the NOTHING below comes from the time
    // limit and not from a finished action.
    ASSERT_FALSE(tile(v).status.empty());
    EXPECT_EQ(press(v).what, A::NOTHING);
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(WorldPlay, a_stale_confirmation_cancels_nothing) {
    Cube v = unexplored_neighbour();
    actions().explore(v);
    ASSERT_EQ(press(v).what, A::CONFIRM);
    // The action ends while the question is open (only a test can advance under an overlay).
    advance(moon + 0.05);
    // Read after the exploration has ended, so a late refund or a second completion would show as
    // a difference.
    int explored = game().tiles_explored;
    int heart = game().currency;
    // The answer has to look at the tile again: the status that the question was about is gone, so
    // confirming must not touch the price, the state or the busy count.
    s().confirm.confirm();
    EXPECT_EQ(tile(v).state, STATE_BUILDABLE);
    EXPECT_EQ(game().currency, heart);
    EXPECT_EQ(game().tiles_explored, explored);
    EXPECT_EQ(logic().busy_explorers(), 0);
}

TEST_F(WorldPlay, homestead_upgrade_runs_on_the_trigger_and_reports_progress) {
    logic().homestead_upgrade_triggered.emit();
    ASSERT_EQ(tile(Cube{}).status.size(), 1u);
    EXPECT_EQ(tile(Cube{}).active_status()->type, STATUS_UPGRADING);
    // Only one upgrade at a time.
    logic().homestead_upgrade_triggered.emit();
    EXPECT_EQ(tile(Cube{}).status.size(), 1u);
    advance(10);
    // Progress is the share of time that has passed: 10 of 25 seconds give 0.4.
    EXPECT_NEAR(game().upgrade_progress, 0.4, 1e-9);
    EXPECT_FALSE(actions().can_cancel(Cube{}));
    // Read before the end, since the level rises by one on completion. The 15.1 seconds that
    // follow bring the total to 25.1, just past the 25 needed.
    int level = static_cast<int>(global("homestead_upgrade"));
    advance(15.1);
    EXPECT_TRUE(tile(Cube{}).status.empty());
    EXPECT_EQ(global("homestead_upgrade"), level + 1);
    EXPECT_EQ(count_signal("homestead_upgrade_completed"), 1);
}

TEST_F(WorldPlay, busy_counts_match_the_tiles) {
    Cube a = unexplored_neighbour(0), b = unexplored_neighbour(1);
    Cube sea = *game().sea_direction;
    actions().explore(a);
    actions().explore(b);
    actions().build(sea, "fisherman");
    // Recounts from the statuses on the tiles, independently of the counters, so a counter that is
    // missed or changed twice at a start or an end shows up.
    auto count = [&](std::initializer_list<int> types) {
        int n = 0;
        for (const auto& [c, t] : game().world) n += actions().match_status(c, types) ? 1 : 0;
        return n;
    };
    // The steps cover the time while all three actions run, the end of the explorations, the end
    // of the construction and the idle time after it.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(logic().busy_explorers(), count({STATUS_EXPLORING}));
        EXPECT_EQ(logic().busy_builders(), count({STATUS_BUILDING, STATUS_RAZING}));
        advance(1);
    }
    EXPECT_EQ(logic().busy_explorers(), 0);
    EXPECT_EQ(logic().busy_builders(), 0);
}

TEST_F(WorldPlay, the_tile_shows_the_icon_of_its_action_and_of_the_action_under_way) {
    using I = TileActions::TileIcon;
    // Four ring-two tiles for the kinds of land, the first ring's sea tile and an unexplored one.
    Cube sea = *game().sea_direction;
    Cube near = unexplored_neighbour();
    // The neighbour may be the sea tile itself. It needs to be another one, because each of the
    // two gets its own action later.
    if (near == sea) near = unexplored_neighbour(1);
    const std::vector<Cube> ring = Hex::get_ring(2);
    Cube ice = ring[0], shop = ring[2], mark = ring[4];
    free_land(ice, TERRAIN_GLACIER);
    free_land(shop).building = "hunter";
    tile(shop).state = STATE_BUILDING;
    free_land(mark).unique = 2;
    tile(mark).state = STATE_UNIQUE;

    struct Case {
        Cube at;
        I action, ring;
    };
    // With nothing under way the ring stays empty. The last tile lies outside the world and must
    // give no icon instead of failing.
    const std::vector<Case> idle{
        {Cube{}, I::HOMESTEAD, I::NONE},     {near, I::EXPLORE, I::NONE}, {sea, I::BUILD, I::NONE},
        {shop, I::BUILD, I::NONE},           {ice, I::NONE, I::NONE},     {mark, I::NONE, I::NONE},
        {Cube{40, -40, 0}, I::NONE, I::NONE}};
    for (const Case& c : idle) {
        SCOPED_TRACE(cube_key(c.at));
        EXPECT_EQ(actions().action_icon(c.at), c.action);
        EXPECT_EQ(actions().ring_icon(c.at), c.ring);
    }

    // Under way: the ring names the action; selecting a tile whose action can be cancelled trades the
    // action icon for the cancel icon in the ring. A fire hides the action icon and cannot be cancelled.
    actions().explore(near);
    actions().build(sea, "fisherman");
    // The fire is started by a direct call here, where other tests go through the signal.
    actions().burn(shop);
    actions().upgrade();
    const std::vector<Case> busy{{near, I::EXPLORE, I::EXPLORE},
                                 {sea, I::BUILD, I::BUILD},
                                 {shop, I::NONE, I::FIRE},
                                 {Cube{}, I::HOMESTEAD, I::HOMESTEAD}};
    for (const Case& c : busy) {
        SCOPED_TRACE(cube_key(c.at));
        EXPECT_EQ(actions().action_icon(c.at), c.action);
        EXPECT_EQ(actions().ring_icon(c.at), c.ring);
        logic().tile_select(c.at);
        // Of the four actions, only exploration and construction can be cancelled, so selecting
        // the burning tile or the upgrading homestead changes neither icon.
        const bool cancellable = c.ring == I::EXPLORE || c.ring == I::BUILD;
        EXPECT_EQ(actions().action_icon(c.at), cancellable ? I::NONE : c.action);
        EXPECT_EQ(actions().ring_icon(c.at), cancellable ? I::CANCEL : c.ring);
        // Dropping the selection brings the ring icon of the action back, and leaves nothing
        // selected for the next case.
        logic().tile_deselect();
        EXPECT_EQ(actions().ring_icon(c.at), c.ring);
    }
}

// The rules hand the map keys, never text: what a tile says is the same in every language, and the
// map translates it in the one on screen.
TEST_F(WorldPlay, the_lines_above_a_tile_and_its_name_panel_are_keys_whatever_the_language) {
    // Collects what the rules send out when the construction ends, still untranslated.
    std::vector<KeyedText> popped;
    auto watch =
        actions().pop_label.connect([&](const Cube&, const KeyedText& text) { popped.push_back(text); });
    Cube wood{0, -1, 1};
    free_land(wood, TERRAIN_WOODLAND);
    translation().set_locale("en");
    const TileActions::NamePanel english = actions().name_panel(wood);
    translation().set_locale("de");
    // The panel was first read in English. It compares equal under German because it holds keys; a
    // translated string in it would differ between the two.
    EXPECT_EQ(actions().name_panel(wood), english);
    actions().build(wood, "woodcutter");
    advance(actions().construction_time("woodcutter") + 0.2);
    // The line popped up while German was selected, but it is read in English now, which works
    // only if the translation happens at reading time.
    translation().set_locale("en");
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(tr(popped[0]), "Woodcutter done!");
    // The building's name travels as a key of its own inside the text. A missing entry becomes an
    // empty string, so the test reports a mismatch instead of following a null pointer.
    EXPECT_EQ(popped[0].keys.find("action") != nullptr ? *popped[0].keys.find("action") : "",
              Config::building_of("woodcutter")->name);
}

TEST_F(WorldPlay, the_name_panel_names_the_tile_its_building_and_the_homestead_level) {
    translation().set_locale("en");
    // The panel's keys read as the map shows them.
    auto name_panel = [this](const Cube& v) {
        const TileActions::NamePanel p = actions().name_panel(v);
        std::string text = p.name.empty() ? std::string{} : tr(p.name);
        if (!p.building.empty()) text += " \u2013 " + tr(p.building);
        return text;
    };
    Cube near = unexplored_neighbour();
    EXPECT_EQ(name_panel(near), "Unexplored");

    Cube wood{0, -1, 1};
    free_land(wood, TERRAIN_WOODLAND);
    EXPECT_EQ(name_panel(wood), "Woodland");
    // A construction names its building from the start, and the finished building keeps the name.
    actions().build(wood, "woodcutter");
    EXPECT_EQ(name_panel(wood), "Woodland \u2013 Woodcutter");
    advance(actions().construction_time("woodcutter") + 0.2);
    // Confirms that the construction has ended, so the next check reads the finished building and
    // not the one under way.
    ASSERT_EQ(tile(wood).building, "woodcutter");
    EXPECT_EQ(name_panel(wood), "Woodland \u2013 Woodcutter");

    // The homestead follows its level; a level past the table keeps the last name.
    const std::vector<std::pair<double, std::string>> levels{{0, "T_BUILDING_HOMESTEAD"},
                                                             {1, "T_BUILDING_FARMSTEAD"},
                                                             {3, "T_BUILDING_LONGHOUSE"},
                                                             {4, "T_BUILDING_GREAT_HALL"},
                                                             {9, "T_BUILDING_GREAT_HALL"}};
    for (const auto& [level, key] : levels) {
        game().globals["homestead_upgrade"] = level;
        EXPECT_EQ(name_panel(Cube{}), tr(key)) << level;
    }

    // Uniques go by their own names once explored; before, they are unexplored like any tile.
    Cube far{2, -2, 0};
    unexplored(far, TERRAIN_GRASSLAND, 3);
    EXPECT_EQ(name_panel(far), "Unexplored");
    // Only the state changes, so the new name shows that being explored is what reveals a unique.
    tile(far).state = STATE_UNIQUE;
    EXPECT_EQ(name_panel(far), tr(Config::curiosities.at(3)->name));
    tile(far).unique = UNIQUE_LANDMARK;
    // A landmark has no entry of its own among the curiosities; its name belongs to the region
    // being played.
    EXPECT_EQ(name_panel(far), tr(Config::region_of(game().region)->landmark.name));
    // Coordinates outside the world give an empty panel.
    EXPECT_EQ(name_panel(Cube{40, -40, 0}), "");
}

}  // namespace
}  // namespace hx
