/*
 * Exercises how effect records are applied and withdrawn through logic.effects(): heart changes,
 * rule values, artifacts, local entries on tiles, conditional bonuses and fires. A test builds a
 * small state with the fixture's helpers, applies a record, then reads the result from the game
 * state, the signal log, the played sounds or production's dirty flag. Log and dirty flag carry
 * over between steps, so tests clear the log or refresh production just before the call they
 * measure. Loops that reuse one fixture reset the values they touch or start a new saga for each
 * case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/config/buildings.h"
#include "core/hex.h"
#include "rules_fixture.h"

namespace hx::testing_rules {
namespace {

using Effects = RulesFixture;

// A spot away from the homestead, with its neighbours in direction order.
constexpr Cube P{3, -3, 0};
// Direction order matters to callers: where a path step has several matches and must pick one, the
// lower d wins.
Cube at(int d) {
    return Hex::neighbor(P, d);
}
// Calls can be chained: at(at(3), 3) is two steps from P, so it is reached through at(3) and is
// not a neighbour of P itself.
Cube at(const Cube& from, int d) {
    return Hex::neighbor(from, d);
}

// The key must name a configured building, because the lookup result is dereferenced directly.
const EffectRecord& effects_of(const char* key) {
    return Config::building_of(key)->effects;
}

// The name doubles as the key under which the game and the run store the artifact, so two
// artifacts built with the same name count as the same one.
Artifact artifact(const std::string& name, int type, EffectRecord fx) {
    return Artifact{
        .type = type, .name = name, .icon = "assets/icons_artifact/x.png", .effects = std::move(fx)};
}

// --- Heart changes ---

TEST_F(Effects, currency_change_effects_count_gains_and_losses_and_pass_through_the_cap) {
    // Traced: 10 - 3 = 7, then 7 + 20 = 27, which the cap of 15 cuts by 12. The gain statistic
    // still counts the full 20, since it records what was granted and not what fitted.
    game().currency = 10;
    logic.effects().add_fx(fx::record({{FX_CURRENCY_CHANGE, fx::currency(-3)}}));
    EXPECT_EQ(game().currency, 7);
    EXPECT_EQ(game().stats.heart_lost, 3);
    logic.effects().add_fx(fx::record({{FX_CURRENCY_CHANGE, fx::currency(20)}}));
    EXPECT_EQ(game().stats.heart_gained, 20);
    EXPECT_EQ(game().currency, 15) << "the cap of 15 holds";
    ASSERT_EQ(count("currency_excess_lost"), 1);
    // Index 1 of a logged signal holds its first argument, here the hearts that did not fit.
    EXPECT_EQ(named("currency_excess_lost")[0][1], 12);
}

TEST_F(Effects, kinds_apply_in_the_record_order) {
    // The cap rises before the heart arrives in one order, after it in the other.
    struct Case {
        EffectRecord fx;
        int heart;
    };
    // Both cases start at 14 hearts with a cap of 15. Cap first: the cap becomes 25 and 14 + 8 =
    // 22 fits. Hearts first: 22 is trimmed to 15, and the later rise of the cap does not bring the
    // lost hearts back.
    std::vector<Case> cases{
        {fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", 10}})},
                     {FX_CURRENCY_CHANGE, fx::currency(8)}}),
         22},
        {fx::record({{FX_CURRENCY_CHANGE, fx::currency(8)},
                     {FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", 10}})}}),
         15},
    };
    for (const auto& c : cases) {
        // The record raises the cap for good, so it has to go back to 15 before the next case.
        set_global("currency_cap", 15);
        game().currency = 14;
        logic.effects().add_fx(c.fx);
        EXPECT_EQ(game().currency, c.heart);
    }
}

// --- Rule values and their reactions ---

TEST_F(Effects, global_updates_add_and_withdraw_with_their_reaction_each_time) {
    // One rule value with the reaction expected from changing it: the single signal sent, and
    // whether production has to be recalculated. The two are independent, as the terrain bonuses
    // need both and quality_roll_chance neither.
    struct Case {
        std::string key;
        std::string signal;  // "" for none
        bool dirty;
    };
    const std::vector<Case> cases{
        {"currency_cap", "currency_cap_changed", false},
        {"vegvisir", "vegvisirs_changed", false},
        {"exploration_cost", "exploration_cost_changed", false},
        {"exploration_time", "exploration_cost_changed", false},
        {"builders", "workers_updated", false},
        {"explorers", "workers_updated", false},
        {"harvest_modifier", "", true},
        {"homestead", "", true},
        {"gothi", "", true},
        {"hunter_multiplier", "", true},
        {"fisherman_bonus_quality", "", true},
        {"hunter_bonus_terrain", "vacant_tiles_changed", true},
        {"peat_farm_bonus_terrain", "vacant_tiles_changed", true},
        {"quality_roll_chance", "", false},
        {"hunter_bonus_building", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starting values differ from key to key, so the check is relative: before + 2 after
        // adding, and exactly before after withdrawing.
        double before = global(c.key);
        EffectRecord fx = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{c.key, 2}})}});
        // Pass 0 adds the record and pass 1 withdraws the same one. Both must react alike, because
        // a withdrawn bonus changes the rules as much as a new one.
        for (int pass = 0; pass < 2; ++pass) {
            // Clears the dirty flag, so that a dirty state seen below can only come from this
            // pass.
            logic.production().refresh();
            log.clear();
            if (pass == 0)
                logic.effects().add_fx(fx);
            else
                logic.effects().remove_fx(fx);
            EXPECT_EQ(global(c.key), pass == 0 ? before + 2 : before);
            EXPECT_EQ(logic.production().is_dirty(), c.dirty);
            if (!c.signal.empty()) {
                EXPECT_EQ(count(c.signal), 1);
            }
            // Whatever is left after taking off the expected signal must be zero, which catches a
            // key that sets off a reaction belonging to another key.
            size_t others = log.size() - (c.signal.empty() ? 0 : 1);
            EXPECT_EQ(others, 0u) << log.size() << " signals";
        }
    }
}

TEST_F(Effects, winter_modifier_moves_the_toll_range_from_its_stored_base) {
    // The toll range is computed from the base values: 6 - 2 = 4 and 8 - 2 = 6. The base itself
    // must stay put, or later modifiers would build on an already shifted range.
    game().winter.base_min = 6;
    game().winter.base_max = 8;
    game().winter.min = 6;
    game().winter.max = 8;
    logic.effects().add_fx(fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"winter_modifier", -2}})}}));
    EXPECT_EQ(game().winter.min, 4);
    EXPECT_EQ(game().winter.max, 6);
    EXPECT_EQ(game().winter.base_max, 8);
}

TEST_F(Effects, a_key_outside_the_globals_table_changes_nothing) {
    // A full copy of the table, so the comparison also notices an unknown key that spills into
    // some other rule value.
    GlobalChanges before = game().globals;
    logic.effects().add_fx(fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"no_such_rule", 3}})}}));
    logic.effects().remove_fx(fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"no_such_rule", 3}})}}));
    EXPECT_EQ(game().globals, before);
    EXPECT_TRUE(log.empty());
}

// --- Artifacts ---

TEST_F(Effects, an_artifact_held_already_is_not_added_again_and_its_effects_apply_once) {
    Artifact clan = artifact("T_CLAN_X", FX_TYPE_SETTLEMENT,
                             fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"builders", 1}})}}));
    logic.effects().add_artifact(clan);
    // The second add goes through an effect record instead of the direct call, so both routes must
    // notice that the name is already held. Builders start at 2 and end at 3; applying the effects
    // twice would give 4.
    logic.effects().add_fx(fx::record({{FX_ADD_ARTIFACT, fx::artifact(clan)}}));
    EXPECT_EQ(global("builders"), 3);
    EXPECT_EQ(count("artifact_gained"), 1);
    EXPECT_EQ(sfx.played, std::vector<std::string>{"artifact_gained"});
    EXPECT_EQ(game().artifacts.size(), 1u);
}

TEST_F(Effects, removing_an_artifact_withdraws_its_effects_once) {
    Artifact a = artifact("T_A", FX_TYPE_SETTLEMENT,
                          fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"explorers", 2}})}}));
    logic.effects().add_artifact(a);
    log.clear();
    logic.effects().remove_artifact("T_A");
    // The second removal finds nothing held. Explorers go 2, 4, 2; withdrawing twice would leave
    // 0, and a second artifact_lost would be logged.
    logic.effects().remove_artifact("T_A");
    EXPECT_EQ(global("explorers"), 2);
    EXPECT_FALSE(game().artifacts.contains("T_A"));
    EXPECT_EQ(count("artifact_lost"), 1);
    EXPECT_EQ(named("artifact_lost")[0][1], "T_A");
    EXPECT_EQ(sfx.played.back(), "artifact_lost");
}

TEST_F(Effects, an_artifact_whose_effects_add_another_artifact_keeps_both) {
    Artifact inner = artifact("T_INNER", FX_TYPE_SETTLEMENT,
                              fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"vegvisir", 1}})}}));
    // Adding the inner artifact happens while the outer one is still being added, so the artifact
    // collection grows in the middle of the outer call. The builders change comes after it in the
    // record and shows that the rest of the outer effects still run.
    Artifact outer = artifact("T_OUTER", FX_TYPE_SETTLEMENT,
                              fx::record({{FX_ADD_ARTIFACT, fx::artifact(inner)},
                                          {FX_UPDATE_GLOBAL, fx::globals({{"builders", 1}})}}));
    logic.effects().add_artifact(outer);
    EXPECT_TRUE(game().artifacts.contains("T_OUTER"));
    EXPECT_TRUE(game().artifacts.contains("T_INNER"));
    EXPECT_EQ(global("vegvisir"), 2);
    EXPECT_EQ(global("builders"), 3);
}

TEST_F(Effects, a_saga_artifact_is_kept_by_the_run_only_in_saga_and_gauntlet) {
    struct Case {
        int type;
        bool kept;
    };
    for (const Case c : {Case{GAME_TYPE_SAGA, true}, Case{GAME_TYPE_GAUNTLET, true},
                         Case{GAME_TYPE_SINGLE, false}, Case{GAME_TYPE_DAILY, false}}) {
        SCOPED_TRACE(c.type);
        // A new saga per game type also drops the artifact of the previous case; otherwise it
        // would count as already held and not be added again.
        data.create_saga(c.type);
        Artifact landmark = artifact("T_LANDMARK_X", FX_TYPE_SAGA,
                                     fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"vegvisir", 1}})}}));
        logic.effects().add_fx(fx::record({{FX_ADD_ARTIFACT, fx::artifact(landmark)}}));
        EXPECT_TRUE(game().artifacts.contains("T_LANDMARK_X"));
        // The game holds the artifact in every mode, but only saga and gauntlet also copy it to
        // the run.
        EXPECT_EQ(data.saga->artifacts.contains("T_LANDMARK_X"), c.kept);
        if (c.kept) {
            EXPECT_EQ(*data.saga->artifacts.find("T_LANDMARK_X"), landmark);
        }
    }
    // A settlement artifact never goes into the run.
    data.create_saga(GAME_TYPE_SAGA);
    logic.effects().add_fx(
        fx::record({{FX_ADD_ARTIFACT, fx::artifact(artifact("T_CURIO", FX_TYPE_SETTLEMENT, {}))}}));
    EXPECT_FALSE(data.saga->artifacts.contains("T_CURIO"));
}

// --- Local effects ---

TEST_F(Effects, a_kiln_next_to_two_peat_farms_gives_each_one_entry_and_takes_both_away) {
    // Woodland under the kiln: razing it must not hand the farms a vacant bog tile.
    land(P, TERRAIN_WOODLAND);
    land(at(0), TERRAIN_BOG);
    land(at(3), TERRAIN_BOG);
    place("peat_farm", at(0));
    place("peat_farm", at(3));
    place("kiln", P);
    for (const Cube& farm : {at(0), at(3)}) {
        const auto* entries = game().locals.find(farm);
        ASSERT_NE(entries, nullptr);
        ASSERT_EQ(entries->size(), 1u);
        EXPECT_EQ((*entries)[0].source, P);
        // The single entry from the kiln brings the multiplier to 2, and the farm's gain below
        // follows it: 2 with the kiln standing, 1 once it is gone.
        EXPECT_EQ(global("peat_farm_multiplier", farm), 2);
    }
    logic.production().calculate_currency_gain();
    EXPECT_EQ(game().world.find(at(0))->currency_gain, 2);

    logic.clock().handle_game_ready();
    // Leaves production clean before the kiln goes, so the dirty flag checked after take(P) is
    // caused by the withdrawal.
    logic.production().refresh();
    take(P);
    // Withdrawing empties a tile's list but keeps the list itself, so find still returns a pointer
    // here.
    EXPECT_TRUE(game().locals.find(at(0))->empty());
    EXPECT_TRUE(game().locals.find(at(3))->empty());
    EXPECT_TRUE(logic.production().is_dirty());
    // Removing the kiln only marks production dirty; the gains are recalculated in the next frame,
    // even one with no time passed.
    logic.frame(0);
    EXPECT_FALSE(logic.production().is_dirty());
    EXPECT_EQ(game().world.find(at(0))->currency_gain, 1);
    EXPECT_EQ(game().world.find(at(3))->currency_gain, 1);
}

TEST_F(Effects, a_skali_reaches_only_the_pastures_of_the_first_weaver_in_direction_order) {
    // Two separate chains lead away from P: w1 with pasture a behind it, and w2 with pasture b.
    // Direction 1 comes before 4, so the skali's path must go through w1 and end at a.
    const Cube w1 = at(1), w2 = at(4);
    const Cube a = at(w1, 1), b = at(w2, 4);
    for (const Cube& c : {P, w1, w2, a, b}) land(c, TERRAIN_GRASSLAND);
    place("pasture", a);
    place("pasture", b);
    place("weaver", w1);
    place("weaver", w2);
    place("skali", P);
    // Counts by source because a pasture can also carry entries from other buildings, which the
    // length of the list would mix in.
    auto from_skali = [&](const Cube& c) {
        int n = 0;
        if (const auto* entries = game().locals.find(c))
            for (const auto& e : *entries) n += e.source == P;
        return n;
    };
    EXPECT_EQ(from_skali(a), 1);
    EXPECT_EQ(from_skali(b), 0);
    // The two pastures differ by exactly the skali's one entry: 3 with it, 2 without.
    EXPECT_EQ(global("pasture_multiplier", a), 3);
    EXPECT_EQ(global("pasture_multiplier", b), 2);
}

TEST_F(Effects, local_target_paths_walk_from_the_effect_tile) {
    // Holding buildings without their effects: only the walk is looked at.
    auto put = [&](const std::string& key, const Cube& c) {
        TileRecord& t = land(c, TERRAIN_GRASSLAND, QUALITY_NORMAL, STATE_BUILDING);
        t.building = key;
    };
    struct Case {
        std::string name;
        // A function and not a finished map, because each case starts a new saga in the loop and
        // its buildings must be laid after that.
        std::function<void()> map;
        std::vector<std::string> path;
        std::vector<Cube> targets;
    };
    const std::vector<Case> cases{
        {"empty path: the tile itself", [] {}, {}, {P}},
        {"one step: every match",
         [&] {
             put("pasture", at(2));
             put("pasture", at(5));
             put("hunter", at(0));
         },
         {"pasture"},
         {at(2), at(5)}},
        {"no match: nothing", [] {}, {"pasture"}, {}},
        {"first step moves to its first match",
         [&] {
             put("weaver", at(3));
             put("weaver", at(5));
             put("pasture", at(at(3), 3));
             put("pasture", at(at(5), 5));
         },
         {"weaver", "pasture"},
         {at(at(3), 3)}},
        {"a step without a match keeps the current tile",
         [&] { put("pasture", at(1)); },
         {"weaver", "pasture"},
         {at(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        land(P, TERRAIN_GRASSLAND);
        c.map();
        logic.effects().add_fx(fx::record({{FX_UPDATE_LOCAL, fx::local(c.path, {{"pasture", 1}})}}), P);
        std::vector<Cube> got;
        // Tiles with an empty list are skipped, since such lists can remain without any effect in
        // force. The comparison also fixes the order: for several matches, the lower direction
        // comes first.
        for (const auto& [cube, entries] : game().locals)
            if (!entries.empty()) got.push_back(cube);
        EXPECT_EQ(got, c.targets);
    }
}

TEST_F(Effects, withdrawing_a_local_effect_takes_only_entries_of_its_source_and_keys) {
    land(P, TERRAIN_BOG);
    EffectRecord fx = fx::record({{FX_UPDATE_LOCAL, fx::local({}, {{"peat_farm", 1}})}});
    logic.effects().add_fx(fx, P);
    // P now holds three entries: the record's own, one with the same key from at(0), and one from
    // P with another key. Only the first matches in both source and key, so the list must go from
    // 3 to 2 with at(0) moving to the front.
    game().locals[P].push_back(LocalEntry{at(0), {{"peat_farm", 1}}});
    game().locals[P].push_back(LocalEntry{P, {{"hunter", 1}}});
    logic.production().refresh();
    logic.effects().remove_fx(fx, at(1));  // another source: nothing
    EXPECT_EQ(game().locals.find(P)->size(), 3u);
    EXPECT_FALSE(logic.production().is_dirty());
    logic.effects().remove_fx(fx, P);
    ASSERT_EQ(game().locals.find(P)->size(), 2u);
    EXPECT_EQ((*game().locals.find(P))[0].source, at(0));
    EXPECT_TRUE(logic.production().is_dirty());
}

// --- Conditional effects ---

TEST_F(Effects, re_evaluating_a_house_withdraws_and_re_adds_its_cap_bonuses_without_trimming) {
    struct Case {
        int quality;
        double cap;
        int signals;
    };
    // A normal house lifts the cap from 15 to 25 with one bonus, a high quality one to 30 with
    // two. Each bonus is withdrawn and added again, giving 2 or 4 cap signals.
    for (const Case c : {Case{QUALITY_NORMAL, 25, 2}, Case{QUALITY_HIGH, 30, 4}}) {
        SCOPED_TRACE(c.quality);
        data.create_saga(GAME_TYPE_SINGLE);
        home();
        const Cube h{1, -1, 0};
        land(h, TERRAIN_GRASSLAND, c.quality);
        place("house", h);
        ASSERT_EQ(global("currency_cap"), c.cap);
        // Hearts are filled to the raised cap on purpose. While the bonuses are withdrawn the cap
        // is briefly lower than the hearts held, and trimming at that moment would lose hearts for
        // good.
        game().currency = static_cast<int>(c.cap);
        log.clear();
        logic.effects().update_required_fx(effects_of("house"), h);
        EXPECT_EQ(global("currency_cap"), c.cap);
        EXPECT_EQ(game().currency, static_cast<int>(c.cap));
        EXPECT_EQ(count("currency_cap_changed"), c.signals);
        EXPECT_EQ(count("currency_changed"), 0);
    }
}

TEST_F(Effects, conditional_effects_in_force_are_listed_by_index_and_withdrawn_together) {
    const Cube h{1, -1, 0};
    land(h, TERRAIN_GRASSLAND, QUALITY_HIGH);
    // Must be set before the house is placed, as it is what brings the third conditional effect
    // into force.
    set_global("house_on_quality_cap_bonus", 1);
    place("house", h);
    // The numbers are positions in the house's list of conditional effects. Together the three add
    // 25 to the cap of 15, and the stored list tells the withdrawal what to take back, so an empty
    // list makes a repeat harmless.
    EXPECT_EQ(*game().global_required.find(h), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(global("currency_cap"), 40);
    logic.effects().remove_required_fx(effects_of("house"), h);
    EXPECT_TRUE(game().global_required.find(h)->empty());
    EXPECT_EQ(global("currency_cap"), 15);
    // Not in force: withdrawing again changes nothing.
    logic.effects().remove_required_fx(effects_of("house"), h);
    EXPECT_EQ(global("currency_cap"), 15);
}

// --- Fire ---

TEST_F(Effects, fires_pick_burnable_idle_buildings_in_world_order_without_repeats) {
    const std::vector<std::pair<std::string, Cube>> map{{"hunter", {1, -1, 0}},  {"house", {1, 0, -1}},
                                                        {"pasture", {0, 1, -1}}, {"kiln", {-1, 1, 0}},
                                                        {"weaver", {-1, 0, 1}},  {"woodcutter", {0, -1, 1}}};
    for (const auto& [key, c] : map) {
        TileRecord& t = land(c, TERRAIN_GRASSLAND, QUALITY_NORMAL, STATE_BUILDING);
        t.building = key;
    }
    game().world.find(Cube{0, -1, 1})->status.push_back(StatusEntry{.type = STATUS_RAZING});
    // The homestead, the house and the kiln are fireproof; the woodcutter is being razed.
    const std::vector<Cube> candidates{{1, -1, 0}, {0, 1, -1}, {-1, 0, 1}};
    // 0 asks for no fire and 9 for more than the three candidates there are. The same candidates
    // are expected in every round, so a fire announces its buildings here without taking them out
    // of later picks.
    for (int n : {0, 1, 2, 3, 9}) {
        SCOPED_TRACE(n);
        log.clear();
        // A copy of the generator predicts the picks without advancing the game's own. Equal
        // states at the end prove that the fire drew exactly as often as one array_random_n call,
        // and not at all for n = 0.
        Rng expected = data.rng;
        std::vector<Cube> want = n > 0 ? expected.array_random_n(candidates, n) : std::vector<Cube>{};
        logic.effects().add_fx(fx::record({{FX_DESTROY_RANDOM_BUILDINGS, fx::destroy(n)}}));
        std::vector<Json> burned = named("building_burned");
        ASSERT_EQ(burned.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(burned[i][1], cube_json(want[i]));
        EXPECT_EQ(data.rng.get_state(), expected.get_state());
    }
}

TEST_F(Effects, a_fire_without_candidates_burns_nothing_and_draws_nothing) {
    // The generator state is part of the result: an extra draw for an empty pick would shift every
    // later random outcome of the run.
    std::int64_t state = data.rng.get_state();
    logic.effects().add_fx(fx::record({{FX_DESTROY_RANDOM_BUILDINGS, fx::destroy(2)}}));
    EXPECT_EQ(count("building_burned"), 0);
    EXPECT_EQ(data.rng.get_state(), state);
}

TEST_F(Effects, without_a_game_effects_do_nothing) {
    // Only the game goes; the saga stays. From here on the fixture's game() has nothing to return,
    // so the check relies on the log alone.
    data.saga->game.reset();
    logic.effects().add_fx(fx::record(
        {{FX_CURRENCY_CHANGE, fx::currency(3)}, {FX_UPDATE_GLOBAL, fx::globals({{"builders", 1}})}}));
    logic.effects().add_artifact(artifact("T_A", FX_TYPE_SAGA, {}));
    logic.effects().remove_artifact("T_A");
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace hx::testing_rules
