/*
 * Checks the hex grid arithmetic on cube coordinates: directions, distances, rings and spirals,
 * the place of a tile on screen, the direction of an angle, and neighbour lookups in a world map.
 * Fixed cases pin the exact orders and numbers, while loops over sample points and radii check
 * rules that hold for any tile. The order of the six directions ties the parts together, since the
 * direction indices, the neighbour walk and the angle sectors are tested against it. The
 * coordinate tests need no state; the map tests each build their own small world.
 */
#include "core/hex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

using namespace hx;

namespace {
// A spread of valid coordinates: the origin, near tiles in every sextant and a few far ones.
std::vector<Cube> sample_points() {
    // The spiral gives 1 + 6 + 12 + 18 = 37 points, and the five far ones, at distances 7 to 20,
    // bring it to 42.
    std::vector<Cube> pts = Hex::get_spiral(3);
    for (Cube c : {Cube{7, -3, -4}, Cube{-9, 12, -3}, Cube{0, -15, 15}, Cube{20, 0, -20}, Cube{-5, -5, 10}}) {
        pts.push_back(c);
    }
    return pts;
}
}  // namespace

TEST(Hex, directions_and_diagonals_keep_their_fixed_order) {
    const std::array<Cube, 6> dirs{{{1, -1, 0}, {1, 0, -1}, {0, 1, -1}, {-1, 1, 0}, {-1, 0, 1}, {0, -1, 1}}};
    EXPECT_EQ(Hex::directions, dirs);
    EXPECT_EQ(Hex::direction(DIR_TOP_RIGHT), (Cube{1, -1, 0}));
    EXPECT_EQ(Hex::direction(DIR_LEFT), (Cube{-1, 0, 1}));
    EXPECT_EQ(Hex::direction(DIR_TOP_LEFT), (Cube{0, -1, 1}));
    // Indices wrap around the six directions both ways: 7 becomes 1 and -1 becomes 5. A plain %
    // would leave -1 negative in C++.
    EXPECT_EQ(Hex::direction(7), Hex::direction(DIR_RIGHT));
    EXPECT_EQ(Hex::direction(-1), Hex::direction(DIR_TOP_LEFT));

    const std::array<Cube, 6> diag{
        {{2, -1, -1}, {1, -2, 1}, {-1, -1, 2}, {-2, 1, 1}, {-1, 2, -1}, {1, 1, -2}}};
    EXPECT_EQ(Hex::diagonals, diag);
    // Each diagonal is the sum of the two unit steps named beside it.
    const std::array<std::pair<int, int>, 6> parts{{{DIR_TOP_RIGHT, DIR_RIGHT},
                                                    {DIR_TOP_RIGHT, DIR_TOP_LEFT},
                                                    {DIR_TOP_LEFT, DIR_LEFT},
                                                    {DIR_LEFT, DIR_BOTTOM_LEFT},
                                                    {DIR_BOTTOM_LEFT, DIR_BOTTOM_RIGHT},
                                                    {DIR_BOTTOM_RIGHT, DIR_RIGHT}}};
    // For i = 0 this is (1, -1, 0) + (1, 0, -1) = (2, -1, -1).
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Hex::diagonals[i], Hex::direction(parts[i].first) + Hex::direction(parts[i].second)) << i;
    }
}

TEST(Hex, distance_cases) {
    EXPECT_EQ(Hex::distance({3, -1, -2}), 3);
    EXPECT_EQ(Hex::distance({3, -1, -2}, {3, -1, -2}), 0);
    // The difference is (-6, 5, 1), and its largest absolute part, 6, is the distance.
    EXPECT_EQ(Hex::distance({-4, 4, 0}, {2, -1, -1}), 6);
    for (const Cube& d : Hex::diagonals) EXPECT_EQ(Hex::distance(d), 2);
    for (const Cube& d : Hex::directions) EXPECT_EQ(Hex::distance(d), 1);
    // The parts differ by 2147483646, which still fits in 32 bits. Adding up the absolute parts
    // before halving would reach twice that and overflow.
    EXPECT_EQ(Hex::distance({INT32_MAX / 2, -(INT32_MAX / 2), 0}, {-(INT32_MAX / 2), INT32_MAX / 2, 0}),
              2 * (INT32_MAX / 2));
}

TEST(Hex, distance_is_a_metric_over_sample_points) {
    const auto pts = sample_points();
    for (const Cube& a : pts) {
        ASSERT_TRUE(a.valid());
        EXPECT_EQ(Hex::distance(a, a), 0);
        for (const Cube& b : pts) {
            EXPECT_EQ(Hex::distance(a, b), Hex::distance(b, a));
            EXPECT_EQ(Hex::distance(a, b), Hex::distance(a - b));
            // The triangle inequality, taken by way of the origin.
            EXPECT_LE(Hex::distance(a, b), Hex::distance(a) + Hex::distance(b));
            if (!(a == b)) {
                EXPECT_GT(Hex::distance(a, b), 0);
            }
        }
        for (const Cube& n : Hex::neighbors(a)) {
            EXPECT_TRUE(n.valid());
            EXPECT_EQ(Hex::distance(a, n), 1);
        }
        for (const Cube& d : Hex::diagonals) EXPECT_EQ(Hex::distance(a, a + d), 2);
    }
}

TEST(Hex, ring_of_radius_one_runs_clockwise_from_the_left) {
    // The ring starts at the left neighbour, unlike Hex::directions, which starts at the top
    // right.
    const std::vector<Cube> want{{-1, 0, 1}, {0, -1, 1}, {1, -1, 0}, {1, 0, -1}, {0, 1, -1}, {-1, 1, 0}};
    EXPECT_EQ(Hex::get_ring(1), want);
}

TEST(Hex, ring_of_radius_two_starts_at_the_left_and_walks_top_right_first) {
    auto ring = Hex::get_ring(2);
    ASSERT_EQ(ring.size(), 12u);
    EXPECT_EQ(ring[0], (Cube{-2, 0, 2}));
    // From (-2, 0, 2) two steps of (1, -1, 0) lead to (0, -2, 2), where the first side ends. The
    // last entry, (-2, 1, 1), lies one step from the start, so the ring closes.
    EXPECT_EQ(ring[1], (Cube{-1, -1, 2}));
    EXPECT_EQ(ring[2], (Cube{0, -2, 2}));
    EXPECT_EQ(ring[11], (Cube{-2, 1, 1}));
}

TEST(Hex, rings_have_six_r_distinct_entries_at_distance_r_each_next_to_the_last) {
    for (int r = 1; r <= 12; ++r) {
        auto ring = Hex::get_ring(r);
        ASSERT_EQ(ring.size(), static_cast<std::size_t>(6 * r)) << r;
        std::set<Cube> unique(ring.begin(), ring.end());
        EXPECT_EQ(unique.size(), ring.size()) << r;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            EXPECT_TRUE(ring[i].valid());
            EXPECT_EQ(Hex::distance(ring[i]), r);
            // The modulo also compares the last entry with the first, so a ring with a gap at its
            // seam fails.
            EXPECT_EQ(Hex::distance(ring[i], ring[(i + 1) % ring.size()]), 1)
                << "ring " << r << " step " << i;
        }
    }
}

TEST(Hex, rings_of_radius_zero_or_less_or_absurdly_large_are_empty) {
    // The first radius over the limit must already give nothing. For INT32_MAX the size 6 * r
    // would not fit in an int.
    for (int r : {0, -1, -100, INT32_MIN, Hex::max_ring_radius + 1, INT32_MAX}) {
        EXPECT_TRUE(Hex::get_ring(r).empty()) << r;
    }
}

TEST(Hex, spiral_is_origin_then_rings_in_order) {
    auto spiral = Hex::get_spiral(3);
    // The origin takes index 0, ring 1 the indices 1 to 6, ring 2 the indices 7 to 18 and ring 3
    // the rest up to 36.
    ASSERT_EQ(spiral.size(), 37u);
    EXPECT_EQ(spiral[0], Cube{});
    auto ring2 = Hex::get_ring(2);
    EXPECT_EQ(std::vector<Cube>(spiral.begin() + 7, spiral.begin() + 19), ring2);
    EXPECT_EQ(Hex::get_spiral(0), std::vector<Cube>{Cube{}});
    EXPECT_TRUE(Hex::get_spiral(-1).empty());
}

TEST(Hex, grid_to_global_places_tile_boxes_in_offset_rows) {
    struct Case {
        Cube c;
        Vec2 want;
    };
    // A step in x moves 256 to the right; a step in y moves 128 to the right and 155 down. So (1,
    // -2, 1) lands at 256 - 2 * 128 = 0 and -2 * 155 = -310.
    const std::vector<Case> cases{
        {{0, 0, 0}, {0, 0}},        {{0, 1, -1}, {128, 155}},     {{0, -1, 1}, {-128, -155}},
        {{1, -2, 1}, {0, -310}},    {{1, 0, -1}, {256, 0}},       {{-1, 0, 1}, {-256, 0}},
        {{2, -1, -1}, {384, -155}}, {{-2, 1, 1}, {-384, 155}},    {{-1, 2, -1}, {0, 310}},
        {{1, 1, -2}, {384, 155}},   {{-3, -3, 6}, {-1152, -465}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex::grid_to_global(c.c), c.want) << c.c.x << "," << c.c.y;
    }
    // The centre lies (128, 104) from the box corner, so the tile at (128, 155) has its centre at
    // (256, 259).
    EXPECT_EQ(Hex::grid_to_global_center(Cube{}), (Vec2{128, 104}));
    EXPECT_EQ(Hex::grid_to_global_center({0, 1, -1}), (Vec2{256, 259}));
}

TEST(Hex, grid_to_global_matches_the_odd_row_offset_layout) {
    for (const Cube& c : sample_points()) {
        // Rows above the origin have negative y, so the half must round down: y = -3 gives -2,
        // where integer division would give -1. For (7, -3, -4) the column is 5 and x is 256 * 5 +
        // 128 = 1408. The remainder of a negative odd y is -1, hence the test against 0 and not 1.
        int col = c.x + static_cast<int>(std::floor(c.y / 2.0));
        double x = 256.0 * col + ((c.y % 2 != 0) ? 128 : 0);
        EXPECT_EQ(Hex::grid_to_global(c), (Vec2{x, 155.0 * c.y})) << c.x << "," << c.y;
    }
}

TEST(Hex, angle_to_hex_direction_sectors) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double angle;
        Direction want;
    };
    // Screen y grows downwards, so positive angles point to the bottom. Each direction covers a
    // sixth of a turn, and the cases pin who owns the borders: right keeps both of its ends at pi
    // / 6 and -pi / 6, left keeps neither of its own, and straight down and straight up go to the
    // left side. An angle that is not finite gives right.
    const std::vector<Case> cases{
        {0, DIR_RIGHT},
        {pi, DIR_LEFT},
        {-pi, DIR_LEFT},
        {pi / 4, DIR_BOTTOM_RIGHT},
        {3 * pi / 4, DIR_BOTTOM_LEFT},
        {-pi / 4, DIR_TOP_RIGHT},
        {-3 * pi / 4, DIR_TOP_LEFT},
        {pi / 2, DIR_BOTTOM_LEFT},
        {-pi / 2, DIR_TOP_LEFT},
        {pi / 6, DIR_RIGHT},
        {-pi / 6, DIR_RIGHT},
        {5 * pi / 6, DIR_BOTTOM_LEFT},
        {-5 * pi / 6, DIR_TOP_LEFT},
        {5 * pi / 6 + 1e-9, DIR_LEFT},
        {pi / 2 - 1e-9, DIR_BOTTOM_RIGHT},
        {-pi / 2 + 1e-9, DIR_TOP_RIGHT},
        // Outside [-pi, pi] an angle means the same as its wrapped value.
        {2 * pi, DIR_RIGHT},
        {2 * pi + pi / 4, DIR_BOTTOM_RIGHT},
        {-2 * pi - pi / 4, DIR_TOP_RIGHT},
        {3 * pi / 2 - 0.1, DIR_TOP_LEFT},
        {std::numeric_limits<double>::quiet_NaN(), DIR_RIGHT},
        {std::numeric_limits<double>::infinity(), DIR_RIGHT},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex::angle_to_hex_direction(c.angle), c.want) << c.angle;
}

TEST(Hex, angle_of_each_direction_offset_on_screen_gives_that_direction) {
    for (int d = 0; d < 6; ++d) {
        // The origin's box starts at (0, 0), so the corner of a neighbour's box is also the offset
        // between the two tiles. For direction 2 that is (128, 155), about 50 degrees, inside the
        // bottom right sector from 30 to 90.
        Vec2 p = Hex::grid_to_global(Hex::direction(d));
        EXPECT_EQ(Hex::angle_to_hex_direction(std::atan2(p.y, p.x)), d) << d;
    }
}

namespace {
// A homestead with three of its six neighbours, one of them explored, and a bog tile that touches
// none of the others.
WorldMap edge_world() {
    WorldMap w;
    w.set({0, 0, 0}, TileRecord{.terrain = TERRAIN_HOMESTEAD, .state = STATE_BUILDING});
    w.set({1, 0, -1}, TileRecord{.terrain = TERRAIN_GRASSLAND, .state = STATE_UNEXPLORED});
    w.set({-1, 0, 1}, TileRecord{.terrain = TERRAIN_SEA, .state = STATE_BUILDABLE});
    w.set({1, -1, 0}, TileRecord{.terrain = TERRAIN_WOODLAND, .state = STATE_UNEXPLORED});
    w.set({5, -5, 0}, TileRecord{.terrain = TERRAIN_BOG, .state = STATE_UNEXPLORED});
    return w;
}
}  // namespace

TEST(Hex, get_neighbors_returns_existing_records_in_direction_order) {
    WorldMap w = edge_world();
    // Created right, left, top right; the walk still goes top right, right, ..., left.
    auto around = Hex::get_neighbors(std::as_const(w), Cube{});
    ASSERT_EQ(around.size(), 3u);
    // The comparison is between pointers, so the results must be the records in the map and not
    // copies of them.
    EXPECT_EQ(around[0], w.find({1, -1, 0}));
    EXPECT_EQ(around[1], w.find({1, 0, -1}));
    EXPECT_EQ(around[2], w.find({-1, 0, 1}));
    EXPECT_EQ(Hex::get_neighbor_coords(w, Cube{}), (std::vector<Cube>{{1, -1, 0}, {1, 0, -1}, {-1, 0, 1}}));

    // The edge of the map: (1, 0, -1) touches the homestead (left) and (1, -1, 0) (top left) only.
    auto edge = Hex::get_neighbor_coords(w, {1, 0, -1});
    EXPECT_EQ(edge, (std::vector<Cube>{{0, 0, 0}, {1, -1, 0}}));

    EXPECT_TRUE(Hex::get_neighbors(std::as_const(w), {5, -5, 0}).empty());
    // A coordinate that is not in the map gives an empty result, not an error.
    EXPECT_TRUE(Hex::get_neighbors(std::as_const(w), {40, 0, -40}).empty());

    // The mutable overload hands out the map's own records.
    for (TileRecord* t : Hex::get_neighbors(w, Cube{})) t->cost = 9;
    // The write through the pointer reached a neighbour, while the bog tile outside the walk kept
    // its cost.
    EXPECT_EQ(w.find({1, 0, -1})->cost, 9);
    EXPECT_EQ(w.find({5, -5, 0})->cost, 0);
}

TEST(Hex, passable_neighbour_needs_an_explored_neighbour_not_the_tile_itself) {
    WorldMap w = edge_world();
    struct Case {
        Cube at;
        bool want;
    };
    // The origin passes because of the sea tile at (-1, 0, 1), its one explored neighbour. For (2,
    // -1, -1) the existing neighbours are (1, 0, -1) and (1, -1, 0), both unexplored.
    const std::vector<Case> cases{
        {{1, 0, -1}, true},    // next to the homestead
        {{2, -1, -1}, false},  // only unexplored neighbours exist
        {{-2, 0, 2}, true},    // next to the explored sea tile, and does not exist itself
        {{5, -5, 0}, false},   // exists, but stands alone
        {{0, 0, 0}, true},     // the homestead's own state is not looked at
        {{30, -30, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex::has_neighbouring_passable_tile(w, c.at), c.want) << cube_key(c.at);
    }
    // An unexplored tile whose only existing neighbours are unexplored.
    WorldMap lone;
    lone.set({0, 0, 0}, TileRecord{.state = STATE_UNEXPLORED});
    lone.set({1, 0, -1}, TileRecord{.state = STATE_UNEXPLORED});
    EXPECT_FALSE(Hex::has_neighbouring_passable_tile(lone, {0, 0, 0}));
    // One neighbour changing state is enough to turn the answer, while the tile asked about stays
    // unexplored.
    lone.find({1, 0, -1})->state = STATE_UNIQUE;
    EXPECT_TRUE(Hex::has_neighbouring_passable_tile(lone, {0, 0, 0}));
}
