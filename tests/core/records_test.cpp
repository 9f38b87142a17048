/*
 * Sends a filled SagaRecord through the save notation and back, expecting the same record and the
 * same text, and checks that malformed input yields no record at all instead of a partly filled
 * one.
 */
#include <gtest/gtest.h>

#include "core/model/notation.h"

using namespace hx;

TEST(Records, game_record_survives_the_save_notation) {
    GameRecord g;
    g.world.set({0, 0, 0}, TileRecord{.terrain = TERRAIN_HOMESTEAD, .building = "homestead", .state = STATE_BUILDING});
    g.world.set({1, -1, 0}, TileRecord{.status = {StatusEntry{.type = STATUS_BUILDING, .time_total = 12.5, .time_left = 0.1, .cost = 3, .building = "kiln"}}});
    g.locals[{1, -1, 0}].push_back(LocalEntry{.source = Cube{0, 0, 0}, .values = {{"peat_farm", 1}}});
    g.currency_gain = 0.1 + 0.2;  // not exactly representable: must come back bit for bit
    g.artifacts.set("T_CLAN_DEVOUT", Artifact{.type = FX_TYPE_SETTLEMENT, .name = "T_CLAN_DEVOUT", .icon = "x.png",
                                               .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"vegvisir", 1}})}})});
    g.rng.seed = -12;
    // The lowest 64-bit value has no positive counterpart, so a reader that parsed the digits
    // first and negated afterwards would overflow here.
    g.rng.state = INT64_MIN;
    SagaRecord s;
    s.type = GAME_TYPE_SAGA;
    s.game = g;
    std::string text = notation::to_text(s);
    auto back = notation::from_text<SagaRecord>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
    EXPECT_EQ(notation::to_text(*back), text);
}

TEST(Records, wrong_types_fail_the_whole_read) {
    // The key 1,1,1 sums to 3, while the cubes stored in the test above sum to 0.
    for (const char* text : {R"({"version": 3})", R"({"games": {}})", R"({"game": {"world": {"1,1,1": {}}}})",
                             R"({"game": {"sea_direction": [1, 0]}})", R"({"hagalaz": 1.5})", "[]", "{"}) {
        EXPECT_FALSE(notation::from_text<SagaRecord>(text).has_value()) << text;
    }
}
