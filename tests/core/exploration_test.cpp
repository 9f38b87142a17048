/*
 * Checks random events and unique tiles by running them through the live game logic and reading
 * back globals, artifacts, tile records, signals and overlays. The roll tests seed the game's
 * generator, copy it, and replay the draws on the copy to predict which key from candidates() must
 * come out. Event effects are tested by passing keys straight to handle_event(), which skips the
 * roll. The tile tests mark an unexplored neighbour as unique, explore it, advance by
 * moon_seconds() and then inspect the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/curiosities.h"
#include "core/config/events.h"
#include "core/config/terrain.h"
#include "world_play_fixture.h"

namespace hx {
namespace {

using world_play::Json;
using world_play::WorldPlay;

using Exploration = WorldPlay;

// Keys come back in the iteration order of Config::events, and that order matters because the roll
// tests index this list with a raw random draw. Requirements are not evaluated here: an event that
// has them is kept or dropped purely by with_fires, so the caller must know whether they are met.
std::vector<std::string> candidates(int trigger, bool with_fires) {
    std::vector<std::string> out;
    for (const auto& [key, e] : Config::events) {
        // Events without a trigger, such as the arrival events, can never be candidates; the check
        // also guards the dereference.
        if (!e.trigger || *e.trigger != trigger) continue;
        if (e.requirements && !with_fires) continue;
        out.push_back(key);
    }
    return out;
}

TEST_F(Exploration, the_difficulty_sets_the_chance_of_a_curse) {
    struct Case {
        int level;
        double chance;
    };
    // The expected chance rises by 0.25 a level and stops at 1, so levels 3 and 4 agree. Each case
    // calls start() again before adding its artifact, so that levels are not stacked on one
    // another.
    for (const Case& c : std::vector<Case>{{0, 0.25}, {1, 0.5}, {2, 0.75}, {3, 1}, {4, 1}}) {
        start(1);
        std::optional<Artifact> a = Config::difficulty_artifact(c.level);
        ASSERT_TRUE(a.has_value());
        logic().effects().add_artifact(*a);
        EXPECT_DOUBLE_EQ(global("negative_events"), c.chance) << c.level;
    }
}

TEST_F(Exploration, every_event_is_a_curse_at_certainty_and_a_blessing_at_zero) {
    const std::vector<std::string> curses = candidates(EVENT_RANDOM, false);
    const std::vector<std::string> blessings = candidates(EVENT_EXPLORATION, false);
    // These counts pin the configured events, so adding one to either pool means changing them
    // here. They also guarantee that the modulo below never divides by zero.
    ASSERT_EQ(curses.size(), 6u);
    ASSERT_EQ(blessings.size(), 4u);
    for (double chance : {1.0, 0.0}) {
        game().globals["negative_events"] = chance;
        std::set<std::string> seen;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            // The copy is taken after seeding and before the roll, so both generators start from
            // the same state.
            data().rng.seed(seed);
            Rng copy = data().rng;
            std::string key = logic().effects().roll_event();
            // Two draws: the trigger, then next() mod the number of candidates.
            copy.randf();
            const auto& list = chance > 0 ? curses : blessings;
            EXPECT_EQ(key, list[copy.next() % list.size()]);
            // Equal states prove that the roll used exactly two draws; an extra one would shift
            // every later random result for the same seed.
            EXPECT_EQ(data().rng.get_state(), copy.get_state());
            seen.insert(key);
        }
        // Over 200 seeds each candidate has to turn up at least once, so none is unreachable.
        EXPECT_EQ(seen.size(), chance > 0 ? curses.size() : blessings.size());
    }
}

// Only finished buildings count: two finished houses plus one under construction make three in
// total, yet fires stay out of the pool. Only the building lists are filled, and roll_event() is
// called without handle_event(), so the test concerns the choice of key alone.
TEST_F(Exploration, fires_are_candidates_from_three_finished_buildings) {
    game().globals["negative_events"] = 1;
    struct Case {
        std::vector<std::string> buildings;
        std::vector<std::string> under_construction;
        bool fires;
    };
    const std::vector<Case> cases{
        {{}, {}, false},
        {{"house", "house"}, {"house"}, false},
        {{"house", "house", "house"}, {}, true},  // none of them can burn, still candidates
        {{"hunter", "fisherman", "house", "gothi"}, {}, true},
    };
    for (const Case& c : cases) {
        game().buildings = c.buildings;
        game().under_construction = c.under_construction;
        const std::vector<std::string> list = candidates(EVENT_RANDOM, c.fires);
        // The two extra candidates are the events with requirements: 6 + 2 = 8.
        ASSERT_EQ(list.size(), c.fires ? 8u : 6u);
        bool any_fire = false;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            data().rng.seed(seed);
            Rng copy = data().rng;
            copy.randf();
            std::string key = logic().effects().roll_event();
            EXPECT_EQ(key, list[copy.next() % list.size()]);
            // A prefix test, so it matches both "negative_4" and "negative_4b".
            any_fire = any_fire || key.rfind("negative_4", 0) == 0;
        }
        EXPECT_EQ(any_fire, c.fires) << c.buildings.size();
    }
}

// Repeated events merge into one artifact per sign, with their changes summed by key: three
// blessings leave a single T_BLESSINGS entry. The artifact_gained signal still fires once per
// event, hence 3.
TEST_F(Exploration, blessings_and_curses_accumulate_in_their_ledgers) {
    double cap = global("currency_cap");
    logic().effects().handle_event("positive_1");
    logic().effects().handle_event("positive_1");
    logic().effects().handle_event("positive_4");
    const Artifact* blessings = game().artifacts.find("T_BLESSINGS");
    ASSERT_NE(blessings, nullptr);
    EXPECT_EQ(blessings->type, FX_TYPE_POSITIVE);
    EXPECT_EQ(blessings->icon, "assets/icons_artifact/encounter.png");
    ASSERT_TRUE(blessings->effects.has_value());
    const GlobalChanges* g = blessings->effects->globals();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(*g, (GlobalChanges{{"currency_cap", 2}, {"exploration_cost", -1}}));
    // Applied once each, never again through the ledger.
    EXPECT_DOUBLE_EQ(global("currency_cap"), cap + 2);
    EXPECT_DOUBLE_EQ(global("exploration_cost"), -1);
    EXPECT_EQ(count_signal("artifact_gained"), 3);

    logic().effects().handle_event("negative_1");
    logic().effects().handle_event("negative_1b");
    const Artifact* curses = game().artifacts.find("T_CURSES");
    ASSERT_NE(curses, nullptr);
    EXPECT_EQ(curses->type, FX_TYPE_NEGATIVE);
    EXPECT_EQ(curses->icon, "assets/icons_artifact/challenge.png");
    EXPECT_EQ(*curses->effects->globals(), (GlobalChanges{{"winter_modifier", 4}}));
}

// Calling handle_event() directly lets a fire start with a single building, below the three that
// the roll asks for. The building is entered both on its tile and in game().buildings, keeping the
// two records in step.
TEST_F(Exploration, a_fire_burns_one_building_and_records_nothing) {
    Cube a{1, -1, 0};
    TileRecord& t = free_land(a, TERRAIN_HIGHLAND);
    t.building = "hunter";
    t.state = STATE_BUILDING;
    game().buildings = {"hunter"};
    std::size_t artifacts = game().artifacts.size();
    logic().effects().handle_event("negative_4");
    EXPECT_EQ(game().artifacts.size(), artifacts);
    ASSERT_EQ(tile(a).status.size(), 1u);
    EXPECT_EQ(tile(a).active_status()->type, STATUS_BURNING);
    // The homestead is fireproof: with nothing else standing, nothing burns.
    start(1);
    logic().effects().handle_event("negative_4b");
    EXPECT_TRUE(tile(Cube{}).status.empty());
    EXPECT_EQ(count_signal("building_burned"), 0);
}

TEST_F(Exploration, arrival_events_have_no_effects_and_pause_event_hard_pauses) {
    for (int region = 0; region < 6; ++region) {
        const Event* e = Config::events.find(Config::arrival_event_key(region));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->trigger.has_value());
        EXPECT_FALSE(e->effects.has_value());
    }
    std::size_t artifacts = game().artifacts.size();
    logic().effects().handle_event("arrival_0");
    EXPECT_EQ(game().artifacts.size(), artifacts);
    EXPECT_FALSE(logic().clock().is_paused_hard());

    s().settings.user.gameplay.pause_event = true;
    logic().effects().handle_event("arrival_2");
    EXPECT_TRUE(logic().clock().is_paused_hard());
    EXPECT_TRUE(game().used_pause);
    // An unknown key has to be tolerated; the check is simply that the call returns.
    logic().effects().handle_event("no_such_event");
}

TEST_F(Exploration, an_event_tile_opens_its_event_and_becomes_ordinary_land) {
    // A chance of 1 makes the high quality below certain, and a curse chance of 0 forces a
    // blessing, so the outcome does not depend on the seed.
    game().globals["quality_roll_chance"] = 1;
    game().globals["negative_events"] = 0;
    Cube v = unexplored_neighbour();
    tile(v).unique = UNIQUE_EVENT;
    tile(v).terrain = TERRAIN_GRASSLAND;
    actions().explore(v);
    advance(moon_seconds());
    EXPECT_EQ(tile(v).state, STATE_BUILDABLE);
    EXPECT_EQ(tile(v).quality, QUALITY_HIGH);
    EXPECT_EQ(game().stats.uniques_explored, 1);
    const Router::Overlay* top = s().router.top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->key, "event");
    ASSERT_TRUE(top->params.is_array());
    // The overlay carries the key of the rolled event as its first parameter.
    const Event* e = Config::events.find(top->params[0].get<std::string>());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->trigger, std::optional<int>(EVENT_EXPLORATION));
    EXPECT_NE(game().artifacts.find("T_BLESSINGS"), nullptr);
    EXPECT_TRUE(logic().clock().is_paused());
    // Buildable afterwards: the second activation (after the overlay closes) offers construction.
    s().router.close_top();
    EXPECT_EQ(press(v).what, TileActions::Activation::BUILD);
}

// The capacity bonus goes to the global only, while the artifact keeps its own +5. With capacity
// 10 the cap rises by 15 and the change signal fires twice; with 0 it rises by 5 and fires once.
TEST_F(Exploration, a_curiosity_adds_its_artifact_and_the_capacity_on_top) {
    for (double capacity : {0.0, 10.0}) {
        start(8);
        game().globals["curiosity_capacity"] = capacity;
        double cap = global("currency_cap");
        Cube v = unexplored_neighbour();
        tile(v).unique = 0;  // "T_SPECIAL_1": cap +5
        actions().explore(v);
        advance(moon_seconds());
        EXPECT_EQ(tile(v).state, STATE_UNIQUE);
        EXPECT_DOUBLE_EQ(global("currency_cap"), cap + 5 + capacity);
        const Artifact* a = game().artifacts.find(Config::curiosities[0].name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(*a->effects->globals(), (GlobalChanges{{"currency_cap", 5}}));
        EXPECT_EQ(Router::describe(*s().router.top()), Json::array({"curiosity", 0}));
        EXPECT_EQ(count_signal("currency_cap_changed"), capacity > 0 ? 2 : 1);
    }
}

// Both game types gain the landmark's artifact in the running game, but only a saga game also
// stores it in data().saga. Unlike an event tile, the landmark tile keeps the quality it had
// before exploration.
TEST_F(Exploration, the_landmark_goes_to_the_saga_and_earns_its_achievement) {
    for (int type : {GAME_TYPE_SAGA, GAME_TYPE_SINGLE}) {
        start(9, 1, type);
        Cube v = unexplored_neighbour();
        tile(v).unique = UNIQUE_LANDMARK;
        int quality = tile(v).quality;
        actions().explore(v);
        advance(moon_seconds());
        EXPECT_EQ(tile(v).state, STATE_UNIQUE);
        EXPECT_EQ(tile(v).quality, quality);
        EXPECT_TRUE(game().landmark.found);
        const std::string name = Config::regions[1].landmark.effects.artifact()->name;
        EXPECT_NE(game().artifacts.find(name), nullptr);
        EXPECT_EQ(data().saga->artifacts.contains(name), type == GAME_TYPE_SAGA);
        // Stops the test before the two indexed reads below if either overlay is absent. The
        // landmark has to come ahead of the achievement.
        ASSERT_GE(s().router.overlays().size(), 2u);
        EXPECT_EQ(s().router.overlays()[0].key, "landmark");
        EXPECT_EQ(Router::describe(s().router.overlays()[1]),
                  Json::array({"unlock_achievement", "T_ACHIEVEMENT_2"}));
        EXPECT_EQ(game().stats.uniques_explored, 1);
    }
}

}  // namespace
}  // namespace hx
