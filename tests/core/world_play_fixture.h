#pragma once
// A settlement in play through the real session: the game screen has laid out the world, the map is
// ready and the hard pause is off. Heart and its cap are set high so tests choose what they spend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/clock.h"
#include "core/config/constants.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/io/storage.h"
#include "core/session.h"

namespace hx::world_play {

using Json = Logic::Json;

struct WorldPlay : ::testing::Test {
    FixedClock clock;
    std::unique_ptr<Session> session;
    RecordingSfx sfx;
    std::vector<Json> log;
    Connection tap;

    void SetUp() override { start(1); }

    void start(std::uint64_t seed, int region = 0, int type = GAME_TYPE_SINGLE,
               int tutorial = TUTORIAL_STEP_COUNT) {
        tap = Connection();
        log.clear();
        sfx.played.clear();
        session = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
        Session& s = *session;
        s.logic.sfx = &sfx;
        s.data.profile.tutorial = tutorial;
        s.data.create_saga(type);
        game().region = region;
        game().clan = 0;
        game().started = true;
        game().globals["currency_cap"] = 1000;
        s.data.rng.seed(seed);
        s.logic.change_screen("game");
        s.logic._handle_game_start();
        s.logic.frame(0);
        s.logic.clock().set_paused_hard(false);
        game().currency = 500;
        tap = s.logic.signal_emitted.connect([this](std::string_view name, const Json& args) {
            Json entry = Json::array({std::string(name)});
            for (const auto& a : args) entry.push_back(a);
            log.push_back(entry);
        });
    }

    Session& s() { return *session; }
    Logic& logic() { return session->logic; }
    Data& data() { return session->data; }
    GameRecord& game() { return *session->data.game(); }
    TileActions& actions() { return *session->game_screen.tile_actions(); }
    World& world() { return *session->game_screen.world(); }
    TileRecord& tile(const Cube& c) {
        TileRecord* t = game().world.find(c);
        EXPECT_NE(t, nullptr) << cube_key(c);
        static TileRecord none;
        return t != nullptr ? *t : none;
    }
    // One moon and a little: enough for an action of one moon to end despite rounding of the steps.
    static double moon_seconds() { return Config::time_per_turn + 0.05; }
    double global(const std::string& key) { return data().get_global_key(key).value_or(0); }

    // A tile that is explored and free, of the given terrain, at c (created when missing).
    TileRecord& free_land(const Cube& c, int terrain = TERRAIN_GRASSLAND) {
        TileRecord& t = data().add_tile(c);
        t.terrain = terrain;
        t.state = STATE_BUILDABLE;
        actions().set_up_tiles();
        return *game().world.find(c);
    }
    // An unexplored ordinary tile next to explored land, made where the test wants it.
    TileRecord& unexplored(const Cube& c, int terrain = TERRAIN_GRASSLAND, int unique = UNIQUE_NONE) {
        TileRecord& t = data().add_tile(c);
        t.terrain = terrain;
        t.unique = unique;
        actions().set_up_tiles();
        return *game().world.find(c);
    }
    // The first homestead neighbour that is still unexplored.
    Cube unexplored_neighbour(int skip = 0) {
        for (const Cube& n : Hex::neighbors(Cube{}))
            if (tile(n).state == STATE_UNEXPLORED && skip-- == 0) return n;
        ADD_FAILURE() << "no unexplored neighbour";
        return Cube{};
    }
    // Game seconds on the tile actions alone (the moon clock does not run).
    void advance(double seconds, double step = 0.1) {
        while (seconds > 1e-9) {
            double dt = std::min(step, seconds);
            actions().advance(dt);
            seconds -= dt;
        }
    }
    // Activates twice: the first selects, the second acts.
    TileActions::ActivationResult press(const Cube& c) {
        if (logic().selected_tile() != c) actions().activate(c);
        return actions().activate(c);
    }
    int count_signal(const std::string& name) {
        int n = 0;
        for (const auto& e : log) n += e[0] == name ? 1 : 0;
        return n;
    }
};

}  // namespace hx::world_play
