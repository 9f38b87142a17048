/*
 * Checks the building rules: how many copies are allowed, what they cost, what adding and removing
 * change, which adjacency bonuses are in force and which neighbouring land counts as vacant. Tests
 * lay tiles with `land`, put up buildings with `place`, remove them with `take`, and then read the
 * game record, the globals and the signal log. Table loops that build a map create a new run for
 * each case, so tiles and globals from one row cannot affect the next. Some tests write a building
 * key straight into a tile record, which skips the normal adding path and its effects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/hex.h"
#include "rules_fixture.h"

namespace hx::testing_rules {
namespace {

using Buildings = RulesFixture;

// Cube coordinates sum to zero (4 - 4 + 0). P is four steps from the origin, so its neighbours are
// at least three steps away and nothing at the origin touches them.
constexpr Cube P{4, -4, 0};
Cube at(int d) {
    return Hex::neighbor(P, d);
}
// Repeated calls with the same direction walk in a straight line: `at(at(P, 1), 1)` is two tiles
// from P.
Cube at(const Cube& from, int d) {
    return Hex::neighbor(from, d);
}

// --- Count limits and prices ---

TEST_F(Buildings, count_limits_count_finished_and_started_copies) {
    // `built` and `started` are copied into the game record as they are, `globals` are applied on
    // top, and `allowed` is the expected verdict for one more copy of `key`.
    struct Case {
        std::string name;
        std::vector<std::string> built, started;
        GlobalChanges globals;
        std::string key;
        bool allowed;
    };
    // The limit is compared with finished plus started copies. With `fisherman_bonus_building` at
    // 1 a fisherman may stand twice: one built leaves room for another, while one built and one
    // started make 2 and block the next. The unlimited flag lifts the limit for sacred sites but
    // leaves the gothi at one.
    const std::vector<Case> cases{
        {"first hunter", {}, {}, {}, "hunter", true},
        {"second hunter", {"hunter"}, {}, {}, "hunter", false},
        {"one started blocks the second", {}, {"woodcutter"}, {}, "woodcutter", false},
        {"extra copy allowed", {"fisherman"}, {}, {{"fisherman_bonus_building", 1}}, "fisherman", true},
        {"finished plus started reach the extra copy",
         {"fisherman"},
         {"fisherman"},
         {{"fisherman_bonus_building", 1}},
         "fisherman",
         false},
        {"the house is never refused", std::vector<std::string>(20, "house"), {"house"}, {}, "house", true},
        {"a sacred site started blocks a second", {}, {"sacred_grove"}, {}, "sacred_grove", false},
        {"another kind of sacred site is its own count", {"sacred_grove"}, {}, {}, "sacred_bog", true},
        {"sacred sites unlimited",
         {"sacred_grove"},
         {"sacred_grove"},
         {{"sacred_unlimited", 1}},
         "sacred_grove",
         true},
        {"the unlimited flag is for sacred sites only",
         {"gothi"},
         {},
         {{"sacred_unlimited", 1}},
         "gothi",
         false},
        {"crafts are one of each", {"kiln"}, {}, {}, "kiln", false},
        {"unknown kind", {}, {}, {}, "castle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run drops the globals of the row before; otherwise an extra copy or the unlimited
        // flag would carry over into later rows.
        data.create_saga(GAME_TYPE_SINGLE);
        // Only the lists of keys are filled, without tiles or effects, because the limit depends
        // on counts and not on the map.
        game().buildings = c.built;
        game().under_construction = c.started;
        for (const auto& [k, v] : c.globals) set_global(k, v);
        EXPECT_EQ(logic.production().building_can_build(c.key), c.allowed);
    }
}

TEST_F(Buildings, construction_prices_add_the_rule_value_and_the_price_per_copy) {
    struct Case {
        std::string key;
        int built, started;
        double construction_cost;
        std::optional<double> price;
    };
    // A house costs 5 plus 5 for each copy finished or started, so two copies give 5 + 2 * 5 = 15,
    // and a rule value of 2 makes it 17. The hunter's 4 becomes 3 with a rule value of -1. The
    // homestead and an unknown key have no price at all, which is different from a price of 0.
    const std::vector<Case> cases{
        {"hunter", 0, 0, 0, 4},
        {"hunter", 0, 0, -1, 3},
        {"kiln", 0, 0, -30, 0},  // floored: a construction never pays the player
        {"house", 0, 0, 0, 5},
        {"house", 2, 0, 0, 15},
        {"house", 1, 1, 0, 15},
        {"house", 2, 0, 2, 17},
        {"homestead", 0, 0, 0, std::nullopt},
        {"castle", 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.built) + "/" + std::to_string(c.started));
        // No new run is needed here, because each row overwrites both lists and the one global
        // that it depends on.
        game().buildings.assign(static_cast<std::size_t>(c.built), c.key);
        game().under_construction.assign(static_cast<std::size_t>(c.started), c.key);
        set_global("construction_cost", c.construction_cost);
        EXPECT_EQ(logic.production().building_cost(c.key), c.price);
    }
}

// --- Adding and removing ---

TEST_F(Buildings, adding_records_the_building_applies_its_effects_and_announces_the_change) {
    // High quality gives the hunter a bonus bound to this tile, which is what `global("hunter",
    // P)` reads below.
    land(P, TERRAIN_HIGHLAND, QUALITY_HIGH);
    place("hunter", P);
    EXPECT_EQ(game().buildings, std::vector<std::string>{"hunter"});
    EXPECT_EQ(game().stats.building_record, 1);
    EXPECT_EQ(global("hunter", P), 1) << "its quality bonus is in force";
    std::vector<std::string> order;
    for (const auto& e : log) {
        std::string n = e[0];
        // Other signals may come in between; filtering them out leaves the relative order of these
        // four as the thing under test.
        if (n == "building_added" || n == "tile_building_changed" || n == "counts_updated" ||
            n == "vacant_tiles_changed")
            order.push_back(n);
    }
    // The vacant land is announced before the tile change, so a listener to
    // `tile_building_changed` already finds the recounted lists.
    EXPECT_EQ(order, (std::vector<std::string>{"building_added", "vacant_tiles_changed",
                                               "tile_building_changed", "counts_updated"}));
    EXPECT_EQ(named("tile_building_changed")[0][1], cube_json(P));
    // Adding marks the production as dirty and leaves the recalculation for later.
    EXPECT_TRUE(logic.production().is_dirty());
    EXPECT_FALSE(logic.clock().is_paused_hard());
}

TEST_F(Buildings, removing_takes_one_entry_its_effects_and_keeps_the_record) {
    // The two tiles are eight steps apart, so removing one building does not reach the
    // surroundings of the other.
    const Cube a{4, -4, 0}, b{-4, 4, 0};
    land(a, TERRAIN_SEA, QUALITY_HIGH);
    land(b, TERRAIN_SEA);
    set_global("fisherman_bonus_building", 1);
    place("fisherman", a);
    place("fisherman", b);
    EXPECT_EQ(game().stats.building_record, 2);
    // Clearing here keeps the signals of the two placements out of the counts below.
    log.clear();
    take(a);
    // The list held two identical keys and just one may go; erasing by value would empty it.
    EXPECT_EQ(game().buildings, std::vector<std::string>{"fisherman"});
    EXPECT_EQ(global("fisherman", a), 0) << "the quality bonus went with it";
    // The record is a high-water mark: it stays at 2 although one building is left.
    EXPECT_EQ(game().stats.building_record, 2);
    ASSERT_EQ(count("building_removed"), 1);
    EXPECT_EQ(named("building_removed")[0][1], "fisherman");
    EXPECT_EQ(count("tile_building_changed"), 1);
}

TEST_F(Buildings, the_construction_pause_setting_stops_the_clock_after_a_change) {
    settings.user.gameplay.pause_construction = true;
    land(P, TERRAIN_HIGHLAND);
    place("hunter", P);
    EXPECT_TRUE(logic.clock().is_paused_hard());
}

TEST_F(Buildings, a_house_whose_only_neighbour_goes_loses_its_cap_and_the_heart_follows_at_the_next_frame) {
    land(P, TERRAIN_HIGHLAND);
    land(at(0), TERRAIN_GRASSLAND);
    place("hunter", P);
    place("house", at(0));
    // The house next to the hunter adds 10 to the default cap of 15.
    EXPECT_EQ(global("currency_cap"), 25);
    game().currency = 25;
    // Puts the clock in play, because a frame outside a settlement does not trim the heart.
    logic.clock().handle_game_ready();
    take(P);
    EXPECT_EQ(global("currency_cap"), 15);
    // The house keeps its entry in the table, now as an empty list, so a standing building without
    // a bonus differs from a tile with no entry.
    ASSERT_NE(game().global_required.find(at(0)), nullptr);
    EXPECT_TRUE(game().global_required.find(at(0))->empty());
    // Removing lowers the cap at once but leaves the heart above it at 25 until a frame runs.
    EXPECT_EQ(game().currency, 25);
    // A frame of zero seconds passes no game time and still does the trimming.
    logic.frame(0);
    EXPECT_EQ(game().currency, 15);
    // And back when a neighbour stands again.
    land(P, TERRAIN_HIGHLAND);
    place("hunter", P);
    EXPECT_EQ(global("currency_cap"), 25);
}

TEST_F(Buildings, a_change_re_evaluates_buildings_within_two_rings_and_no_further) {
    // A kiln whose peat farm appeared without passing through building_add: it only notices on a
    // re-evaluation. The change happens d tiles away from the kiln.
    for (int d : {1, 2, 3}) {
        SCOPED_TRACE(d);
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        land(P, TERRAIN_WOODLAND);
        // The kiln is placed before the farm exists, so its bonus starts out not in force.
        place("kiln", P);
        TileRecord& farm = land(at(5), TERRAIN_BOG, QUALITY_NORMAL, STATE_BUILDING);
        farm.building = "peat_farm";
        Cube changed = P;
        // Walks d steps from P in direction 1, away from the farm in direction 5.
        for (int i = 0; i < d; ++i) changed = at(changed, 1);
        land(changed, TERRAIN_HIGHLAND);
        place("hunter", changed);
        const std::vector<int>* list = game().global_required.find(P);
        // A missing list and an empty one both mean that no bonus is in force.
        bool in_force = list != nullptr && !list->empty();
        EXPECT_EQ(in_force, d <= 2);
        // With the hunter one or two tiles away the kiln is looked at again, finds the farm and
        // doubles it. At three tiles it is out of reach and the multiplier stays at 1.
        EXPECT_EQ(global("peat_farm_multiplier", at(5)), d <= 2 ? 2 : 1);
    }
}

TEST_F(Buildings, the_changed_tile_itself_is_not_re_evaluated_twice) {
    // This tile touches the origin, which is where the house gets the neighbour it needs for its
    // bonus.
    const Cube h{1, -1, 0};
    land(h, TERRAIN_GRASSLAND);
    place("house", h);
    // Applied once by building_add: a second application would have raised it to 35.
    EXPECT_EQ(global("currency_cap"), 25);
    // One signal also rules out the bonus being taken away and applied again, which would leave
    // the same cap of 25.
    EXPECT_EQ(count("currency_cap_changed"), 1);
}

// --- Vacant land ---

TEST_F(Buildings, vacant_land_counts_free_land_of_the_terrain_and_explored_uniques) {
    // `neighbour` edits the tile in direction 2 of P, which starts as bog, and `counts` says
    // whether that tile must then appear in the building's vacant list.
    struct Case {
        std::string name;
        std::string building;
        int home_terrain;
        std::function<void(TileRecord&)> neighbour;
        GlobalChanges globals;
        bool counts;
    };
    // The returned function copies `t` and `state`; references to these parameters would dangle
    // once this lambda has returned.
    auto terrain = [](int t, int state = STATE_BUILDABLE) {
        return [t, state](TileRecord& r) {
            r.terrain = t;
            r.state = state;
        };
    };
    const std::vector<Case> cases{
        {"free highland", "hunter", TERRAIN_HIGHLAND, terrain(TERRAIN_HIGHLAND), {}, true},
        {"unexplored highland",
         "hunter",
         TERRAIN_HIGHLAND,
         terrain(TERRAIN_HIGHLAND, STATE_UNEXPLORED),
         {},
         false},
        {"highland under construction still counts",
         "hunter",
         TERRAIN_HIGHLAND,
         [](TileRecord& r) {
             r.terrain = TERRAIN_HIGHLAND;
             // A construction in progress lives in the status list and leaves the tile's state
             // alone, so the land still counts until the building stands.
             r.status.push_back(StatusEntry{.type = STATUS_BUILDING, .building = "house"});
         },
         {},
         true},
        {"highland with a building",
         "hunter",
         TERRAIN_HIGHLAND,
         [](TileRecord& r) {
             r.terrain = TERRAIN_HIGHLAND;
             r.state = STATE_BUILDING;
             r.building = "house";
         },
         {},
         false},
        {"woodland without the bonus terrain",
         "hunter",
         TERRAIN_HIGHLAND,
         terrain(TERRAIN_WOODLAND),
         {},
         false},
        {"woodland with the bonus terrain",
         "hunter",
         TERRAIN_HIGHLAND,
         terrain(TERRAIN_WOODLAND),
         {{"hunter_bonus_terrain", 1}},
         true},
        {"an explored curiosity of any terrain",
         "hunter",
         TERRAIN_HIGHLAND,
         [](TileRecord& r) {
             // Sea is not land for a hunter, so the explored unique state alone makes this tile
             // count.
             r.terrain = TERRAIN_SEA;
             r.state = STATE_UNIQUE;
             r.unique = 2;
         },
         {},
         true},
        {"an explored landmark",
         "fisherman",
         TERRAIN_SEA,
         [](TileRecord& r) {
             r.terrain = TERRAIN_GLACIER;
             r.state = STATE_UNIQUE;
             r.unique = UNIQUE_LANDMARK;
         },
         {},
         true},
        {"an unexplored curiosity",
         "hunter",
         TERRAIN_HIGHLAND,
         [](TileRecord& r) {
             // The terrain would match, so the unexplored state is the one thing that keeps this
             // tile out.
             r.terrain = TERRAIN_HIGHLAND;
             r.state = STATE_UNEXPLORED;
             r.unique = 0;
         },
         {},
         false},
        {"an explored event tile of grassland",
         "hunter",
         TERRAIN_HIGHLAND,
         [](TileRecord& r) {
             r.terrain = TERRAIN_GRASSLAND;
             // The state is not set to STATE_UNIQUE here, so the tile is judged by its terrain,
             // and grassland is not the hunter's.
             r.unique = UNIQUE_EVENT;
         },
         {},
         false},
        {"sea for the fisherman", "fisherman", TERRAIN_SEA, terrain(TERRAIN_SEA), {}, true},
        {"a fisherman has no bonus terrain",
         "fisherman",
         TERRAIN_SEA,
         terrain(TERRAIN_GRASSLAND),
         {{"fisherman_bonus_terrain", 1}},
         false},
        {"woodland for the woodcutter, bog with its bonus",
         "woodcutter",
         TERRAIN_WOODLAND,
         terrain(TERRAIN_BOG),
         {{"woodcutter_bonus_terrain", 1}},
         true},
        {"a kiln has no vacant land", "kiln", TERRAIN_WOODLAND, terrain(TERRAIN_WOODLAND), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        // The flags are set before `place`, so that the count made on adding the building already
        // sees them.
        for (const auto& [k, v] : c.globals) game().globals.set(k, v);
        land(P, c.home_terrain);
        TileRecord& n = land(at(2), TERRAIN_BOG);
        // The neighbour also has to be in its final shape before the building goes up, as nothing
        // recounts the list after this edit.
        c.neighbour(n);
        place(c.building, P);
        const std::vector<Cube>* list = game().vacant.find(P);
        // A kiln gets no entry at all, while the other buildings here get a list even when it is
        // empty. The loop must skip the check below for it.
        if (c.building == "kiln") {
            EXPECT_EQ(list, nullptr);
            continue;
        }
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(*list, c.counts ? std::vector<Cube>{at(2)} : std::vector<Cube>{});
    }
}

TEST_F(Buildings, vacant_lists_follow_direction_order_and_a_tile_counts_for_every_neighbour) {
    land(P, TERRAIN_BOG);
    land(at(3), TERRAIN_BOG);
    // The tiles are laid in the order 4, 0, 2 and expected back as 0, 2, 4, so the list cannot
    // simply follow the order of creation.
    for (int d : {4, 0, 2}) land(at(d), TERRAIN_BOG);
    place("peat_farm", P);
    set_global("peat_farm_bonus_building", 1);
    place("peat_farm", at(3));
    // The tile in direction 3 is missing from the list because a farm stands on it by now.
    EXPECT_EQ(*game().vacant.find(P), (std::vector<Cube>{at(0), at(2), at(4)}));
    // at(2) and at(4) are next to both farms.
    EXPECT_EQ(*game().vacant.find(at(3)), (std::vector<Cube>{at(2), at(4)}));
}

TEST_F(Buildings, changing_a_bonus_terrain_flag_recounts_at_once) {
    land(P, TERRAIN_GRASSLAND);
    land(at(0), TERRAIN_HIGHLAND);
    place("pasture", P);
    EXPECT_TRUE(game().vacant.find(P)->empty());
    // No building changes and no frame runs after this, so the effect itself has to trigger the
    // recount that turns the highland into vacant land.
    logic.effects().add_fx(fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"pasture_bonus_terrain", 1}})}}));
    EXPECT_EQ(*game().vacant.find(P), std::vector<Cube>{at(0)});
}

// --- Disabled buildings ---

TEST_F(Buildings, a_building_is_disabled_when_none_of_its_adjacency_bonuses_holds) {
    // `neighbours` pairs a direction from P with the key of the building standing there.
    struct Case {
        std::string name;
        std::string building;
        int terrain;
        std::vector<std::pair<int, std::string>> neighbours;
        bool disabled;
    };
    // One bonus that holds is enough: the skali works with a weaver or a tanner and is disabled
    // when it has neither. A building without adjacency bonuses has nothing to miss, so it stays
    // enabled.
    const std::vector<Case> cases{
        {"skali with a weaver, no tanner", "skali", TERRAIN_GRASSLAND, {{0, "weaver"}}, false},
        {"skali with a tanner", "skali", TERRAIN_GRASSLAND, {{3, "tanner"}}, false},
        {"skali with neither", "skali", TERRAIN_GRASSLAND, {{3, "hunter"}}, true},
        {"kiln without a peat farm", "kiln", TERRAIN_WOODLAND, {}, true},
        {"peat farm: no adjacency bonus, never disabled", "peat_farm", TERRAIN_BOG, {}, false},
        {"house alone", "house", TERRAIN_GRASSLAND, {}, true},
        {"house next to a hunter", "house", TERRAIN_GRASSLAND, {{1, "hunter"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        land(P, c.terrain);
        for (const auto& [d, key] : c.neighbours) {
            TileRecord& t = land(at(d), TERRAIN_GRASSLAND, QUALITY_NORMAL, STATE_BUILDING);
            // Writing the key into the tile makes the neighbour visible to the adjacency check
            // without adding effects of its own.
            t.building = key;
        }
        // Placed last, because the bonuses are evaluated when the building is added.
        place(c.building, P);
        EXPECT_EQ(logic.production().is_building_disabled(P), c.disabled);
    }
    // Neither a position on which this test laid no tile nor the origin is reported as disabled.
    EXPECT_FALSE(logic.production().is_building_disabled(Cube{9, -9, 0}));
    EXPECT_FALSE(logic.production().is_building_disabled(Cube{}));
}

TEST_F(Buildings, a_passable_neighbour_is_an_explored_one) {
    land(P, TERRAIN_BOG, QUALITY_NORMAL, STATE_UNEXPLORED);
    // The position asked about needs no tile of its own; what matters is the state of the tiles
    // around it, here P.
    EXPECT_FALSE(logic.production().has_neighbouring_passable_tile(at(0)));
    game().world.find(P)->state = STATE_BUILDABLE;
    EXPECT_TRUE(logic.production().has_neighbouring_passable_tile(at(0)));
    // P is four steps from this position and cannot be the reason; the passable neighbour is found
    // near the origin.
    EXPECT_TRUE(logic.production().has_neighbouring_passable_tile(Cube{1, 0, -1}));
}

}  // namespace
}  // namespace hx::testing_rules
