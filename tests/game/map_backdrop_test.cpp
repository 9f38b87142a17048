// Around the known land lies the sea, shallow by the shore and fading into mist further out: the
// rings follow the land as it grows, and a small map seen from afar or up close in a real frame
// leaves no dark void around it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/config/enums.h"
#include "core/hex.h"
#include "core/rng.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/world/backdrop.h"
#include "game/world/game_screen_view.h"
#include "game/world/map_camera.h"
#include "game/world/world_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

// Nearest distance from `v` to any tile of the map.
int distance_to_land(const WorldMap& world, const Cube& v) {
    int best = 1 << 20;
    for (const auto& [c, t] : world) best = std::min(best, Hex::distance(c - v));
    return best;
}

struct Frame {
    double dark_share = 0;   // pixels darker than a dim void
    double black_share = 0;  // pure black pixels
    bool corners_are_water = true;
};

Frame measure(const std::string& path) {
    Frame out;
    SDL_Surface* s = test::load_rgba(path);
    if (s == nullptr) {
        out.dark_share = out.black_share = 1;
        return out;
    }
    long dark = 0, black = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;
            const double lum = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255;
            if (lum < 0.15) ++dark;
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
        }
    }
    // Far from the land the view shows water: bluer than it is red.
    for (auto [x, y] : {std::pair{4, 4}, {s->w - 5, 4}, {4, s->h - 5}, {s->w - 5, s->h - 5}}) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        if (!(p[2] > p[0] + 20)) out.corners_are_water = false;
    }
    const double n = static_cast<double>(s->w) * s->h;
    out.dark_share = dark / n;
    out.black_share = black / n;
    SDL_FreeSurface(s);
    return out;
}

class MapBackdropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::start_for_shot(game, dir.file("data")));
        screen = test::start_settlement_for_shot(game);
        ASSERT_NE(screen, nullptr);
        screen->world()->appear_now();
        screen->bars_layer()->hide();
        test::run_frames(game, 2);
    }
    Frame shot(float zoom, const std::string& name) {
        screen->world()->camera().set_zoom(zoom);
        screen->world()->camera().camera().set_position({128, 104});
        const std::string out = dir.file(name);
        game.app().screenshot_after(2, out, false);
        // The flag stays up from an earlier picture: wait for the file itself.
        for (int i = 0; i < 6 && !std::filesystem::exists(out); ++i) game.frame(1.0 / 60);
        EXPECT_TRUE(std::filesystem::exists(out)) << name;
        return measure(out);
    }

    hx::test::TempDir dir;
    GameApp game;
    GameScreenView* screen = nullptr;
};

TEST_F(MapBackdropTest, rings_hold_every_cell_near_the_land_at_its_distance_and_grow_with_it) {
    const WorldView& world = *screen->world();
    auto check = [&](const char* when) {
        // Drawing works the rings out anew for the map as it is.
        test::run_frames(game, 1);
        const WorldMap& map = game.session().data.game()->world;
        std::map<std::pair<int, int>, int> seen;
        for (const auto& [v, ring] : world.backdrop().cells()) {
            EXPECT_EQ(map.find(v), nullptr) << when << ": a ring lies over a tile at " << v.x << "," << v.y;
            EXPECT_EQ(ring, distance_to_land(map, v)) << when << " at " << v.x << "," << v.y;
            EXPECT_TRUE(seen.emplace(std::pair{v.x, v.y}, ring).second) << when << ": a cell twice";
        }
        // Every cell within reach of the land is there.
        for (const auto& [c, t] : map)
            for (const Cube& d : Hex::get_spiral(Backdrop::RINGS)) {
                const Cube v = c + d;
                if (map.find(v) == nullptr) {
                    EXPECT_TRUE(seen.count({v.x, v.y})) << when << ": no water at " << v.x << "," << v.y;
                }
            }
    };
    check("at the start");
    World* w = game.session().game_screen.world();
    for (const Cube& c : Hex::get_ring(5)) w->_tile_create_data(c, TERRAIN_GRASSLAND);
    check("after the map grew");
}

TEST_F(MapBackdropTest, a_small_map_lies_in_water_not_a_void_from_afar_and_up_close) {
    for (auto [zoom, name] : {std::pair{2.0f, "far.png"}, {1.0f, "middle.png"}, {0.5f, "close.png"}}) {
        const Frame f = shot(zoom, name);
        EXPECT_EQ(f.black_share, 0.0) << name;
        EXPECT_LT(f.dark_share, 0.02) << name << ": the land floats in a dark void";
        EXPECT_TRUE(f.corners_are_water) << name;
    }
}

TEST(BackdropWater, water_deepens_into_mist_away_from_the_shore_and_pales_in_winter) {
    const engine::Color sea = engine::Color::hex("#5aafa2");
    auto lightness = [](engine::Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    auto colourfulness = [](engine::Color c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    // From the shore (ring 1) outwards the water loses the sea's colour, ending in the far mist.
    for (int ring = 1; ring < Backdrop::RINGS; ++ring)
        EXPECT_GT(colourfulness(Backdrop::water(ring, sea, 0)),
                  colourfulness(Backdrop::water(ring + 1, sea, 0)))
            << ring;
    EXPECT_EQ(Backdrop::water(Backdrop::RINGS + 3, sea, 0), Backdrop::water(0, sea, 0));
    for (int ring = 0; ring <= Backdrop::RINGS; ++ring) {
        EXPECT_EQ(Backdrop::water(ring, sea, 0).a, 1.0f) << "the water must be opaque";
        EXPECT_GT(lightness(Backdrop::water(ring, sea, 1)), lightness(Backdrop::water(ring, sea, 0))) << ring;
        EXPECT_GT(lightness(Backdrop::water(ring, sea, 0)), 0.15) << "ring " << ring << " is a void";
    }
}

}  // namespace
}  // namespace hx::game
