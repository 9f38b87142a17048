// The map's life: birds over the land they keep to, fires, smoke, boats, banners, sheep, waves, the
// landmarks' geyser and lightning, the stars, the seasons' snow on each layer, the yield hearts and
// the harvest's burst; all of it still while the game is paused.
#include "game/world/ambience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/config/curiosities.h"
#include "core/config/terrain.h"
#include "core/hex.h"
#include "core/model/records.h"
#include "engine/draw_list.h"
#include "game/world/snow_cover.h"
#include "game/world/tile_props.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

// What a set of views drew, as plain numbers, so two moments can be compared.
std::vector<float> numbers_of(const engine::DrawList& list) {
    // Only positions, target rectangles and alpha are kept, so a change of tint or of texture
    // alone does not show. Vertices come first, then commands, in one flat list; two snapshots are
    // equal only if they hold as many numbers in the same order.
    std::vector<float> out;
    for (const engine::Vertex& v : list.vertices())
        out.insert(out.end(), {v.position.x, v.position.y, v.color.a});
    for (const engine::DrawCommand& c : list.commands())
        out.insert(out.end(), {c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.color.a});
    return out;
}

// The world pointer stays null until start() has run, so a test calls start() before it uses
// build() or snapshot().
struct AmbienceTest : SettlementFixture {
    WorldView* world = nullptr;
    GameRecord& game() { return *data().game(); }

    // The settlement must exist before its world can be fetched, and the hard pause is lifted so
    // that play time can run. The closing frame lets the views take in the new state before a test
    // reads them.
    void start() {
        start_settlement();
        world = screen->world();
        logic().clock().set_paused_hard(false);
        frame();
    }
    // Puts `key` on the tile at v as the rules would leave it, and lets the view see it.
    TileRecord& build(const Cube& v, const char* key, int terrain = TERRAIN_GRASSLAND) {
        // The result of find is used unchecked, so v has to be a tile of the started map. The
        // reference handed back is the live record; a test that changes it afterwards needs
        // another frame before the view can show the change.
        TileRecord& t = *game().world.find(v);
        t.state = STATE_BUILDING;
        t.terrain = terrain;
        t.building = key;
        frame();
        return t;
    }
    // The birds, the given tiles and the stars drawn on their own.
    std::vector<float> snapshot(const std::vector<Cube>& tiles) {
        // A fresh list for each call keeps two snapshots independent of each other and of what the
        // frame itself drew.
        engine::DrawList l;
        world->birds().draw(l);
        for (const Cube& v : tiles) {
            world->tile(v)->draw(l);
            world->tile(v)->draw_labels(l);
        }
        // The stars are read through a const reference while their draw is not const, hence the
        // cast. They get the birds' time, so in a snapshot they stand still exactly when that time
        // does.
        const_cast<StarField&>(world->stars()).draw(l, {0, 0, 1920, 1080}, world->birds().time());
        return numbers_of(l);
    }
};

TEST_F(AmbienceTest, nothing_on_the_map_moves_while_the_game_is_paused_and_all_of_it_moves_again_after) {
    start();
    // Five different neighbours of the centre tile, so that no building overwrites another one's
    // record.
    const Cube house{1, 0, -1}, fisher{-1, 0, 1}, pasture{0, 1, -1}, meadow{1, -1, 0}, fire{0, -1, 1};
    build(house, "house");
    build(fisher, "fisherman", TERRAIN_SEA);
    build(pasture, "pasture");
    game().world.find(meadow)->state = STATE_BUILDABLE;
    // The meadow is entered as vacant land of the pasture, which is what brings sheep to it. Its
    // view is told by refresh_vacant further down, after the record is complete.
    game().vacant.set(pasture, {meadow});
    TileRecord& burning = build(fire, "house");
    StatusEntry fire_entry;
    fire_entry.type = STATUS_BURNING;
    burning.set_active_status(fire_entry);
    world->tile(meadow)->refresh_vacant();
    world->birds().start({128, 104}, logic().clock().paused_time());
    // The gain has to be in the record before the harvest is announced, because the number of
    // hearts that burst from the tile follows from it.
    game().world.find(house)->currency_gain = 4;
    logic().currency_harvested.emit();
    run(0.4);
    const std::vector<Cube> tiles{Cube{0, 0, 0}, house, fisher, meadow, fire};
    // Without sheep and a bird in the scene the comparison below would pass with nothing there to
    // move, so their presence is asserted first.
    ASSERT_GT(world->tile(meadow)->props().sheep_shown(), 0);
    ASSERT_FALSE(world->birds().flights().empty());

    struct Pause {
        const char* name;
        std::function<void(bool)> set;
    };
    const Pause pauses[] = {
        {"the player's pause", [this](bool on) { logic().clock().set_paused_hard(on); }},
        {"an open overlay",
         [this](bool on) {
             // The overlay pauses by being open, so this case goes through the same open and close
             // that play uses instead of touching the clock.
             if (on)
                 logic().open_overlay("ingame_menu");
             else
                 session->router.close_top();
         }},
    };
    for (const Pause& p : pauses) {
        p.set(true);
        frame();
        // Taken one frame after the pause was set, so that frame's own changes are already part of
        // the reference picture.
        const std::vector<float> before = snapshot(tiles);
        run(1.5);
        EXPECT_EQ(snapshot(tiles), before) << "something moved under " << p.name;
        p.set(false);
        run(0.5);
        EXPECT_NE(snapshot(tiles), before) << "nothing moved again after " << p.name;
        // A layer left open would keep the game paused and spoil the next case, so the test stops
        // here if one remains.
        ASSERT_EQ(logic().modal_layers(), 0);
    }
}

TEST_F(AmbienceTest, birds_wait_ten_to_thirty_seconds_and_fly_only_over_explored_land_they_keep_to) {
    struct Case {
        int terrain;
        bool allowed;
    };
    const Case cases[] = {{TERRAIN_HOMESTEAD, true}, {TERRAIN_HIGHLAND, true}, {TERRAIN_SEA, true},
                          {TERRAIN_WOODLAND, true},  {TERRAIN_BOG, true},      {TERRAIN_GRASSLAND, false},
                          {TERRAIN_GLACIER, false}};
    // The terrain rule is checked on its own first; the map below then adds the condition that the
    // tile is explored.
    for (const Case& c : cases) EXPECT_EQ(AmbientSpawner::birds_allowed(c.terrain), c.allowed) << c.terrain;

    // A map of grassland, glacier and unexplored woodland, with one bog and the homestead.
    GameRecord g;
    auto add = [&g](Cube v, int terrain, int state) {
        TileRecord t;
        t.terrain = terrain;
        t.state = state;
        g.world.set(v, t);
    };
    add({0, 0, 0}, TERRAIN_HOMESTEAD, STATE_BUILDING);
    int n = 0;
    // The counter starts at 0, so the first tile becomes glacier, the second grassland and so on:
    // three of each around the homestead, all explored and none fit for birds.
    for (const Cube& v : Hex::get_ring(1))
        add(v, n++ % 2 ? TERRAIN_GRASSLAND : TERRAIN_GLACIER, STATE_BUILDABLE);
    // Woodland is a terrain birds keep to, so only the unexplored state can rule these tiles out.
    for (const Cube& v : Hex::get_ring(2)) add(v, TERRAIN_WOODLAND, STATE_UNEXPLORED);
    // A single tile of ring 3 is added; the rest of that ring has no record. With the homestead it
    // makes two tiles where a flight may start.
    const Cube bog = Hex::get_ring(3).front();
    add(bog, TERRAIN_BOG, STATE_BUILDABLE);

    AmbientSpawner spawner;
    double time = 100;
    spawner.set_up(time);
    std::set<Cube> seen;
    // Sixty flights give both permitted tiles ample chance to be picked, and give the random wait
    // as many chances to leave its range.
    for (int i = 0; i < 60; ++i) {
        const double wait = spawner.next_start() - time;
        EXPECT_GE(wait, AmbientSpawner::WAIT_MIN);
        EXPECT_LE(wait, AmbientSpawner::WAIT_MAX);
        // Asking a hundredth of a second early must give nothing and must also leave the planned
        // start alone, since the next line reads it again.
        EXPECT_FALSE(spawner.tick(spawner.next_start() - 0.01, g).has_value()) << "a flight before its time";
        time = spawner.next_start();
        // The tick at the planned time yields the tile and plans the next start, which the
        // following round measures from this same time.
        std::optional<Cube> over = spawner.tick(time, g);
        ASSERT_TRUE(over.has_value());
        seen.insert(*over);
    }
    // Equality of the sets says two things at once: both permitted tiles were chosen, and no other
    // tile ever was.
    EXPECT_EQ(seen, (std::set<Cube>{Cube{0, 0, 0}, bog}));
}

TEST_F(AmbienceTest, a_spawned_flight_crosses_its_tile_and_goes_when_it_has_flown) {
    start();
    // The spawner plans in play time, so the wait is counted from the clock's paused_time.
    const double wait = world->spawner().next_start() - logic().clock().paused_time();
    ASSERT_LE(wait, AmbientSpawner::WAIT_MAX);
    ASSERT_TRUE(world->birds().flights().empty());
    // The extra tenth of a second makes sure a frame falls after the planned start. The next
    // flight is at least WAIT_MIN away, so exactly one is in the air.
    run(wait + 0.1);
    ASSERT_EQ(world->birds().flights().size(), 1u);
    // This refers to an element of the flight list, so it may only be used before the run below,
    // which removes that flight.
    const BirdFlight& f = world->birds().flights().front();
    // Halfway through its time the first bird should be over the tile, here within 10 units of the
    // tile's x.
    const engine::Vec2 mid = f.position(0, f.start + BirdFlight::SECONDS / 2);
    EXPECT_NEAR(mid.x, f.over.x, 10);
    // A tenth of a second of the flight may already be over, so one full flight time more takes it
    // past its end.
    run(BirdFlight::SECONDS);
    EXPECT_TRUE(world->birds().flights().empty());
}

TEST(TileProps, a_house_burns_exactly_one_torch_the_one_that_belongs_to_its_picture) {
    std::set<int> pictures;
    // The picture is chosen at random for each new prop; 64 props make it very unlikely that one
    // of the two never appears.
    for (int i = 0; i < 64; ++i) {
        TileProps p;
        p.set_building("house", nullptr, 0, true);
        const int picture = p.house_picture();
        ASSERT_TRUE(picture == 1 || picture == 2);
        pictures.insert(picture);
        // Pictures count from 1 and torches from 0: picture 1 lights torch 0 and picture 2 lights
        // torch 1.
        EXPECT_EQ(p.lit_torches(), std::vector<int>{picture - 1});
        EXPECT_EQ(p.building_picture("tiles/prefab_buildings/building_house"),
                  "tiles/prefab_buildings/building_house_small_" + std::to_string(picture))
            << "the winter cover comes with the picture";
    }
    EXPECT_EQ(pictures.size(), 2u) << "both pictures occur";
    // The counter-case: a building without variants has no torches and gets back the very picture
    // name it asked for.
    TileProps kiln;
    kiln.set_building("kiln", nullptr, 0, true);
    EXPECT_TRUE(kiln.lit_torches().empty());
    EXPECT_EQ(kiln.building_picture("tiles/prefab_buildings/building_kiln"),
              "tiles/prefab_buildings/building_kiln");
}

TEST(TileProps, a_vacant_pasture_grazes_three_to_eight_of_its_eight_sheep_each_starting_within_a_second) {
    std::set<int> counts;
    // The six possible counts, 3 to 8, must all turn up by the end, so many more props are made
    // than there are counts.
    for (int i = 0; i < 300; ++i) {
        TileProps p;
        p.set_vacant({"tiles/prefab_props/vacant_pasture"}, 7);
        ASSERT_GE(p.sheep_shown(), 3);
        ASSERT_LE(p.sheep_shown(), 8);
        counts.insert(p.sheep_shown());
        // A sorted copy that reads 0, 1, 2 up to the last spot proves the order is a permutation:
        // no spot is used twice and none is left out.
        std::array<int, TileProps::SHEEP_SPOTS> order = p.sheep_order();
        std::sort(order.begin(), order.end());
        for (int k = 0; k < TileProps::SHEEP_SPOTS; ++k) ASSERT_EQ(order[static_cast<std::size_t>(k)], k);
        // The flock keeps its count as the vacant land is counted again.
        const int shown = p.sheep_shown();
        p.set_vacant({"tiles/prefab_props/vacant_pasture"}, 9);
        EXPECT_EQ(p.sheep_shown(), shown);
    }
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5, 6, 7, 8}));

    // Frozen on its first frame while it waits, then grazing through its frames.
    TileProps p;
    p.set_vacant({"tiles/prefab_props/vacant_pasture"}, 7);
    std::set<int> frames;
    for (double t = 7; t < 7 + 1; t += 0.05) frames.insert(p.sheep_frame(0, 7));
    EXPECT_EQ(frames.size(), 1u);
    // The land became vacant at 7, so from 8 on the wait of at most a second is over. The set
    // still holds the waiting frame, and the result must be exactly the two frames 0 and 1.
    for (double t = 8; t < 12; t += 0.05) frames.insert(p.sheep_frame(0, t));
    EXPECT_EQ(frames, (std::set<int>{0, 1}));
}

TEST(TileProps, the_hunters_vacant_prop_is_one_of_its_two_pictures_chosen_once) {
    std::set<std::string> seen;
    // The choice between the two pictures is random per prop, so forty props are made to see both.
    for (int i = 0; i < 40; ++i) {
        TileProps p;
        p.set_vacant({"tiles/prefab_props/vacant_hunter"}, 0);
        const std::string first = p.vacant_picture("tiles/prefab_props/vacant_hunter");
        // Setting the same vacant land at a later time must not draw a new picture, or the prop
        // would change before the player's eyes.
        p.set_vacant({"tiles/prefab_props/vacant_hunter"}, 3);
        EXPECT_EQ(p.vacant_picture("tiles/prefab_props/vacant_hunter"), first);
        seen.insert(first);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"tiles/prefab_props/vacant_hunter_a",
                                           "tiles/prefab_props/vacant_hunter_b"}));
}

TEST(TileProps, saplings_on_the_woodcutters_vacant_land_take_a_size_once_and_sway_with_play_time) {
    // The extremes start at 1 and 0 and are gathered over all hundred props, so the range and
    // spread checks at the end speak for the whole sample and not for one prop.
    float smallest = 1, largest = 0;
    for (int n = 0; n < 100; ++n) {
        TileProps p;
        p.set_vacant({"tiles/prefab_props/vacant_woodcutter"}, 0);
        ASSERT_TRUE(p.has_saplings());
        std::array<float, TileProps::SAPLINGS> sizes{};
        for (int i = 0; i < TileProps::SAPLINGS; ++i) {
            sizes[static_cast<std::size_t>(i)] = p.sapling_size(i);
            smallest = std::min(smallest, p.sapling_size(i));
            largest = std::max(largest, p.sapling_size(i));
        }
        // The land is emptied and then made vacant again, so the sizes must outlive the prop's
        // absence and not just a repeated call.
        p.set_vacant({}, 1);
        p.set_vacant({"tiles/prefab_props/vacant_woodcutter"}, 2);
        for (int i = 0; i < TileProps::SAPLINGS; ++i)
            EXPECT_EQ(p.sapling_size(i), sizes[static_cast<std::size_t>(i)]) << "chosen once";
        // Sway depends on nothing but the sapling and the time passed in. Asking twice at 4.0
        // gives one answer, which is why the saplings stand still when play time does.
        EXPECT_EQ(p.sapling_sway(0, 4.0), p.sapling_sway(0, 4.0));
        EXPECT_NE(p.sapling_sway(0, 4.0), p.sapling_sway(0, 4.5));
    }
    EXPECT_GE(smallest, TileProps::SAPLING_MIN);
    EXPECT_LE(largest, TileProps::SAPLING_MAX);
    // A spread above 0.2 shows the sizes really vary; a constant size would pass both range
    // checks.
    EXPECT_GT(largest - smallest, 0.2f);
    TileProps none;
    none.set_vacant({"tiles/prefab_props/vacant_pasture"}, 0);
    EXPECT_FALSE(none.has_saplings());
}

TEST(
    TileProps,
    the_geyser_and_lightning_play_only_on_their_landmarks_once_explored_and_again_every_ten_to_twenty_seconds) {
    // Every composition a tile can draw.
    std::vector<std::string> compositions;
    // The names are collected from the three config tables: terrain variations, region landmarks
    // and curiosities. A composition added to one of them is covered without a change here.
    for (const Config::TerrainRecord& t : Config::terrain)
        for (std::string_view v : t.variations) compositions.emplace_back(v);
    for (const Config::RegionRecord& r : Config::regions) compositions.emplace_back(r.landmark.composition);
    for (std::size_t i = 0; i < Config::curiosities.size(); ++i)
        compositions.push_back(Config::curiosities[i].composition);
    int geysers = 0, storms = 0;
    for (const std::string& c : compositions) {
        for (bool explored : {false, true}) {
            TileProps p;
            // The terrain is the same bog for each composition, so only the composition and the
            // explored flag can make the difference.
            p.set_ground(c, TERRAIN_BOG, explored, 0);
            EXPECT_EQ(p.has_geyser(), explored && c == "tiles/compositions/landmark_2") << c;
            EXPECT_EQ(p.has_lightning(), explored && c == "tiles/compositions/landmark_6") << c;
            // A bool adds 0 or 1. The totals of exactly one each also prove that both landmark
            // names occur in the tables, and only once.
            geysers += p.has_geyser();
            storms += p.has_lightning();
        }
    }
    EXPECT_EQ(geysers, 1);
    EXPECT_EQ(storms, 1);

    // The geyser waits from the end of its play; the lightning from one flash to the next.
    struct Case {
        const char* composition;
        // A pointer to a member function lets one loop test both effects; it is called as
        // (p.*c.playing)(t).
        bool (TileProps::*playing)(double) const;
        bool from_start;
    };
    const Case cases[] = {{TileProps::GEYSER_COMPOSITION, &TileProps::geyser_playing, false},
                          {TileProps::LIGHTNING_COMPOSITION, &TileProps::flashing, true}};
    for (const Case& c : cases) {
        TileProps p;
        p.set_ground(c.composition, TERRAIN_SEA, true, 50);
        EXPECT_TRUE((p.*c.playing)(50)) << c.composition << " at once";
        // Step through a few minutes: each start lies 10 to 20 seconds after the last one.
        double last_start = 50, last_end = -1, t = 50;
        bool was = true;
        int starts = 0;
        for (; t < 50 + 240; t += 0.05) {
            // The prop is advanced to t before it is asked about t, so a play due at this moment
            // has been started.
            p.advance(t);
            const bool now = (p.*c.playing)(t);
            if (was && !now) last_end = t;
            if (!was && now) {
                // Example: lightning seen starting at 50 and again at 64 has a gap of 14. For the
                // geyser the count begins only when its play stops.
                const double gap = t - (c.from_start ? last_start : last_end);
                // Starts and ends are noticed up to one 0.05 step late, so a measured gap can be
                // off by about a step either way; 0.1 covers that.
                EXPECT_GE(gap, TileProps::REPEAT_MIN - 0.1) << c.composition;
                EXPECT_LE(gap, TileProps::REPEAT_MAX + 0.1) << c.composition;
                last_start = t;
                ++starts;
            }
            was = now;
        }
        // Even at the longest gap of 20 seconds lightning starts at 70, 90 and so on to 270, which
        // is eleven times in 240 seconds. The check keeps the gap limits from passing on too few
        // starts.
        EXPECT_GE(starts, 10) << c.composition;
    }
}

TEST(TileProps, the_hof_lights_the_fire_of_every_sacred_site_raised_and_keeps_it_when_one_is_razed) {
    GameRecord g;
    TileRecord grove;
    grove.building = "sacred_grove";
    // The grove stands in the game record before the hof is set up, so the hof has to find it by
    // looking through the world, not by hearing of it.
    g.world.set({1, 0, -1}, grove);
    TileProps hof;
    hof.set_building("gothi", &g, 0, true);
    EXPECT_TRUE(hof.sacred_fire_lit(0)) << "a site already standing";
    for (std::size_t i = 1; i < TileProps::SACRED_SITES.size(); ++i) EXPECT_FALSE(hof.sacred_fire_lit(i));
    // Later sites arrive as announcements by key. The lagoon is entry 4 of SACRED_SITES; the kiln
    // is no sacred site and must light nothing.
    hof.building_added("sacred_lagoon");
    hof.building_added("kiln");
    EXPECT_TRUE(hof.sacred_fire_lit(4));
    EXPECT_FALSE(hof.sacred_fire_lit(1));
    // Only the record loses its grove, and time then moves on, so a hof that looked at the world
    // again would put the fire out here.
    g.world.find({1, 0, -1})->building.reset();
    hof.advance(30);
    EXPECT_TRUE(hof.sacred_fire_lit(0)) << "razing the grove leaves its fire burning";
    TileProps house;
    house.set_building("house", &g, 0, true);
    house.building_added("sacred_bog");
    EXPECT_FALSE(house.sacred_fire_lit(1)) << "only the hof keeps the fires";
}

TEST(TileProps,
     pictures_raised_or_razed_in_play_raise_dust_that_settles_and_fire_burns_until_the_picture_goes) {
    TileProps p;
    // With the last argument true a picture is taken as already there and raises no dust; with
    // false it counts as raised or razed in play.
    p.set_building("", nullptr, 0, true);
    p.set_building("kiln", nullptr, 0, true);
    EXPECT_EQ(p.bursts(), 0u) << "the map as it was found raises no dust";
    // Clearing with true adds no burst, so the single one counted after the next line comes from
    // raising the kiln at 2.
    p.set_building("", nullptr, 1, true);
    p.set_building("kiln", nullptr, 2, false);
    EXPECT_EQ(p.bursts(), 1u);
    // Half a burst after the raising at 2 the dust must still be there, so it is seen to last and
    // not only to begin.
    p.advance(2 + TileProps::BURST_SECONDS / 2);
    EXPECT_EQ(p.bursts(), 1u);
    p.set_burning(true);
    // The status ends while the kiln still stands. Flames belong to the picture and go only when
    // the picture is cleared at 5.
    p.set_burning(false);
    EXPECT_TRUE(p.burning()) << "the flames outlast the status while the picture stands";
    p.advance(4);
    EXPECT_EQ(p.bursts(), 0u) << "the dust has settled";
    p.set_building("", nullptr, 5, false);
    EXPECT_FALSE(p.burning());
    EXPECT_EQ(p.bursts(), 1u) << "the razing raises its own";
    p.advance(5 + TileProps::BURST_SECONDS + 0.1);
    EXPECT_EQ(p.bursts(), 0u);
}

TEST(TileProps,
     boats_start_in_the_same_state_whenever_their_picture_is_made_and_their_sails_fill_and_slacken) {
    // The two props are made 495 seconds apart and each is read at its own beginning, so equal
    // values mean the motion counts from the making of the picture and not from the clock.
    TileProps early, late;
    early.set_building("fisherman", nullptr, 5, true);
    late.set_building("fisherman", nullptr, 500, true);
    ASSERT_TRUE(early.has_boats());
    for (int b = 0; b < 2; ++b) {
        EXPECT_FLOAT_EQ(early.boat_offset(b, 5).x, late.boat_offset(b, 500).x);
        EXPECT_FLOAT_EQ(early.sail(b, 5), late.sail(b, 500));
    }
    // The extremes start at the wrong ends, so the sail really has to fall below 0.2 and rise
    // above 0.8 within the 15 sampled seconds.
    float lo = 1, hi = 0;
    for (double t = 5; t < 20; t += 0.1) {
        lo = std::min(lo, early.sail(0, t));
        hi = std::max(hi, early.sail(0, t));
    }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(SnowCover, each_layer_whitens_from_its_own_start_to_its_own_target_and_melts_in_the_new_year) {
    struct Case {
        double p;
        int turn;
        float start, target, expected;
    };
    // While snow gathers, the expected cover is the target times the share of the way from start
    // to the year's end: at 0.81 with start 0.62 and target 0.6 that is 0.19 / 0.38 * 0.6 = 0.3.
    // The melt runs from the target at 0.0 to nothing at 0.1, so 0.05 leaves half. Turn 1 shares
    // that 0.05 but has no winter behind it, so it stays bare.
    const Case cases[] = {
        {0.05, 13, 0.5f, 1.0f, 0.5f},  // the second year's melt
        {0.05, 1, 0.5f, 1.0f, 0.0f},   // no snow before the first winter
        {0.0, 12, 0.62f, 0.6f, 0.6f},  // the new year starts under the full cover
        {0.1, 13, 0.5f, 1.0f, 0.0f},   // melted
        {0.5, 6, 0.5f, 1.0f, 0.0f},    // at the start itself
        {0.75, 9, 0.5f, 1.0f, 0.5f},   // halfway
        {0.75, 9, 0.5f, 0.6f, 0.3f},   // halfway to a thin cover
        {0.81, 9, 0.62f, 0.6f, 0.3f},  // a late start, halfway
        {0.45, 5, 0.62f, 0.6f, 0.0f},  // before a late start
        {1.0, 11, 0.4f, 1.0f, 1.0f},   // the year's end
    };
    for (const Case& c : cases)
        EXPECT_NEAR(snow_opacity({c.start, c.target}, c.p, c.turn), c.expected, 1e-4)
            << "p " << c.p << " turn " << c.turn << " start " << c.start << " target " << c.target;

    const SnowLayout read = parse_snow_layout("start 0.62\nopacity 0.6\n");
    EXPECT_FLOAT_EQ(read.start, 0.62f);
    EXPECT_FLOAT_EQ(read.opacity, 0.6f);
    // Missing, out of range, not a number and not numeric at all: each of these leaves both
    // figures at the defaults of SnowLayout.
    for (const char* bad : {"", "start 1\nopacity 2", "start -0.1", "opacity nan", "start x"}) {
        const SnowLayout d = parse_snow_layout(bad);
        EXPECT_FLOAT_EQ(d.start, SnowLayout{}.start) << bad;
        EXPECT_FLOAT_EQ(d.opacity, SnowLayout{}.opacity) << bad;
    }
}

TEST(SnowCover, every_layered_picture_carries_the_snow_figures_its_source_gives) {
    const std::filesystem::path src = std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "assets/svg";
    const std::filesystem::path built = std::filesystem::path(HEXSTEAD_BUILD_DIR) / "assets";
    std::ifstream manifest(src / "manifest.txt");
    std::string line;
    // The first expression captures the attributes of the snow group's tag; the other two look
    // only inside that capture, so the same attributes elsewhere in the picture do not count.
    const std::regex snow_group(R"re(<g id="snow"([^>]*)>)re");
    const std::regex start_attr(R"re(data-start="([0-9.]+)")re"),
        opacity_attr(R"re(data-opacity="([0-9.]+)")re");
    int checked = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name, source;
        // Blank lines, lines starting with # and names under assets/ are passed over; the rest
        // pair an output name with its source picture.
        if (!(in >> name >> source) || name[0] == '#' || name.rfind("assets/", 0) == 0) continue;
        std::ifstream svg(src / source);
        std::stringstream text;
        text << svg.rdbuf();
        const std::string body = text.str();
        std::smatch group, m;
        // Starts from the defaults, so a source with no snow group, or with one attribute missing,
        // expects the default for what it does not give.
        SnowLayout want;
        if (std::regex_search(body, group, snow_group)) {
            const std::string attrs = group[1];
            if (std::regex_search(attrs, m, start_attr)) want.start = std::stof(m[1]);
            if (std::regex_search(attrs, m, opacity_attr)) want.opacity = std::stof(m[1]);
        }
        // A missing snow.txt does not fail here by itself: it reads as no text, which parses to
        // the defaults, and so shows up only where the source gives other figures.
        std::ifstream layout(built / name / "snow.txt");
        std::stringstream got;
        got << layout.rdbuf();
        const SnowLayout have = parse_snow_layout(got.str());
        EXPECT_FLOAT_EQ(have.start, want.start) << name;
        EXPECT_FLOAT_EQ(have.opacity, want.opacity) << name;
        ++checked;
    }
    // A manifest that could not be opened would skip the loop and pass; the minimum count rules
    // that out.
    EXPECT_GT(checked, 30);
}

TEST(StarField, each_star_flickers_at_its_own_pace_within_a_fifth_and_three_times_normal) {
    StarField stars;
    ASSERT_EQ(stars.stars().size(), static_cast<std::size_t>(StarField::COUNT));
    float slowest = 10, fastest = 0;
    for (const StarField::Star& s : stars.stars()) {
        slowest = std::min(slowest, s.speed);
        fastest = std::max(fastest, s.speed);
    }
    EXPECT_GE(slowest, StarField::SPEED_MIN);
    EXPECT_LE(fastest, StarField::SPEED_MAX);
    // Equal speeds would satisfy both limits, so a wide spread is asked for as well.
    EXPECT_GT(fastest - slowest, 1.5f) << "the paces differ";
    // Brightness is a function of star and time alone, so a star holds its light while the time
    // passed to it stands still.
    EXPECT_EQ(stars.brightness(0, 12.5), stars.brightness(0, 12.5));
    EXPECT_NE(stars.brightness(0, 12.5), stars.brightness(0, 13.0));
}

TEST_F(AmbienceTest, yield_hearts_show_every_heart_past_twelve_and_swell_once_when_the_count_changes) {
    start();
    const Cube v{1, 0, -1};
    TileRecord& t = build(v, "kiln");
    TileView* view = world->tile(v);
    struct Case {
        double gain;
        int hearts;
    };
    // Each gain differs from the one before, so each round is a change and must swell, the drop to
    // 0 included. A fraction gives no heart: 27.6 shows 27.
    for (const Case& c : {Case{15, 15}, Case{27.6, 27}, Case{3, 3}, Case{1, 1}, Case{0, 0}}) {
        t.currency_gain = c.gain;
        frame();
        EXPECT_EQ(view->yield_hearts(), c.hearts);
        // The swell: up to twice the size and back within its time, once.
        float largest = 1;
        // The scale is sampled frame by frame for slightly longer than the swell, so its peak is
        // caught and the value after the loop is the settled one.
        for (double s = 0; s < TileView::HEARTS_POP_SECONDS + 0.1; s += 1.0 / 60) {
            largest = std::max(largest, view->hearts_scale());
            frame();
        }
        EXPECT_GT(largest, 1.8f) << c.gain;
        EXPECT_LE(largest, 2.0f);
        EXPECT_EQ(view->hearts_scale(), 1.0f);
        run(0.5);
        EXPECT_EQ(view->hearts_scale(), 1.0f) << "it swells once";
    }
    // Each heart is drawn: fifteen hearts are fifteen more heart marks than none.
    auto heart_marks = [&] {
        // Hearts are recognised by their 14 by 14 rectangles. Anything else of that size is
        // counted too, but equally in both counts, so it drops out of the difference.
        engine::DrawList l;
        view->draw_labels(l);
        return std::count_if(l.commands().begin(), l.commands().end(), [](const engine::DrawCommand& c) {
            return c.kind == engine::DrawKind::RECT && c.dst.w == 14 && c.dst.h == 14;
        });
    };
    // The loop above ended on a gain of 0, so this is the count without hearts.
    const auto none = heart_marks();
    t.currency_gain = 15;
    frame();
    EXPECT_EQ(heart_marks() - none, 15);
}

TEST_F(AmbienceTest, the_harvest_bursts_from_each_producing_tile_as_that_many_hearts_that_rise_and_fade) {
    start();
    const Cube a{1, 0, -1}, b{-1, 0, 1};
    game().world.find(a)->currency_gain = 5;
    game().world.find(b)->currency_gain = 0;
    // The gains are written first: the burst takes its number of hearts from them when the harvest
    // is announced.
    logic().currency_harvested.emit();
    frame();
    EXPECT_EQ(world->tile(a)->props().harvest_hearts(), 5);
    EXPECT_EQ(world->tile(b)->props().harvest_hearts(), 0)
        << "a tile that yields nothing bursts with nothing";
    const TileProps& p = world->tile(a)->props();
    const double t0 = logic().clock().paused_time();
    for (int i = 0; i < 5; ++i) {
        float alpha = 0;
        // Hearts count from 0, so five of them are 0 to 4. The alpha comes back through the
        // pointer, the position as the result.
        const engine::Vec2 start = p.harvest_heart(i, t0, &alpha);
        const engine::Vec2 later = p.harvest_heart(i, t0 + 0.3, &alpha);
        // The y axis points down, so rising means a smaller y.
        EXPECT_LT(later.y, start.y) << "heart " << i << " rises";
        EXPECT_GT(alpha, 0);
    }
    // Begins at 1, so reading 0 afterwards proves the call wrote it for a heart that does not
    // exist.
    float none = 1;
    p.harvest_heart(5, t0 + 0.3, &none);
    EXPECT_EQ(none, 0) << "no sixth heart";
    // The tenth of a second on top carries the clock past the end of the burst, when its hearts
    // must be gone.
    run(TileProps::HARVEST_SECONDS + 0.1);
    EXPECT_EQ(world->tile(a)->props().harvest_hearts(), 0);
}

}  // namespace
}  // namespace hx::game::test
