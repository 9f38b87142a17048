#pragma once
// A settlement record with a hand-made map, for the rule tests: tiles are placed where a test needs
// them, buildings are finished through building_add as the tile actions would, and every signal is
// written to `log` as [name, args...].
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/clock.h"
#include "core/data.h"
#include "core/io/storage.h"
#include "core/logic/logic.h"
#include "core/platform.h"
#include "core/settings.h"

namespace hx::testing_rules {

using Json = Logic::Json;

struct RulesFixture : ::testing::Test {
    MemoryStorage storage;
    NullPlatform platform;
    NullSettingsApplier applier;
    FixedClock clock;
    Settings settings{storage, platform, applier, [] { return std::string("en"); }};
    Data data{storage, platform, clock};
    Logic logic{data, settings, clock};
    RecordingSfx sfx;
    std::vector<Json> log;
    Connection tap;

    void SetUp() override {
        clock.unix = 1767096000.0;
        clock.local_seconds = 3600;
        logic.sfx = &sfx;
        tap = logic.signal_emitted.connect([this](std::string_view name, const Json& args) {
            Json entry = Json::array({std::string(name)});
            for (const auto& a : args) entry.push_back(a);
            log.push_back(entry);
        });
        data.create_saga(GAME_TYPE_SINGLE);
        data.rng.seed(7);
        home();
    }

    GameRecord& game() { return *data.game(); }

    // The homestead on the origin, as world generation places it (no building_add).
    void home() {
        TileRecord& t = data.add_tile(Cube{});
        t.terrain = TERRAIN_HOMESTEAD;
        t.state = STATE_BUILDING;
        t.building = "homestead";
    }

    TileRecord& land(const Cube& c, int terrain, int quality = QUALITY_NORMAL, int state = STATE_BUILDABLE) {
        TileRecord& t = data.add_tile(c);
        t.terrain = terrain;
        t.quality = quality;
        t.state = state;
        return t;
    }

    // A finished construction: the tile holds the building, then building_add runs.
    void place(const std::string& key, const Cube& c) {
        TileRecord* t = game().world.find(c);
        ASSERT_NE(t, nullptr) << "no tile at " << cube_key(c);
        t->building = key;
        t->state = STATE_BUILDING;
        logic.production().building_add(key, c);
    }
    // A finished razing or fire.
    void take(const Cube& c) {
        TileRecord* t = game().world.find(c);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->building.has_value());
        std::string key = *t->building;
        t->building.reset();
        t->state = STATE_BUILDABLE;
        logic.production().building_remove(key, c);
    }

    double global(const std::string& key, std::optional<Cube> c = std::nullopt) {
        return data.get_global_key(key, c).value_or(-9999);
    }
    void set_global(const std::string& key, double v) { game().globals[key] = v; }
    double yield_at(const Cube& c) {
        logic.production().calculate_currency_gain();
        return game().world.find(c)->currency_gain;
    }

    std::vector<Json> named(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& e : log)
            if (e[0] == name) out.push_back(e);
        return out;
    }
    int count(const std::string& name) const { return static_cast<int>(named(name).size()); }
};

inline Json cube_json(const Cube& c) {
    return Json::array({c.x, c.y, c.z});
}

}  // namespace hx::testing_rules
