// The build and raze overlays on a settlement's map, played with the keyboard: building a building,
// reading why another cannot be built, and razing one.
#include "game/overlays/build_overlay_view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/config/buildings.h"
#include "core/hex.h"
#include "core/text/build_texts.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"
#include "game/overlays/raze_overlay_view.h"
#include "game/ui/translated.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

struct BuildOverlayViewTest : SettlementFixture {
    std::vector<std::string> trail;  // where the focus went, for the failure message
    // An explored free tile next to the homestead, not glacier: one the build overlay opens on.
    Cube buildable() {
        // The first fitting neighbour in the fixed order of directions is returned, so the tile
        // depends on the map the fixture builds. Its terrain is not fixed, and tests look up what
        // is on offer there instead of assuming it.
        for (const Cube& v : Hex::neighbors(Cube{})) {
            const TileRecord* t = game().world.find(v);
            if (t && t->state == STATE_BUILDABLE && t->terrain != TERRAIN_GLACIER) return v;
        }
        // An ASSERT cannot be used in a function that returns a value. This records the failure
        // and goes on, and the tile returned below is there only to give the caller something.
        ADD_FAILURE() << "no buildable tile beside the homestead";
        return {1, -1, 0};
    }
    // Focus on the tile and accept twice, as a keyboard player does: select, then act.
    void open_on(const Cube& v) {
        // The ASSERTs here leave just this helper, not the test that called it. That is why
        // callers check the view for null again before using it.
        TileView* tile = screen->world()->tile(v);
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->grab_focus());
        tap("ui_accept");
        tap("ui_accept");
        // Past the entry animation, during which the way back is not yet offered.
        run(OverlayView::ENTER_SECONDS + 0.1);
    }
    // Both getters look at the overlay on top at the moment of the call and give null if it is of
    // another kind. A pointer from them is good only while that overlay is open; after closing and
    // opening again it has to be fetched anew.
    BuildOverlayView* build_view() const { return top_settlement_overlay<BuildOverlayView>(); }
    RazeOverlayView* raze_view() const { return top_settlement_overlay<RazeOverlayView>(); }
    // Moves the focus with one action until it lands on the target; false if it never does.
    bool focus_by(const std::string& action, engine::Control* target, int tries = 6) {
        // No key is pressed if the target already has the focus. The limit on tries keeps a broken
        // focus chain from looping forever, and the names gathered on the way show where it went
        // instead.
        for (int i = 0; i < tries && focused() != target; ++i) {
            tap(action);
            trail.push_back(focused_name());
        }
        return focused() == target;
    }
    // Finishes whatever runs on the tiles at once.
    void finish_actions() {
        logic().clock().set_paused_hard(false);
        // The actions are advanced in steps of 5, at most 30 times, 150 in all, so a construction
        // that never ends fails the test instead of hanging it. The loop watches constructions
        // only; a razing is not in that list and has to be advanced separately.
        for (int i = 0; i < 30 && !game().under_construction.empty(); ++i) {
            session->game_screen.tile_actions()->advance(5);
            frame();
        }
    }
    // A finished building of that kind on the tile, placed through the tile actions.
    void place(const Cube& v, const std::string& key) {
        // The heart is overwritten so that the price cannot stand in the way. A test that needs a
        // certain amount must set it after calling this.
        game().currency = 200;
        session->game_screen.tile_actions()->build(v, key);
        finish_actions();
        close_notices();
        ASSERT_EQ(game().world.find(v)->building, std::optional<std::string>(key));
    }
};

TEST_F(BuildOverlayViewTest, a_building_is_built_with_the_keyboard_alone) {
    start_settlement();
    const Cube v = buildable();
    game().currency = 60;
    open_on(v);
    BuildOverlayView* view = build_view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(logic().modal_layers(), 1);
    const auto& buttons = view->buttons();
    ASSERT_FALSE(buttons.empty());
    // The starting choice depends on the terrain and the heart, so it is read from the model and
    // the later steps are counted from it.
    std::size_t chosen = *view->model().selected();
    EXPECT_EQ(focused(), view->build_button()) << "the way on has the focus when it is open";
    EXPECT_TRUE(buttons[chosen]->is_toggled());
    tap("ui_up");
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), focused()), buttons.end()) << "up reaches the offer";

    // The shoulder buttons step the choice round the offer, and the details follow.
    tap("ui_cycle_right");
    // The choice wraps: from the last of n buildings, (n - 1 + 1) % n leads back to 0.
    std::size_t next = (chosen + 1) % buttons.size();
    EXPECT_EQ(*view->model().selected(), next);
    EXPECT_TRUE(buttons[next]->is_toggled());
    EXPECT_FALSE(buttons[chosen]->is_toggled()) << "one group: one pressed";
    EXPECT_EQ(view->details()->key(), buttons[next]->key);
    tap("ui_cycle_left");
    EXPECT_EQ(*view->model().selected(), chosen);
    ASSERT_TRUE(view->model().build_enabled()) << view->hint_text();

    // Key, heart and cost are copied before the build is accepted, because the overlay and its
    // model are gone by the time they are compared.
    const std::string key = buttons[chosen]->key;
    const int heart = game().currency;
    const int cost = static_cast<int>(view->model().cost());
    EXPECT_EQ(view->cost()->currency(), cost);
    EXPECT_FLOAT_EQ(view->cost()->opacity(), 1.0f);
    ASSERT_TRUE(focus_by("ui_down", view->build_button())) << ::testing::PrintToString(trail);
    tap("ui_left");
    EXPECT_EQ(focused(), view->back_button()) << "the way back sits beside it";
    tap("ui_right");
    ASSERT_EQ(focused(), view->build_button());
    tap("ui_accept");
    // The button is disabled in the same moment it is pressed, so a second press during the
    // closing animation cannot pay twice. The run after it lets the overlay leave.
    EXPECT_TRUE(view->build_button()->is_disabled());
    run(0.5);
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_TRUE(screen->overlays().empty());
    EXPECT_EQ(game().currency, heart - cost);
    // The construction may still be running or already be done after half a second, so either one
    // counts as started.
    EXPECT_TRUE(game().world.find(v)->building == std::optional<std::string>(key) ||
                std::find(game().under_construction.begin(), game().under_construction.end(), key) !=
                    game().under_construction.end())
        << "the construction of " << key << " has started";
}

TEST_F(BuildOverlayViewTest, a_building_is_built_with_the_mouse_alone) {
    start_settlement();
    const Cube v = buildable();
    game().currency = 60;
    open_on(v);
    BuildOverlayView* view = build_view();
    ASSERT_NE(view, nullptr);
    // The house, chosen by a click, then the build button.
    BuildingButton* house = nullptr;
    // The offer differs from tile to tile, so the house is found by its key and not by its
    // position.
    for (auto* b : view->buttons())
        if (b->key == "house") house = b;
    ASSERT_NE(house, nullptr);
    click(house);
    EXPECT_TRUE(house->is_toggled());
    EXPECT_EQ(view->details()->key(), "house");
    ASSERT_FALSE(view->build_button()->is_disabled()) << view->hint_text();
    click(view->build_button());
    run(0.5);
    EXPECT_EQ(logic().modal_layers(), 0);
    const auto& started = game().under_construction;
    EXPECT_TRUE(std::find(started.begin(), started.end(), "house") != started.end() ||
                game().world.find(v)->building == std::optional<std::string>("house"));
}

TEST_F(BuildOverlayViewTest, a_building_that_cannot_be_built_says_why_and_keeps_the_button_disabled) {
    start_settlement();
    const Cube v = buildable();
    game().currency = 0;
    open_on(v);
    BuildOverlayView* view = build_view();
    ASSERT_NE(view, nullptr);
    // Nothing is affordable: every button is faded and the first is chosen.
    for (auto* b : view->buttons()) EXPECT_FLOAT_EQ(b->opacity(), 0.3f) << b->key;
    ASSERT_EQ(*view->model().selected(), 0u);
    const BuildButton& first = view->model().buttons()[0];
    EXPECT_FALSE(first.available);
    EXPECT_FALSE(view->hint_text().empty());
    EXPECT_NE(view->hint_text().find(build_hint_text(view->model(), &game())), std::string::npos);
    // The tile's own producer asks nothing but its price: the hint names the heart.
    for (std::size_t i = 0; i < view->buttons().size() && !Config::building_of(view->details()->key())->yield;
         ++i)
        tap("ui_cycle_right");
    ASSERT_TRUE(Config::building_of(view->details()->key())->yield.has_value());
    EXPECT_EQ(view->model().hint_key(), "T_UI_NOT_ENOUGH_HEART");
    EXPECT_NE(view->hint_text().find(tr("T_UI_NOT_ENOUGH_HEART")), std::string::npos) << view->hint_text();
    EXPECT_FLOAT_EQ(view->cost()->opacity(), 0.5f) << "the price is above the heart on hand";
    EXPECT_TRUE(view->build_button()->is_disabled());
    // Calling the action directly goes past the disabled button, so the view itself must refuse:
    // the overlay stays open and no construction begins.
    view->build();
    EXPECT_EQ(logic().modal_layers(), 1) << "a disabled build does nothing";
    EXPECT_TRUE(game().under_construction.empty());

    // Busy builders outrank every other reason, on every selection.
    set_global("builders", 1);
    logic().set_busy_builders(1);
    tap("ui_cancel");
    run(0.5);
    ASSERT_EQ(logic().modal_layers(), 0);
    game().currency = 100;
    open_on(v);
    view = build_view();
    ASSERT_NE(view, nullptr);
    // As many steps as there are buildings visit every selection once and end on the one it began
    // with.
    for (std::size_t i = 0; i < view->buttons().size(); ++i) {
        tap("ui_cycle_right");
        EXPECT_EQ(view->model().hint_key(), "T_UI_BUILDERS_BUSY");
        EXPECT_NE(view->hint_text().find(tr("T_UI_BUILDERS_BUSY")), std::string::npos);
        EXPECT_TRUE(view->build_button()->is_disabled());
    }
    logic().set_busy_builders(0);
}

TEST_F(BuildOverlayViewTest, a_high_quality_tile_is_named_with_its_icon_in_every_language) {
    start_settlement();
    const Cube v = buildable();
    // The quality has to be on the tile before the overlay opens, since the label is looked for in
    // the view built from it.
    game().world.find(v)->quality = QUALITY_HIGH;
    open_on(v);
    ASSERT_NE(build_view(), nullptr);
    auto* label = dynamic_cast<engine::Label*>(build_view()->find_child("high_quality"));
    ASSERT_NE(label, nullptr) << "a high-quality tile says so";
    for (const char* locale : {"en", "de", "keys"}) {
        translation().set_locale(locale);
        // The overlay stays open across the switch, so a label written once when it was built
        // would keep the old language. The signal has to make it fill in its text again, icon
        // included.
        language_switched().emit();
        EXPECT_NE(label->text().find(Stringify::ICON_QUALITY), std::string::npos)
            << locale << ": " << label->text();
        EXPECT_EQ(label->text().find("{quality}"), std::string::npos) << locale << ": " << label->text();
    }
    // The locale is not part of the view, so it is set back to English and does not carry over
    // into what runs next.
    translation().set_locale("en");
    language_switched().emit();
}

TEST_F(BuildOverlayViewTest, details_show_the_building_its_terrains_and_its_effects) {
    start_settlement();
    const Cube v = buildable();
    open_on(v);
    BuildOverlayView* view = build_view();
    ASSERT_NE(view, nullptr);
    // Walk the offer to the house with the shoulder buttons.
    for (std::size_t i = 0; i < view->buttons().size() && view->details()->key() != "house"; ++i)
        tap("ui_cycle_right");
    ASSERT_EQ(view->details()->key(), "house");
    BuildingDetails* d = view->details();
    EXPECT_EQ(d->category_key(), "T_UI_UTILITY");
    EXPECT_FALSE(d->effects_text().empty());
    EXPECT_FALSE(d->yield_shown()) << "no house stands on the tile";
    // The house stands on every terrain but the glacier.
    for (std::size_t i = 0; i < BuildingDetails::terrain_row().size(); ++i)
        EXPECT_EQ(d->terrain_visible(i), BuildingDetails::terrain_row()[i] != TERRAIN_GLACIER) << i;

    // A producer reads its fixed four lines.
    d->hydrate(std::nullopt, "peat_farm");
    EXPECT_EQ(d->effects_text(), producer_effects_text("peat_farm"));
    // Three line breaks separate four lines.
    EXPECT_EQ(std::count(d->effects_text().begin(), d->effects_text().end(), '\n'), 3);
    EXPECT_NE(d->effects_text().find("[i]"), std::string::npos);
}

TEST_F(BuildOverlayViewTest, the_raze_overlay_razes_with_the_keyboard_and_shows_the_yield_and_refund) {
    start_settlement();
    Cube v = buildable();
    // What may stand on the tile is asked of the same rule that fills the overlay, so the building
    // fits whatever terrain was found.
    const std::string key = BuildOverlay::offered(data(), *game().world.find(v)).front();
    place(v, key);
    game().world.find(v)->cost = 5;
    open_on(v);
    RazeOverlayView* view = raze_view();
    ASSERT_NE(view, nullptr);
    // Half the price comes back, rounded down: 5 / 2 gives 2. The odd cost is chosen to show the
    // rounding, and it is written after placing so that it stands in for the building's own price.
    EXPECT_EQ(view->model().refund(), 2);
    EXPECT_EQ(view->details()->key(), key);
    EXPECT_EQ(view->details()->yield_shown(), Config::building_of(key)->yield.has_value());
    EXPECT_FALSE(view->busy_notice()->is_visible());
    EXPECT_FLOAT_EQ(view->refund_line()->opacity(), 1.0f);
    EXPECT_EQ(focused(), view->back_button()) << "the way back has the focus first";
    ASSERT_TRUE(focus_by("ui_right", view->raze_button()));
    tap("ui_accept");
    EXPECT_EQ(sfx.played.back(), "raze");
    run(0.5);
    EXPECT_EQ(logic().modal_layers(), 0);
    // The overlay closes before the razing is over; until then the tile carries the razing status
    // and still has to be advanced.
    EXPECT_TRUE(session->game_screen.tile_actions()->match_status(v, {STATUS_RAZING}));
    finish_actions();
    // With nothing under construction the helper above returns without advancing the razing, so it
    // is moved on here by 10 before the tile is checked.
    session->game_screen.tile_actions()->advance(10);
    frame();
    EXPECT_FALSE(game().world.find(v)->building.has_value()) << "razed";
}

TEST_F(BuildOverlayViewTest, the_raze_overlay_shows_a_producers_yield_with_its_breakdown) {
    start_settlement();
    // The tile's producer, with a bonus of the rule value named after it.
    const Cube v = buildable();
    const std::string key = BuildOverlay::offered(data(), *game().world.find(v)).front();
    ASSERT_TRUE(Config::building_of(key)->yield.has_value()) << key;
    place(v, key);
    // The bonus is a global named like the building itself. It is set before the overlay opens, so
    // the breakdown already holds it when the details are filled.
    set_global(key, 2);
    open_on(v);
    RazeOverlayView* view = raze_view();
    ASSERT_NE(view, nullptr);
    BuildingDetails* d = view->details();
    // The expected figures come from the rules and not from fixed numbers, because the yield
    // depends on the tile and its neighbours. What is tested is that the view shows the same sum
    // and the same lines.
    YieldBreakdown yb = yield_breakdown(data(), v, key);
    ASSERT_TRUE(d->yield_shown());
    EXPECT_TRUE(yb.modified);
    EXPECT_TRUE(d->marker()->is_visible()) << "the bonus changed the yield: the marker shows";
    EXPECT_NE(d->yield_text().find(std::to_string(yb.yield)), std::string::npos) << d->yield_text();
    EXPECT_EQ(d->breakdown(), yield_lines_text(yb.lines));
    EXPECT_FALSE(view->disabled_notice()->is_visible()) << "a producer is never idle";
    // The marker explains itself to the keyboard too.
    ASSERT_TRUE(d->marker()->grab_focus());
    EXPECT_TRUE(d->marker()->tooltip_shown());
    tap("ui_down");
    EXPECT_NE(focused(), d->marker());
    EXPECT_FALSE(d->marker()->tooltip_shown()) << "and closes as the focus moves on";
}

TEST_F(BuildOverlayViewTest, the_raze_overlay_says_when_a_hall_stands_idle) {
    start_settlement();
    // A hall with none of the crafts it works with beside it.
    const Cube v = buildable();
    place(v, "skali");
    // The rule is confirmed first. If the hall were at work, the missing notice would point to the
    // view when the set-up was at fault.
    ASSERT_TRUE(logic().production().is_building_disabled(v));
    open_on(v);
    RazeOverlayView* view = raze_view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->disabled_notice()->is_visible());
    EXPECT_FALSE(view->details()->yield_shown()) << "a hall has no yield";
    // Standing idle is a notice and no obstacle: the hall can still be razed.
    EXPECT_FALSE(view->raze_button()->is_disabled());
}

TEST_F(BuildOverlayViewTest, with_every_builder_busy_the_raze_button_waits_and_the_refund_fades) {
    start_settlement();
    Cube v = buildable();
    // The building is placed while builders are still free. Once the only one is marked busy, the
    // raze overlay has nobody to send.
    place(v, BuildOverlay::offered(data(), *game().world.find(v)).front());
    set_global("builders", 1);
    logic().set_busy_builders(1);
    open_on(v);
    RazeOverlayView* view = raze_view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->raze_button()->is_disabled());
    EXPECT_TRUE(view->busy_notice()->is_visible());
    EXPECT_FLOAT_EQ(view->refund_line()->opacity(), 0.5f);
    // The direct call must be refused as the button would be: the overlay remains, and after the
    // cancel the building still stands on its tile.
    view->raze();
    EXPECT_EQ(logic().modal_layers(), 1);
    tap("ui_cancel");
    run(0.5);
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_TRUE(game().world.find(v)->building.has_value());
    logic().set_busy_builders(0);
}

TEST_F(BuildOverlayViewTest, the_offer_shows_the_keys_or_buttons_that_step_through_it) {
    start_settlement();
    open_on(buildable());
    BuildOverlayView* view = build_view();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->cycle_icons().size(), 2u);
    // The icons follow the device that was used last. A key press makes them show Q and E, and a
    // controller button then turns the same two icons into LB and RB without the overlay being
    // opened again.
    controls->observe(engine::InputEvent::key(0, SDL_SCANCODE_A, true));
    EXPECT_EQ(view->cycle_icons()[0]->shown_text(), "Q");
    EXPECT_EQ(view->cycle_icons()[1]->shown_text(), "E");
    // The controller's name is supplied before its first event, so that no real device is needed
    // for the labels.
    controls->first_controller_name = [] { return std::string("Xbox Wireless Controller"); };
    controls->observe(engine::InputEvent::joy_button_event(0, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(view->cycle_icons()[0]->shown_text(), "LB");
    EXPECT_EQ(view->cycle_icons()[1]->shown_text(), "RB");
    // Either side of the buildings on offer, not among them.
    EXPECT_LT(view->cycle_icons()[0]->global_rect().x, view->buttons().front()->global_rect().x);
    EXPECT_GT(view->cycle_icons()[1]->global_rect().x, view->buttons().back()->global_rect().x);
}

}  // namespace
}  // namespace hx::game::test
