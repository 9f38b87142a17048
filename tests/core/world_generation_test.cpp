/*
 * Checks how a World lays out a settlement's map and grows it as tiles are explored, by running it
 * on a seeded random source and comparing the result with rules worked out independently. Tests
 * reset the game through the fixture, set any globals or tutorial step, then build a World and let
 * it spawn, since both the reset and those settings have to be in place before the world draws.
 * Game record and random source live in one shared Data, so a World's effects are read back from
 * there. Several tests copy the random source first and replay the expected draw on the copy,
 * which ties them to the order and number of draws as well as to the outcome.
 */
#include "core/world/world_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/io/storage.h"
#include "core/model/notation.h"
#include "core/platform.h"
#include "core/util.h"

namespace hx {
namespace {

// A fresh game record with the tutorial already done; only the records, the seeded source and a world.
struct WorldGen : ::testing::Test {
    // Members are constructed in the order they are declared, so storage, platform and clock have
    // to stand before data, which takes all three in its constructor.
    MemoryStorage storage;
    NullPlatform platform;
    FixedClock clock;
    Data data{storage, platform, clock};

    void SetUp() override { fresh(0, 1, GAME_TYPE_SINGLE); }

    // Starts over with a new saga in the same Data. The seed is set last, so whatever happened
    // while the saga was created cannot shift the sequence a test sees. A test that wants a
    // tutorial step must set it after this call, because the tutorial is marked as done here.
    void fresh(int region, std::uint64_t seed, int type = GAME_TYPE_SINGLE) {
        data.create_saga(type);
        data.profile.tutorial = TUTORIAL_STEP_COUNT;
        game().region = region;
        data.rng.seed(seed);
    }

    // Dereferences without a check, so a game must exist; after an unload, ask data.game() itself.
    GameRecord& game() { return *data.game(); }
    // A missing tile records a failure and yields a shared blank record, so the test runs on to
    // its other checks instead of dereferencing null.
    const TileRecord& at(const Cube& c) {
        const TileRecord* t = game().world.find(c);
        EXPECT_NE(t, nullptr) << cube_key(c);
        static TileRecord none;
        return t != nullptr ? *t : none;
    }

    // Explores the first unexplored, reachable tile in world order, as a completed exploration would.
    bool explore_next(World& world) {
        for (std::size_t i = 0; i < game().world.size(); ++i) {
            auto& [v, t] = game().world.at_index(i);
            if (t.state != STATE_UNEXPLORED || !Hex::has_neighbouring_passable_tile(game().world, v))
                continue;
            // Exploring is imitated here by setting the state by hand; the world is then told, and
            // reacts by counting the tile and adding its neighbours.
            t.state = t.unique > UNIQUE_NONE ? STATE_UNIQUE : STATE_BUILDABLE;
            // v refers into the world, and the call below adds tiles to that same world, so the
            // coordinate is copied out first.
            const Cube cube = v;
            world._on_tile_explored(cube);
            return true;
        }
        // False means that no unexplored tile can be reached any more; callers use it to end their
        // loops early.
        return false;
    }

    // World order is the order in which tiles were added, so the first entries are the uniques
    // that were placed first.
    std::vector<Cube> unique_tiles_in_order() {
        std::vector<Cube> out;
        for (const auto& [v, t] : game().world)
            if (t.unique != UNIQUE_NONE) out.push_back(v);
        return out;
    }

    // Counts from one step out, so the homestead itself is not on the ray, and looks no further
    // than 40 steps. The sea direction must already be set.
    bool on_ray(const Cube& c) {
        const Cube s = *game().sea_direction;
        for (int k = 1; k <= 40; ++k)
            if (s * k == c) return true;
        return false;
    }
};

TEST_F(WorldGen, unique_grid_is_the_sublattice_within_five_diagonal_steps) {
    World world(data);
    const auto& grid = world.unique_grid();
    // Ring k of the sublattice holds 6k cells, so five rings give 6 + 12 + 18 + 24 + 30 = 90.
    ASSERT_EQ(grid.size(), 90u);
    // Ring 0 is the diagonals in their order.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(grid[i], Hex::diagonals[i]);

    std::set<Cube> expected;
    // The bounds are wider than needed: 3x equals (x - y) - (z - x), so with both differences at
    // most 15 no coordinate passes 10.
    for (int x = -15; x <= 15; ++x)
        for (int y = -15; y <= 15; ++y) {
            Cube c{x, y, -x - y};
            if (c == Cube{}) continue;
            // One diagonal step such as (2, -1, -1) has differences 3, 0 and -3, so the largest
            // difference divided by three is the number of diagonal steps, and 15 stands for five.
            // Because the coordinates sum to zero, x - y being a multiple of 3 makes the other two
            // differences multiples as well.
            int m = std::max({std::abs(c.x - c.y), std::abs(c.y - c.z), std::abs(c.z - c.x)});
            if ((c.x - c.y) % 3 == 0 && m <= 15) expected.insert(c);
        }
    EXPECT_EQ(std::set<Cube>(grid.begin(), grid.end()), expected);

    std::map<int, int> by_distance;
    for (const Cube& c : grid) by_distance[Hex::distance(c)] += 1;
    EXPECT_EQ(
        by_distance,
        (std::map<int, int>{{2, 6}, {3, 6}, {4, 6}, {5, 12}, {6, 12}, {7, 12}, {8, 18}, {9, 12}, {10, 6}}));
    for (const Cube& c : grid) {
        EXPECT_GT(Hex::distance(c), 1) << cube_key(c);
        // A single step changes x - y by 1 or 2 either way, never by a multiple of 3, so two grid
        // cells cannot touch and uniques placed on the grid keep at least one tile between them.
        for (const Cube& n : Hex::neighbors(c)) EXPECT_FALSE(world.in_unique_grid(n)) << cube_key(c);
    }
}

TEST_F(WorldGen, starting_map_has_fifteen_tiles_in_the_documented_order) {
    for (int region = 0; region < 6; ++region) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            fresh(region, seed);
            World world(data);
            world._spawn_world();
            SCOPED_TRACE("region " + std::to_string(region) + " seed " + std::to_string(seed));
            const GameRecord& g = game();
            // The homestead, its six neighbours, the six diagonals and the sea tiles two and three
            // steps out make 1 + 6 + 6 + 2 = 15.
            ASSERT_EQ(g.world.size(), 15u);
            ASSERT_TRUE(g.sea_direction.has_value());
            const Cube s = *g.sea_direction;
            EXPECT_EQ(Hex::distance(s), 1);

            EXPECT_EQ(g.world.at_index(0).first, Cube{});
            const TileRecord& home = g.world.at_index(0).second;
            EXPECT_EQ(home.terrain, TERRAIN_HOMESTEAD);
            EXPECT_EQ(home.building, std::optional<std::string>("homestead"));
            EXPECT_EQ(home.state, STATE_BUILDING);
            EXPECT_EQ(g.world.at_index(1).first, s);
            EXPECT_EQ(g.world.at_index(1).second.terrain, TERRAIN_SEA);
            EXPECT_EQ(g.world.at_index(1).second.state, STATE_BUILDABLE);

            int unexplored_neighbours = 0, diagonals = 0;
            for (const auto& [v, t] : g.world) {
                int d = Hex::distance(v);
                if (d == 1 && v != s) {
                    unexplored_neighbours += 1;
                    EXPECT_EQ(t.state, STATE_UNEXPLORED);
                    EXPECT_NE(t.terrain, TERRAIN_GLACIER) << "glacier next to the homestead";
                    EXPECT_EQ(t.unique, UNIQUE_NONE);
                }
                // Twelve cells lie at distance 2, six diagonal and six straight. At the start the
                // second sea tile is the one straight cell present, so whatever else is found here
                // must be a diagonal.
                if (d == 2 && v != s * 2) {
                    diagonals += 1;
                    EXPECT_NE(t.unique, UNIQUE_NONE);
                }
            }
            EXPECT_EQ(unexplored_neighbours, 5);
            EXPECT_EQ(diagonals, 6);
            EXPECT_EQ(at(s * 2).terrain, TERRAIN_SEA);
            EXPECT_EQ(at(s * 2).unique, UNIQUE_NONE);
            EXPECT_EQ(at(s * 3).terrain, TERRAIN_SEA);
            EXPECT_EQ(at(s * 3).unique, UNIQUE_EVENT);
            // The sea-ray unique is the last tile, made after the second sea tile.
            EXPECT_EQ(g.world.at_index(14).first, s * 3);
            EXPECT_EQ(g.tiles_explored, 2);
            // 25 slots are planned; the six diagonals and the event at three steps along the sea
            // ray use seven, which leaves 18.
            EXPECT_EQ(g.uniques.size(), 18u);
        }
    }
}

// Slots are used up from the end of the list, so a higher index means a unique that turns up
// sooner. That is why landmark_closer moves the landmark's range up by five, from 5 to 14 to 10 to
// 19, and why curiosity_closer concerns the last five slots.
TEST_F(WorldGen, slots_place_the_landmark_and_keep_curiosities_apart) {
    struct Case {
        double landmark_closer, curiosity_closer;
        int landmark_min, landmark_max;
    };
    const std::vector<Case> cases{{0, 0, 5, 14}, {1, 0, 10, 19}, {0, 1, 5, 14}, {1, 1, 10, 19}};
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            fresh(0, seed);
            game().globals["landmark_closer"] = c.landmark_closer;
            game().globals["curiosity_closer"] = c.curiosity_closer;
            World world(data);
            world._plan_uniques();
            const std::vector<int>& slots = game().uniques;
            ASSERT_EQ(slots.size(), 25u);
            int landmark = -1;
            // Filled in rising slot order, so back() is the curiosity that will be placed first.
            std::vector<int> curiosities;
            for (int i = 0; i < 25; ++i) {
                if (slots[i] == UNIQUE_LANDMARK) landmark = i;
                // Curiosities are the entries from zero up, while the landmark and the events are
                // negative markers. Were the landmark not negative, it would be counted here and
                // break the check for exactly two.
                if (slots[i] >= 0) curiosities.push_back(i);
                if (slots[i] != UNIQUE_LANDMARK && slots[i] < 0) {
                    EXPECT_EQ(slots[i], UNIQUE_EVENT);
                }
            }
            SCOPED_TRACE("seed " + std::to_string(seed));
            ASSERT_GE(landmark, c.landmark_min);
            ASSERT_LE(landmark, c.landmark_max);
            ASSERT_EQ(curiosities.size(), 2u);
            EXPECT_NE(slots[curiosities[0]], slots[curiosities[1]]);
            EXPECT_GE(std::abs(curiosities[0] - curiosities[1]), 3);
            // The distance to the landmark is required just below slot 20. With both globals on, a
            // landmark in slot 19 beside a curiosity in slot 20 is allowed.
            for (int pos : curiosities)
                if (pos < 20) {
                    EXPECT_GE(std::abs(pos - landmark), 3);
                }
            // With curiosity_closer one curiosity is among the first five placed (slots 20 to 24).
            if (c.curiosity_closer > 0)
                EXPECT_GE(curiosities.back(), 20);
            else
                EXPECT_LT(curiosities.back(), 20);
        }
    }
}

// The six starting diagonals take slots 24 down to 19. Without the global the landmark sits at 14
// at most and cannot be among them; with it the range ends at 19, the slot of the sixth diagonal.
TEST_F(WorldGen, landmark_closer_can_put_the_landmark_on_a_starting_diagonal) {
    int with = 0, without = 0;
    for (int closer = 0; closer < 2; ++closer) {
        for (std::uint64_t seed = 1; seed <= 120; ++seed) {
            fresh(1, seed);
            game().globals["landmark_closer"] = closer;
            World world(data);
            world._spawn_world();
            for (const auto& [v, t] : game().world) {
                if (t.unique != UNIQUE_LANDMARK) continue;
                // The starting unique that is not on a diagonal is the sea-ray event three steps
                // out, so a landmark found on this map has to be at distance 2.
                EXPECT_EQ(Hex::distance(v), 2);
                EXPECT_EQ(t.terrain, Config::regions[1].landmark.terrain);
                (closer ? with : without) += 1;
            }
        }
    }
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 0);  // slot 19 comes up about one time in ten
}

TEST_F(WorldGen, curiosity_closer_puts_a_curiosity_on_a_starting_diagonal) {
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        fresh(0, seed);
        game().globals["curiosity_closer"] = 1;
        World world(data);
        world._spawn_world();
        std::vector<Cube> placed = unique_tiles_in_order();
        int found = 0;
        // The first five uniques are diagonals, filled from slots 24 to 20, the very range in
        // which curiosity_closer puts a curiosity.
        for (std::size_t i = 0; i < 5; ++i) found += at(placed[i]).unique >= 0 ? 1 : 0;
        EXPECT_GE(found, 1) << "seed " << seed;
    }
}

TEST_F(WorldGen, same_seed_same_map_and_tutorial_spends_no_sea_draw) {
    // Returns the map as text together with the state of the random source. Comparing the state
    // too catches a run that reaches the same map with a different number of draws.
    auto make = [&](std::uint64_t seed, int tutorial) {
        fresh(3, seed);
        data.profile.tutorial = tutorial;
        World world(data);
        world._spawn_world();
        for (int i = 0; i < 30; ++i) explore_next(world);
        return std::make_pair(notation::to_text(game()), data.rng.get_state());
    };
    auto a = make(77, TUTORIAL_STEP_COUNT);
    auto b = make(77, TUTORIAL_STEP_COUNT);
    EXPECT_EQ(a, b);

    fresh(3, 77);
    // Has to follow fresh(), which marks the tutorial as done, and come before the spawn, which
    // reads the step to choose its fixed sea direction and tiles.
    data.profile.tutorial = TUTORIAL_EXPLORATION_FINISHED;
    World world(data);
    world._spawn_world();
    EXPECT_EQ(*game().sea_direction, World::TUTORIAL_SEA);
    EXPECT_EQ(at(World::TUTORIAL_EXPLORE).terrain, TERRAIN_GRASSLAND);
    EXPECT_EQ(at(World::TUTORIAL_EXPLORE).quality, QUALITY_HIGH);
    std::vector<Cube> placed = unique_tiles_in_order();
    ASSERT_GE(placed.size(), 2u);
    EXPECT_EQ(placed[1], World::TUTORIAL_UNIQUE);

    // Outside the tutorial the same seed draws the sea direction first, so the sequences part ways.
    Rng tutorial_state = data.rng;
    // Reseeding overwrites the shared source, which is why its state after the tutorial spawn was
    // copied beforehand.
    fresh(3, 77);
    World other(data);
    other._spawn_world();
    EXPECT_NE(tutorial_state.get_state(), data.rng.get_state());
}

// With the roll chance at 1 a roll on this tile would give high quality. The tile is put back to
// normal first, so finding it still normal afterwards shows that no roll touched it.
TEST_F(WorldGen, tutorial_explorations_keep_their_quality) {
    fresh(0, 5);
    data.profile.tutorial = TUTORIAL_EXPLORATION;
    game().globals["quality_roll_chance"] = 1;
    World world(data);
    world._spawn_world();
    TileRecord& t = game().world.find(World::TUTORIAL_EXPLORE)[0];
    t.quality = QUALITY_NORMAL;
    t.state = STATE_BUILDABLE;
    world._on_tile_explored(World::TUTORIAL_EXPLORE);
    EXPECT_EQ(at(World::TUTORIAL_EXPLORE).quality, QUALITY_NORMAL);
}

TEST_F(WorldGen, starts_with_explored_tiles_explores_the_homestead_ring) {
    fresh(2, 9);
    game().globals["starts_with_explored_tiles"] = 1;
    World world(data);
    world._spawn_world();
    // An ordinary start counts two explored tiles; the five homestead neighbours that would be
    // left unexplored bring it to seven.
    EXPECT_EQ(game().tiles_explored, 7);
    for (const Cube& n : Hex::neighbors(Cube{})) {
        EXPECT_EQ(at(n).state, STATE_BUILDABLE);
        EXPECT_EQ(at(n).quality, QUALITY_NORMAL);  // no quality roll
    }
    // Exploring a tile creates its missing neighbours, so once the whole first ring is explored
    // all twelve cells of the second must exist.
    for (const Cube& c : Hex::get_ring(2)) EXPECT_TRUE(game().world.contains(c)) << cube_key(c);
}

TEST_F(WorldGen, exploring_keeps_the_sea_and_glacier_rules) {
    // Invariants that must hold on any map at any size: the sea ray is all sea, a sea tile off the ray
    // always touches sea or the ray, and no glacier touches the homestead; on glacier-heavy maps a
    // diagonal may still be glacier.
    bool glacier_diagonal = false;
    for (int region = 0; region < 6; ++region) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            fresh(region, seed);
            World world(data);
            world._spawn_world();
            // The body is empty because the condition does the exploring; the loop ends after 80
            // tiles or as soon as nothing is reachable.
            for (int i = 0; i < 80 && explore_next(world); ++i) {
            }
            for (const auto& [v, t] : game().world) {
                if (on_ray(v)) {
                    EXPECT_EQ(t.terrain, TERRAIN_SEA) << cube_key(v);
                }
                // A landmark stands on its own terrain, sea included, wherever it falls.
                if (t.terrain == TERRAIN_SEA && !on_ray(v) && t.unique != UNIQUE_LANDMARK) {
                    bool touches = false;
                    for (const Cube& n : Hex::neighbors(v)) {
                        const TileRecord* nt = game().world.find(n);
                        // A ray cell counts as sea even when it has no tile yet, because the whole
                        // ray is bound to become sea. Any other neighbour has to exist and be sea
                        // already.
                        touches = touches || on_ray(n) || (nt != nullptr && nt->terrain == TERRAIN_SEA);
                    }
                    EXPECT_TRUE(touches) << cube_key(v);
                    EXPECT_EQ(t.unique, UNIQUE_NONE) << "unique off the ray on sea " << cube_key(v);
                }
                if (Hex::distance(v) == 1) {
                    EXPECT_NE(t.terrain, TERRAIN_GLACIER);
                }
                if (Hex::distance(v) == 2 && t.unique != UNIQUE_NONE && t.terrain == TERRAIN_GLACIER)
                    glacier_diagonal = true;
            }
        }
    }
    // Runs when the maps above showed no glacier on a diagonal. Region 2 is the best place to
    // look: its base amount of glacier is 5400, the highest of the regions, against 2000 for each
    // other kind.
    for (std::uint64_t seed = 1; seed <= 60 && !glacier_diagonal; ++seed) {
        fresh(2, seed);
        World world(data);
        world._spawn_world();
        for (const Cube& d : Hex::diagonals)
            if (at(d).terrain == TERRAIN_GLACIER) glacier_diagonal = true;
    }
    EXPECT_TRUE(glacier_diagonal);
}

TEST_F(WorldGen, used_up_slots_leave_grid_coordinates_ordinary) {
    fresh(4, 3);
    World world(data);
    world._spawn_world();
    // Zero stands for not yet empty, which is unambiguous because the map already has tiles by
    // then. Once set, it is also the index of the first tile added after the slots ran out, since
    // the world keeps tiles in order of creation.
    std::size_t size_when_empty = 0;
    for (int i = 0; i < 600 && explore_next(world); ++i) {
        if (game().uniques.empty() && size_when_empty == 0) size_when_empty = game().world.size();
        // Goes on for some 200 more tiles, so that the map reaches further grid coordinates with
        // no slot left to fill them.
        if (size_when_empty != 0 && game().world.size() > size_when_empty + 200) break;
    }
    ASSERT_GT(size_when_empty, 0u) << "the slots never ran out";
    int later_grid = 0;
    for (std::size_t i = size_when_empty; i < game().world.size(); ++i) {
        const auto& [v, t] = game().world.at_index(i);
        EXPECT_EQ(t.unique, UNIQUE_NONE) << cube_key(v);
        if (world.in_unique_grid(v)) later_grid += 1;
    }
    // Without a later tile on a grid coordinate, the checks in the loop above would pass without
    // having tested the rule.
    EXPECT_GT(later_grid, 0);
    int uniques = 0;
    for (const auto& [v, t] : game().world) uniques += t.unique != UNIQUE_NONE ? 1 : 0;
    // 25 slots, plus the sea-ray events that took a slot from the front instead of the end.
    EXPECT_GE(uniques, 25);
}

// Runs the same seed twice, first without the landmark's artifact and then with it stored in the
// saga before the world is built. The landmark's state and its found flag are what should differ.
TEST_F(WorldGen, landmark_already_held_in_the_saga_stands_explored) {
    for (int held = 0; held < 2; ++held) {
        fresh(0, 11, GAME_TYPE_SAGA);
        const Artifact* artifact = Config::regions[0].landmark.effects.artifact();
        ASSERT_NE(artifact, nullptr);
        if (held) data.saga->artifacts.set(artifact->name, *artifact);
        World world(data);
        world._spawn_world();
        // Returns the coordinate by value, so it stays usable while further explorations add
        // tiles.
        auto find_landmark = [&]() -> std::optional<Cube> {
            for (const auto& [v, t] : game().world)
                if (t.unique == UNIQUE_LANDMARK) return v;
            return std::nullopt;
        };
        std::optional<Cube> landmark = find_landmark();
        // Explores until the landmark is revealed. When it already stands on the starting map the
        // loop does not run, and the check on the count is skipped with it.
        for (int i = 0; i < 300 && !landmark; ++i) {
            int before = game().tiles_explored;
            ASSERT_TRUE(explore_next(world));
            landmark = find_landmark();
            // Made explored, but not counted: only the exploration that revealed it counts.
            if (landmark) {
                EXPECT_EQ(game().tiles_explored, before + 1);
            }
        }
        ASSERT_TRUE(landmark.has_value());
        EXPECT_EQ(at(*landmark).state, held ? STATE_UNIQUE : STATE_UNEXPLORED);
        EXPECT_EQ(game().landmark.found, held == 1);
    }
}

TEST_F(WorldGen, a_new_neighbour_draws_with_the_sea_and_origin_rules) {
    // The first new neighbour's terrain is the first draw of a spawn; each case fixes what it sees.
    struct Case {
        const char* name;
        Cube sea_direction;
        Cube v;
        int v_terrain;
        std::optional<Cube> sea_tile;
        std::vector<std::pair<int, int>> stretches;  // region 0 (bog), in table order
    };
    const Cube home{};
    // Amounts start from region 0's table and then take the rule's factor: beside the ray sea goes
    // from 2000 to 2000 x 3 = 6000, and beside other sea woodland goes from 2000 to 2000 x 1.5 =
    // 3000. The extra sea tile at (3, -2, -1) lies two steps from v at (1, 0, -1), with (2, -1,
    // -1) between them, so it is the new tile's surroundings that matter and not those of v.
    const std::vector<Case> cases{
        {"origin: no glacier, no sea without sea around",
         {-1, 0, 1},
         home,
         TERRAIN_HOMESTEAD,
         std::nullopt,
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 2000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_BOG, 4000}}},
        {"next to the sea ray: sea three times",
         {1, -1, 0},
         {1, 0, -1},
         TERRAIN_WOODLAND,
         std::nullopt,
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 2000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_SEA, 6000},
          {TERRAIN_BOG, 4000},
          {TERRAIN_GLACIER, 400}}},
        {"sea neighbour off the ray: the explored terrain half again",
         {-1, 0, 1},
         {1, 0, -1},
         TERRAIN_WOODLAND,
         Cube{3, -2, -1},
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 3000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_SEA, 2000},
          {TERRAIN_BOG, 4000},
          {TERRAIN_GLACIER, 400}}},
        {"sea neighbour off the ray, primary biome: no multiplier",
         {-1, 0, 1},
         {1, 0, -1},
         TERRAIN_BOG,
         Cube{3, -2, -1},
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 2000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_SEA, 2000},
          {TERRAIN_BOG, 4000},
          {TERRAIN_GLACIER, 400}}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            fresh(0, seed);
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            World world(data);
            // _spawn_world is not called here, so the test supplies the sea direction and the
            // tiles itself. That way no draw comes before the one being predicted.
            game().sea_direction = c.sea_direction;
            // All writes through this reference come before the next add_tile, so it is not used
            // once the world has grown again.
            TileRecord& from = data.add_tile(c.v);
            from.terrain = c.v_terrain;
            from.state = c.v == home ? STATE_BUILDING : STATE_BUILDABLE;
            if (c.sea_tile) data.add_tile(*c.sea_tile).terrain = TERRAIN_SEA;
            // New tiles are appended, so the old size is the index of the first neighbour that
            // gets created.
            std::size_t before = game().world.size();
            Rng copy = data.rng;
            int sum = 0;
            for (const auto& st : c.stretches) sum += st.second;
            // The roll is taken on a copy, leaving the real source untouched for the spawn. The
            // amounts lie end to end: in the origin case, with a sum of 10000, a roll of 4500
            // passes the ends at 2000 and 4000 and stops at 6000, which is highland.
            int roll = copy.randi_range(1, sum), end = 0, expected = -1;
            for (const auto& [kind, amount] : c.stretches) {
                end += amount;
                if (roll <= end) {
                    expected = kind;
                    break;
                }
            }
            world._spawn_neighbours(c.v);
            ASSERT_GT(game().world.size(), before);
            EXPECT_EQ(game().world.at_index(before).first, c.v + Hex::directions[0]);
            EXPECT_EQ(game().world.at_index(before).second.terrain, expected);
        }
    }
}

// A region lays twice as much of its primary kind as another region lays of it, and the more glacier
// the harder it is, the glacier never doubled. The glacier's amount is the one number of its own rule,
// (weight 3 + difficulty) x difficulty x 100: pinned at the easiest and the hardest region.
TEST_F(WorldGen, a_region_doubles_its_primary_kind_and_lays_more_glacier_the_harder_it_is) {
    const std::size_t n = Config::regions.size();
    // One row for each region and one column for each entry of terrain_weights, in table order.
    // The width is fixed at six, so it has to grow along with that table.
    std::vector<std::array<int, 6>> amounts(n);
    for (std::size_t r = 0; r < n; ++r) {
        fresh(static_cast<int>(r), 1);
        World world(data);
        for (std::size_t k = 0; k < Config::terrain_weights.size(); ++k)
            amounts[r][k] = world.base_amount(Config::terrain_weights[k].terrain);
        // A base amount of zero gives the homestead no stretch of the roll, so it cannot come up
        // as random terrain.
        EXPECT_EQ(world.base_amount(TERRAIN_HOMESTEAD), 0);
    }
    for (std::size_t k = 0; k < Config::terrain_weights.size(); ++k) {
        const int kind = Config::terrain_weights[k].terrain;
        if (kind == TERRAIN_GLACIER) continue;
        for (std::size_t r = 0; r < n; ++r)
            for (std::size_t other = 0; other < n; ++other) {
                // Regions that have this kind as their own primary are passed over as a yardstick,
                // so the amount on the right is an undoubled one.
                if (Config::regions[other].primary_biome == kind) continue;
                const int factor = Config::regions[r].primary_biome == kind ? 2 : 1;
                EXPECT_EQ(amounts[r][k], factor * amounts[other][k]) << "kind " << kind << " in " << r;
            }
    }
    const std::size_t glacier = Config::terrain_weights.size() - 1;
    ASSERT_EQ(Config::terrain_weights[glacier].terrain, TERRAIN_GLACIER);
    std::vector<std::pair<int, int>> by_difficulty;
    for (std::size_t r = 0; r < n; ++r)
        by_difficulty.emplace_back(Config::regions[r].difficulty, amounts[r][glacier]);
    // Pairs sort by difficulty first, so neighbouring entries compare each region with the next
    // harder one.
    std::sort(by_difficulty.begin(), by_difficulty.end());
    for (std::size_t i = 1; i < n; ++i) EXPECT_GT(by_difficulty[i].second, by_difficulty[i - 1].second) << i;
    // Difficulty 1 gives (3 + 1) x 1 x 100 = 400 and difficulty 6 gives (3 + 6) x 6 x 100 = 5400.
    EXPECT_EQ(by_difficulty.front(), (std::pair<int, int>{1, 400}));
    EXPECT_EQ(by_difficulty.back(), (std::pair<int, int>{6, 5400}));
}

TEST_F(WorldGen, random_terrain_lays_amounts_end_to_end_with_multipliers) {
    struct Case {
        int region;
        std::vector<int> excluded;
        OrderedMap<int, double> multipliers;
        // (kind, amount) in table order after exclusions and multipliers
        std::vector<std::pair<int, int>> stretches;
    };
    // Multipliers apply on top of the region's own doubling: sea in region 4 is 2000 x 2 x 3 =
    // 12000, and glacier in region 2 is 5400 x 1.5 = 8100. An excluded kind drops out of the sum
    // altogether, so the kinds after it move down.
    const std::vector<Case> cases{
        {0,
         {},
         {},
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 2000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_SEA, 2000},
          {TERRAIN_BOG, 4000},
          {TERRAIN_GLACIER, 400}}},
        {0,
         {TERRAIN_GLACIER, TERRAIN_SEA},
         {},
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 2000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_BOG, 4000}}},
        {4,
         {},
         {{TERRAIN_SEA, 3.0}},
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 2000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_SEA, 12000},
          {TERRAIN_BOG, 2000},
          {TERRAIN_GLACIER, 2800}}},
        {2,
         {TERRAIN_SEA},
         {{TERRAIN_GLACIER, 1.5}},
         {{TERRAIN_GRASSLAND, 2000},
          {TERRAIN_WOODLAND, 2000},
          {TERRAIN_HIGHLAND, 2000},
          {TERRAIN_BOG, 2000},
          {TERRAIN_GLACIER, 8100}}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            fresh(c.region, seed);
            World world(data);
            int sum = 0;
            for (const auto& s : c.stretches) sum += s.second;
            Rng copy = data.rng;
            // Both ends of the range are included, so a stretch owns the rolls up to and including
            // its end. In the first case the sum is 12400, bog takes 8001 to 12000 and glacier
            // 12001 to 12400.
            int roll = copy.randi_range(1, sum);
            int expected = -1, end = 0;
            for (const auto& [kind, amount] : c.stretches) {
                end += amount;
                if (roll <= end) {
                    expected = kind;
                    break;
                }
            }
            EXPECT_EQ(world._get_random_terrain(c.excluded, c.multipliers), expected);
            EXPECT_EQ(data.rng.get_state(), copy.get_state()) << "exactly one draw";
        }
    }
}

TEST_F(WorldGen, variations_cycle_through_every_picture_and_pools_start_empty) {
    World world(data);
    const std::size_t n = Config::terrain_of(TERRAIN_GRASSLAND)->variations.size();
    ASSERT_GT(n, 1u);
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<int> seen;
        // As many draws as there are pictures must give that many different ones, so a picture
        // does not return until the pool has been used up. Three rounds show that the refill works
        // as well.
        for (std::size_t i = 0; i < n; ++i) seen.insert(world._get_terrain_variation(TERRAIN_GRASSLAND));
        EXPECT_EQ(seen.size(), n);
    }
    // A kind with a single picture still costs a draw.
    std::int64_t before = data.rng.get_state();
    EXPECT_EQ(world._get_terrain_variation(TERRAIN_BOG), 0);
    EXPECT_NE(data.rng.get_state(), before);
    // The homestead takes its level and draws nothing.
    game().globals["homestead_upgrade"] = 2;
    before = data.rng.get_state();
    EXPECT_EQ(world._get_terrain_variation(TERRAIN_HOMESTEAD), 2);
    EXPECT_EQ(data.rng.get_state(), before);

    // Half-way through a cycle, a new world (a resumed settlement) refills the pool from the start.
    World first(data);
    data.rng.seed(4);
    first._get_terrain_variation(TERRAIN_GRASSLAND);
    World resumed(data);
    // Copied after the first world has drawn, so the copy and the resumed world continue from the
    // same state.
    Rng a = data.rng;
    int from_resumed = resumed._get_terrain_variation(TERRAIN_GRASSLAND);
    std::vector<int> full = Util::array_keys(n);
    // The expected picture is picked from the full list of n. A pool carried over from the first
    // world would have one picture fewer and would not fit this draw.
    EXPECT_EQ(from_resumed, full[*a.array_random_index(n)]);
}

TEST_F(WorldGen, quality_rolls_only_where_the_terrain_allows) {
    World world(data);
    struct Case {
        int kind;
        double chance;
        int expected;
        bool draws;
    };
    // Glacier and homestead must return without touching the random source. Bog with a chance of
    // -1 shows the other way to normal quality: the roll is made and spends its draw, but cannot
    // succeed.
    const std::vector<Case> cases{
        {TERRAIN_GRASSLAND, 1.0, QUALITY_HIGH, true},  {TERRAIN_SEA, 1.0, QUALITY_HIGH, true},
        {TERRAIN_GLACIER, 1.0, QUALITY_NORMAL, false}, {TERRAIN_HOMESTEAD, 1.0, QUALITY_NORMAL, false},
        {TERRAIN_BOG, -1.0, QUALITY_NORMAL, true},
    };
    for (const Case& c : cases) {
        game().globals["quality_roll_chance"] = c.chance;
        std::int64_t before = data.rng.get_state();
        EXPECT_EQ(world._get_terrain_quality(c.kind), c.expected) << c.kind;
        EXPECT_EQ(data.rng.get_state() != before, c.draws) << c.kind;
    }
}

TEST_F(WorldGen, exploring_rolls_quality_for_event_and_ordinary_tiles_only) {
    fresh(0, 21);
    game().globals["quality_roll_chance"] = 1;
    World world(data);
    world._spawn_world();
    struct Case {
        int unique;
        int expected;
    };
    // The 3 stands for a curiosity, which like the landmark keeps normal quality even though the
    // chance is 1.
    const std::vector<Case> cases{{UNIQUE_NONE, QUALITY_HIGH},
                                  {UNIQUE_EVENT, QUALITY_HIGH},
                                  {UNIQUE_LANDMARK, QUALITY_NORMAL},
                                  {3, QUALITY_NORMAL}};
    // The tile under test is a homestead neighbour re-labelled; its terrain rolls quality.
    for (const Case& c : cases) {
        // Each case starts from the same map again, because exploring changes tiles, counters and
        // the random source.
        fresh(0, 21);
        game().globals["quality_roll_chance"] = 1;
        World w(data);
        w._spawn_world();
        Cube v = game().world.at_index(2).first;
        TileRecord& t = *game().world.find(v);
        t.terrain = TERRAIN_GRASSLAND;
        t.unique = c.unique;
        t.state = c.unique > UNIQUE_NONE ? STATE_UNIQUE : STATE_BUILDABLE;
        int explored = game().tiles_explored;
        std::size_t size = game().world.size();
        w._on_tile_explored(v);
        // The tile is looked up anew rather than read through t, since exploring has added tiles
        // to the world in between.
        EXPECT_EQ(at(v).quality, c.expected) << c.unique;
        EXPECT_EQ(game().tiles_explored, explored + 1);
        EXPECT_GT(game().world.size(), size);
    }
}

// An unknown region number must still produce the full starting map of 15 tiles. With no game
// loaded, spawning and exploring must return without creating one.
TEST_F(WorldGen, bad_region_and_missing_game_do_not_crash) {
    fresh(0, 1);
    game().region = 99;
    World world(data);
    world._spawn_world();
    EXPECT_EQ(game().world.size(), 15u);
    data.unload();
    World none(data);
    none._spawn_world();
    // Called with no game loaded, so there is no tile at this coordinate to find; the call has to
    // notice the absent game first.
    none._on_tile_explored(Cube{1, -1, 0});
    EXPECT_EQ(data.game(), nullptr);
}

}  // namespace
}  // namespace hx
