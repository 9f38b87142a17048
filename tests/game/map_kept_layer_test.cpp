// The map in the window draws what stands still once and keeps it: while the game runs, frame after
// frame reuses the kept picture with the map's life drawn over it, and the picture is the very one
// drawing every command each frame gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/hex.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "engine/renderer.h"
#include "engine/retained_layer.h"
#include "game/game_app.h"
#include "game/router.h"
#include "game/world/game_screen_view.h"
#include "game/world/map_camera.h"
#include "game/world/world_view.h"
#include "shot_support.h"

namespace hx::game {
namespace {

std::vector<Uint32> window_pixels(GameApp& game) {
    SDL_Surface* s = game.app().renderer().read_pixels();
    std::vector<Uint32> out;
    if (s == nullptr) return out;
    out.resize(static_cast<std::size_t>(s->w * s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + y * s->w, static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return out;
}

TEST(MapKeptLayer, the_running_map_reuses_its_kept_picture_and_draws_what_drawing_it_whole_draws) {
    hx::test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(test::start_for_shot(game, dir.file("data")));
    ASSERT_TRUE(game.app().renderer().keeps_layers()) << "the dummy window draws with the software renderer";
    GameScreenView* screen = test::start_settlement_for_shot(game);
    ASSERT_NE(screen, nullptr);
    Session& s = game.session();
    GameRecord& record = *s.data.game();
    // Houses with torches and smoke, sheep, boats, saplings and the banner: the map's life.
    const char* buildings[] = {"house", "pasture", "fisherman", "house", "kiln", "woodcutter"};
    int n = 0;
    for (const Cube& c : Hex::get_ring(1)) {
        TileRecord& t = *record.world.find(c);
        t.state = STATE_BUILDING;
        t.building = buildings[n++];
        if (*t.building == std::string("fisherman")) t.terrain = TERRAIN_SEA;
    }
    s.game_screen.tile_actions()->set_up_tiles();
    s.logic.production()._recount_vacant_bonus();
    s.logic.clock().set_paused_hard(false);
    WorldView& world = *screen->world();
    world.appear_now();
    // A zoom whose pictures are made first (half size on this window): between the steps the kept
    // picture waits for the pictures made for the zoom, a few a frame.
    world.camera().set_zoom(4.0f / 3.0f);
    for (int i = 0; i < 600 && world.kept_layer().counts().kept_made == 0; ++i) test::run_frames(game, 1);
    test::run_frames(game, 30);

    const engine::RetainedLayer::Counts before = world.kept_layer().counts();
    test::run_frames(game, 30);
    const engine::RetainedLayer::Counts after = world.kept_layer().counts();
    EXPECT_GE(after.kept_reused - before.kept_reused, 25u) << "the map's life moved, its still part held";

    // Paused, nothing moves: the same moment drawn through the kept picture and drawn whole.
    s.logic.clock().set_paused_hard(true);
    test::run_frames(game, 3);
    const std::vector<Uint32> kept = window_pixels(game);
    EXPECT_GT(world.kept_layer().counts().kept_reused, after.kept_reused);
    game.app().renderer().set_keep_layers(false);
    test::run_frames(game, 1);
    const std::vector<Uint32> whole = window_pixels(game);
    ASSERT_EQ(kept.size(), whole.size());
    ASSERT_FALSE(kept.empty());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) differing += kept[i] != whole[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_FALSE(world.kept_layer().holds_picture()) << "drawn whole, the kept picture is let go";
}

}  // namespace
}  // namespace hx::game
