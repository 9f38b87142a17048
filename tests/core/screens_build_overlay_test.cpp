/*
 * Checks the overlays for building and razing, the yield breakdown of a placed building, and
 * closing an overlay that lies beneath another. The tests share a fixture's data, logic and game:
 * a test sets heart, buildings, globals and terrain first and constructs the overlay afterwards,
 * because the build overlay fixes its buttons when it is constructed. Selections and presses then
 * act on that one object, and a callback handed to the press records what would be started.
 */
#include <gtest/gtest.h>

#include "core/config/buildings.h"
#include "core/hex.h"
#include "core/screens/build_overlay.h"
#include "core/screens/raze_overlay.h"
#include "core/text/build_texts.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"
#include "rules_fixture.h"

namespace hx::testing_rules {
namespace {

using BuildOverlayTest = RulesFixture;
using Keys = std::vector<std::string>;

// This tile touches the homestead, which meets the house's need for a neighbour; FAR touches no
// building, so the house is refused there.
constexpr Cube NEXT_TO_HOME{1, -1, 0};
constexpr Cube FAR{4, -4, 0};

Keys keys_of(const BuildOverlay& o) {
    Keys out;
    for (const auto& b : o.buttons()) out.push_back(b.key);
    return out;
}
// Keeps the order of the buttons, so comparing with a list checks their order as well as their
// flags.
Keys available_of(const BuildOverlay& o, bool available) {
    Keys out;
    for (const auto& b : o.buttons())
        if (b.available == available) out.push_back(b.key);
    return out;
}

TEST_F(BuildOverlayTest, the_offer_follows_the_terrain_in_catalogue_order) {
    struct Case {
        int terrain;
        bool gothi_anywhere;
        Keys keys;
    };
    // The gothi is offered on woodland without the global, and on sea and highland only with it.
    // It then takes its catalogue place before the sacred site rather than going to the end.
    const std::vector<Case> cases{
        {TERRAIN_SEA, false, {"fisherman", "shipbuilder", "wharf", "house", "sacred_lagoon"}},
        {TERRAIN_HIGHLAND,
         false,
         {"hunter", "kiln", "weaver", "tanner", "carpenter", "skali", "smithy", "house", "sacred_ravine"}},
        {TERRAIN_SEA, true, {"fisherman", "shipbuilder", "wharf", "house", "gothi", "sacred_lagoon"}},
        {TERRAIN_HIGHLAND,
         true,
         {"hunter", "kiln", "weaver", "tanner", "carpenter", "skali", "smithy", "house", "gothi",
          "sacred_ravine"}},
        {TERRAIN_WOODLAND,
         false,
         {"woodcutter", "kiln", "weaver", "tanner", "carpenter", "skali", "smithy", "house", "gothi",
          "sacred_grove"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terrain * 10 + c.gothi_anywhere);
        // Written on every pass, also as 0, because the cases share one game and the last value
        // would carry over.
        set_global("gothi_anywhere", c.gothi_anywhere ? 1 : 0);
        land(NEXT_TO_HOME, c.terrain);
        EXPECT_EQ(keys_of(BuildOverlay(logic, data, NEXT_TO_HOME)), c.keys);
    }
}

TEST_F(BuildOverlayTest, at_the_start_on_bog_the_peat_farm_is_chosen_and_the_crafts_wait) {
    // Five heart covers the peat farm at 4 and is exactly the price of the house, so both can be
    // available.
    game().currency = 5;
    land(NEXT_TO_HOME, TERRAIN_BOG);
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    EXPECT_EQ(available_of(o, true), (Keys{"peat_farm", "house"}));
    EXPECT_EQ(available_of(o, false),
              (Keys{"kiln", "weaver", "tanner", "carpenter", "skali", "smithy", "sacred_bog"}));
    ASSERT_NE(o.selected_button(), nullptr);
    EXPECT_EQ(o.selected_button()->key, "peat_farm");
    EXPECT_TRUE(o.build_enabled());
    EXPECT_EQ(o.hint_key(), "");
    EXPECT_EQ(o.cost(), 4);
    EXPECT_EQ(o.moons(), 2);
}

TEST_F(BuildOverlayTest, the_house_needs_a_neighbour_and_its_price) {
    struct Case {
        std::string name;
        Cube where;
        int heart;
        bool available;
        std::string hint;
    };
    // The cases cross the two conditions, a neighbour and a price of 5, so that each failure is
    // seen alone and then both together.
    const std::vector<Case> cases{
        {"next to the homestead with 5", NEXT_TO_HOME, 5, true, ""},
        {"next to the homestead with 4", NEXT_TO_HOME, 4, false, "T_UI_NOT_ENOUGH_HEART"},
        {"alone with 5", FAR, 5, false, "T_UI_REQUIRES_X"},
        {"alone with 4: the requirement outranks the price", FAR, 4, false, "T_UI_REQUIRES_X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game().currency = c.heart;
        land(c.where, TERRAIN_BOG);
        BuildOverlay o(logic, data, c.where);
        ASSERT_TRUE(o.select_key("house"));
        EXPECT_EQ(o.selected_button()->available, c.available);
        EXPECT_EQ(o.build_enabled(), c.available);
        EXPECT_EQ(o.hint_key(), c.hint);
        if (c.hint == "T_UI_REQUIRES_X") {
            // This hint has to be put together from the house's requirements as judged at this
            // tile, so it is compared with a direct call on the same game and tile. The check for
            // a non-empty text keeps two empty strings from passing as agreement.
            EXPECT_EQ(build_hint_text(o, &game()),
                      Stringify::requirements(&Config::building_of("house")->requirements, game(), c.where));
            EXPECT_FALSE(build_hint_text(o, &game()).empty());
        }
    }
}

TEST_F(BuildOverlayTest, too_little_heart_fades_the_price) {
    game().currency = 3;
    land(NEXT_TO_HOME, TERRAIN_HIGHLAND);
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    ASSERT_TRUE(o.select_key("hunter"));
    EXPECT_EQ(o.cost(), 4);
    EXPECT_EQ(o.cost_opacity(), 0.5);
    EXPECT_EQ(o.hint_key(), "T_UI_NOT_ENOUGH_HEART");
    EXPECT_FALSE(o.build_enabled());
    // The overlay is not rebuilt: after selecting again, the price has full opacity at 4 heart.
    // The opacity follows the present heart, although the buttons' flags stay as they were at
    // opening.
    game().currency = 4;
    ASSERT_TRUE(o.select_key("hunter"));
    EXPECT_EQ(o.cost_opacity(), 1.0);
}

TEST_F(BuildOverlayTest, busy_builders_outrank_every_other_reason) {
    game().currency = 50;
    // Heart is plentiful and a woodcutter already stands, so its button would otherwise say that
    // it is already built. With both builders busy, that reason must give way too.
    game().buildings = {"woodcutter"};
    land(NEXT_TO_HOME, TERRAIN_WOODLAND);
    logic.set_busy_builders(2);
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    EXPECT_TRUE(available_of(o, true).empty());
    EXPECT_EQ(o.selected(), 0u) << "nothing available: the first button";
    for (std::size_t i = 0; i < o.buttons().size(); ++i) {
        o.select(i);
        EXPECT_EQ(o.hint_key(), "T_UI_BUILDERS_BUSY") << o.buttons()[i].key;
    }
    // The first button is the woodcutter; its limit flag stays set even though the hint speaks of
    // the builders.
    EXPECT_TRUE(o.buttons()[0].at_limit);
}

TEST_F(BuildOverlayTest, a_second_woodcutter_is_marked_and_told_already_built) {
    game().currency = 50;
    game().buildings = {"woodcutter"};
    land(NEXT_TO_HOME, TERRAIN_WOODLAND);
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    ASSERT_TRUE(o.select_key("woodcutter"));
    EXPECT_TRUE(o.selected_button()->at_limit);
    EXPECT_FALSE(o.selected_button()->available);
    EXPECT_EQ(o.hint_key(), "T_UI_ALREADY_BUILT");
    // The limit outranks unmet requirements too: a kiln is needed once and wants a peat farm.
    game().buildings.push_back("kiln");
    // A new overlay is needed, as the first one keeps the flags it had before the kiln was added.
    BuildOverlay again(logic, data, NEXT_TO_HOME);
    ASSERT_TRUE(again.select_key("kiln"));
    EXPECT_EQ(again.hint_key(), "T_UI_ALREADY_BUILT");
    EXPECT_EQ(again.selected_button()->key, "kiln");
}

TEST_F(BuildOverlayTest, moons_shown_follow_the_construction_time_and_the_instant_rules) {
    struct Case {
        std::string key;
        GlobalChanges globals;
        int moons;
    };
    // The kiln's 4 moons are scaled by 1 + construction_time: 4 x 0.75 = 3, 4 x 0.9 = 3.6 shown as
    // 4, and 4 x 1.5 = 6. The production_instant global brings the kiln to 0 but leaves the house
    // at 3.
    const std::vector<Case> cases{
        {"kiln", {}, 4},
        {"kiln", {{"construction_time", -0.25}}, 3},
        {"kiln", {{"construction_time", -0.1}}, 4},
        {"kiln", {{"construction_time", 0.5}}, 6},
        {"kiln", {{"everything_instant", 1}}, 0},
        {"house", {{"first_n_buildings_instant", 2}}, 0},
        {"kiln", {{"production_instant", 1}}, 0},
        {"house", {{"production_instant", 1}}, 3},
    };
    for (const auto& c : cases) {
        // A fresh saga for each case, so that globals set by the case before do not add to this
        // one.
        data.create_saga(GAME_TYPE_SINGLE);
        for (const auto& [k, v] : c.globals) set_global(k, v);
        EXPECT_EQ(BuildOverlay::construction_moons(data, c.key), c.moons) << c.key;
    }
}

TEST_F(BuildOverlayTest, cycling_wraps_and_works_only_as_the_one_open_overlay) {
    land(NEXT_TO_HOME, TERRAIN_SEA);
    game().currency = 0;
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    ASSERT_EQ(o.selected(), 0u);
    // Sea offers five buttons, so one step back from 0 wraps to 4. The second argument is the
    // number of open overlays; with 2 of them the selection must not move.
    o.cycle(-1, 1);
    EXPECT_EQ(o.selected(), 4u);
    o.cycle(+1, 1);
    EXPECT_EQ(o.selected(), 0u);
    o.cycle(+1, 2);
    EXPECT_EQ(o.selected(), 0u);
}

TEST_F(BuildOverlayTest, the_build_button_gives_its_key_once_and_only_when_available) {
    game().currency = 10;
    land(NEXT_TO_HOME, TERRAIN_HIGHLAND);
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    std::vector<std::pair<Cube, std::string>> started;
    // Records every call, so the single entry compared at the end shows that neither the refused
    // kiln nor the repeated press started anything.
    auto start = [&](const Cube& c, const std::string& key) { started.emplace_back(c, key); };
    ASSERT_TRUE(o.select_key("kiln"));
    EXPECT_FALSE(o.press_build(start));
    ASSERT_TRUE(o.select_key("hunter"));
    EXPECT_TRUE(o.press_build(start));
    // One accepted press uses the overlay up: the button is disabled and a second press returns
    // false.
    EXPECT_FALSE(o.press_build(start));
    EXPECT_FALSE(o.build_enabled());
    EXPECT_EQ(started, (std::vector<std::pair<Cube, std::string>>{{NEXT_TO_HOME, "hunter"}}));
}

TEST_F(BuildOverlayTest, buttons_are_fixed_when_the_overlay_opens) {
    game().currency = 10;
    land(NEXT_TO_HOME, TERRAIN_HIGHLAND);
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    // The heart is gone and a hunter stands only after the overlay opened, so the first button,
    // the hunter, must keep its old flags.
    game().currency = 0;
    game().buildings = {"hunter"};
    EXPECT_TRUE(o.buttons()[0].available);
    EXPECT_FALSE(o.buttons()[0].at_limit);
    // An index past the end and a key that highland does not offer are both refused with false.
    EXPECT_FALSE(o.select(99));
    EXPECT_FALSE(o.select_key("fisherman"));
}

TEST_F(BuildOverlayTest, the_header_names_the_terrain_and_its_quality) {
    land(NEXT_TO_HOME, TERRAIN_SEA, QUALITY_HIGH);
    BuildOverlay o(logic, data, NEXT_TO_HOME);
    EXPECT_EQ(o.header().name, "T_TERRAIN_SEA");
    EXPECT_TRUE(o.header().high_quality);
    EXPECT_FALSE(o.header().color.empty());
    // No land was laid at this tile. The overlay can still be constructed, but it has no buttons
    // and no selection, so selected() must be tested before it is used.
    BuildOverlay none(logic, data, Cube{9, -9, 0});
    EXPECT_TRUE(none.buttons().empty());
    EXPECT_EQ(none.selected(), std::nullopt);
    EXPECT_FALSE(none.build_enabled());
}

// --- The raze overlay ---

using RazeOverlayTest = RulesFixture;

TEST_F(RazeOverlayTest, the_refund_is_half_the_price_rounded_down_and_never_negative) {
    // Halving drops the remainder, so 5 gives 2 and 1 gives 0; a cost of -6 gives 0 and not -3.
    for (auto [cost, refund] : std::vector<std::pair<int, int>>{{5, 2}, {20, 10}, {1, 0}, {0, 0}, {-6, 0}}) {
        TileRecord t;
        t.cost = cost;
        EXPECT_EQ(RazeOverlay::refund_of(t), refund) << cost;
    }
}

TEST_F(RazeOverlayTest, raze_needs_a_free_builder_and_presses_once) {
    TileRecord& t = land(FAR, TERRAIN_HIGHLAND, QUALITY_HIGH);
    t.cost = 5;
    place("hunter", FAR);
    logic.set_busy_builders(2);
    RazeOverlay busy(logic, data, FAR);
    EXPECT_TRUE(busy.builders_busy());
    EXPECT_FALSE(busy.raze_enabled());
    EXPECT_EQ(busy.refund_opacity(), 0.5);
    // The callback writes into the same list as the played sounds, so one comparison at the end
    // shows both that it ran once and that it ran before the sound.
    auto start = [&](const Cube& c) {
        EXPECT_EQ(c, FAR);
        sfx.played.push_back("(razing started)");
    };
    EXPECT_FALSE(busy.press_raze(start));
    EXPECT_TRUE(sfx.played.empty());

    logic.set_busy_builders(1);
    RazeOverlay o(logic, data, FAR);
    EXPECT_EQ(o.building(), "hunter");
    EXPECT_EQ(o.refund(), 2);
    EXPECT_TRUE(o.header().high_quality);
    EXPECT_EQ(o.refund_opacity(), 1.0);
    EXPECT_FALSE(o.disabled_notice());
    EXPECT_TRUE(o.press_raze(start));
    EXPECT_FALSE(o.press_raze(start));
    // Started before the sound plays.
    EXPECT_EQ(sfx.played, (std::vector<std::string>{"(razing started)", "raze"}));
}

TEST_F(RazeOverlayTest, a_disabled_building_shows_its_notice) {
    land(FAR, TERRAIN_WOODLAND);
    // The kiln is placed without the peat farm it requires, and the overlay reports it as
    // disabled.
    place("kiln", FAR);
    EXPECT_TRUE(RazeOverlay(logic, data, FAR).disabled_notice());
}

}  // namespace
}  // namespace hx::testing_rules

namespace hx::testing_rules {
namespace {

// --- The yield box of the building details ---

using YieldBox = RulesFixture;

TEST_F(YieldBox, a_peat_farm_with_two_vacant_bogs_and_a_kiln_breaks_down_to_six) {
    const Cube p{4, -4, 0};
    land(p, TERRAIN_BOG);
    land(Hex::neighbor(p, 0), TERRAIN_BOG);
    land(Hex::neighbor(p, 1), TERRAIN_BOG);
    // The kiln stands on woodland, so it does not take up one of the two vacant bogs that are
    // counted.
    land(Hex::neighbor(p, 3), TERRAIN_WOODLAND);
    place("peat_farm", p);
    place("kiln", Hex::neighbor(p, 3));
    YieldBreakdown y = yield_breakdown(data, p, "peat_farm");
    ASSERT_TRUE(y.shown);
    // Base 1 plus 2 for the vacant bogs makes 3, and the kiln's multiplier of 2 makes it 6.
    EXPECT_EQ(y.yield, 6);
    EXPECT_EQ(y.yield, yield_at(p)) << "the box agrees with the harvest";
    EXPECT_TRUE(y.modified);
    EXPECT_EQ(
        yield_lines_text(y.lines),
        (std::vector<std::string>{
            "[i]" + tr("T_UI_BUILDING") + "[/i]",
            tr("T_UI_BUILDING_BASE_YIELD", {{"heart", std::string(Stringify::ICON_HEART)}, {"amount", "1"}}),
            Stringify::global("vacant_sum", 2),
            "[i]" + tr("T_UI_EFFECTS") + "[/i]",
            [] {
                // Stringify writes the multiplier with a plus sign where the box shows "x 2", so
                // the expected text swaps it. Without a plus in the text, replace would throw
                // std::out_of_range.
                std::string m = Stringify::global("peat_farm_multiplier", 2);
                return m.replace(m.find('+'), 1, "x ");
            }(),
        }));
    EXPECT_NE(yield_line_text(y.lines.back()).find("x 2"), std::string::npos)
        << yield_line_text(y.lines.back());
}

TEST_F(YieldBox, a_gothi_next_to_a_sacred_site_shows_two_and_its_marker) {
    const Cube g{4, -4, 0};
    land(g, TERRAIN_WOODLAND);
    land(Hex::neighbor(g, 2), TERRAIN_WOODLAND);
    place("gothi", g);
    place("sacred_grove", Hex::neighbor(g, 2));
    YieldBreakdown y = yield_breakdown(data, g, "gothi");
    EXPECT_EQ(y.yield, 2);
    EXPECT_TRUE(y.modified);
    EXPECT_EQ(y.lines.size(), 4u) << "heading, base, effects heading, multiplier";

    // Unmodified, another building, or an empty tile: as the panel has it.
    logic.effects().remove_fx(Config::building_of("sacred_grove")->effects, Hex::neighbor(g, 2));
    // The sacred grove still stands, but with its effects removed the gothi is back at its base of
    // 1, and only the heading and the base line are left.
    YieldBreakdown plain = yield_breakdown(data, g, "gothi");
    EXPECT_EQ(plain.yield, 1);
    EXPECT_FALSE(plain.modified);
    EXPECT_EQ(plain.lines.size(), 2u);
    EXPECT_FALSE(yield_breakdown(data, g, "hunter").shown);
    EXPECT_FALSE(yield_breakdown(data, Hex::neighbor(g, 2), "sacred_grove").shown) << "no yield";
}

TEST_F(YieldBox, the_shown_yield_stays_within_zero_and_ninety_nine) {
    const Cube h{4, -4, 0};
    land(h, TERRAIN_HIGHLAND);
    place("hunter", h);
    // The global named after the building shifts its yield: -9 would take it below zero and shows
    // 0, while 200 is cut to 99.
    set_global("hunter", -9);
    EXPECT_EQ(yield_breakdown(data, h, "hunter").yield, 0);
    set_global("hunter", 200);
    EXPECT_EQ(yield_breakdown(data, h, "hunter").yield, 99);
}

}  // namespace
}  // namespace hx::testing_rules

#include "core/screens/router.h"

namespace hx::testing_rules {
namespace {

TEST_F(BuildOverlayTest, the_build_overlay_closes_itself_under_an_overlay_its_button_opened) {
    Router router(logic, data);
    logic.open_overlay("build", Json::array({Json::array({1, -1, 0})}));
    logic.open_overlay("settlement_over", Json::array({GAME_WON}));  // a construction completed the quest
    // Closes by key and not by position, since the build overlay now lies beneath the other one.
    ASSERT_TRUE(router.close("build"));
    ASSERT_NE(router.top(), nullptr);
    EXPECT_EQ(router.top()->key, "settlement_over");
    EXPECT_EQ(router.overlays().size(), 1u);
    // The count of modal layers must follow the overlays: one is left, so the clock stays paused.
    // A second close of the same key finds nothing and must not lower the count again.
    EXPECT_EQ(logic.modal_layers(), 1);
    EXPECT_TRUE(logic.clock().is_paused());
    EXPECT_FALSE(router.close("build"));
    EXPECT_EQ(logic.modal_layers(), 1);
}

}  // namespace
}  // namespace hx::testing_rules
