// The settlement's map in a headless window: drawn back to front, explored by keyboard and mouse,
// moved and zoomed by the camera within its limits, and the season's snow.
#include "game/world/world_view.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/config/terrain.h"
#include "core/hex.h"
#include "core/text/translation.h"
#include "engine/particles.h"
#include "game/ui/palette.h"
#include "game/ui/translated.h"
#include "game/world/game_screen_view.h"
#include "game/world/map_camera.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

using engine::InputEvent;
using engine::Vec2;

// The fixture behind the map tests. start_settlement fills in screen and world, so a test has to
// call it before using tile(), drawn_tiles() or either pointer. The start sequence test does
// without it and keeps a pointer of its own.
struct WorldViewTest : GameUiFixture {
    GameScreenView* screen = nullptr;
    WorldView* world = nullptr;

    // A saga settlement started the way the difficulty, clan and region screens start one.
    void start_settlement(int tutorial = TUTORIAL_STEP_COUNT) {
        dismiss_title();
        // Set before the saga starts, because closing the arrival event further down can already
        // run a tutorial step; the construction test near the end passes TUTORIAL_CONSTRUCTION and
        // counts on that.
        data().profile.tutorial = tutorial;
        logic().modes().start_saga();
        run(0.6);
        logic().modes().select_difficulty(0);
        run(0.6);
        // Clan and region go straight into the record in place of a choice on their screens, so
        // they have to be there before start_game.
        data().game()->clan = 0;
        data().game()->region = 0;
        logic().modes().start_game();
        run(0.1);
        screen = dynamic_cast<GameScreenView*>(router->current_screen());
        // Fatal assertions need a function returning void, which is why the helper hands over its
        // results through the two fields.
        ASSERT_NE(screen, nullptr);
        world = screen->world();
        // The arrival event and whatever else the start opened, closed as a player would.
        for (int i = 0; i < 8 && session->router.top() != nullptr; ++i) {
            // One layer is closed per frame, so that a layer opened by the closing of another is
            // met on the next round. The limit of eight rounds keeps a layer that reopens itself
            // from hanging the test; the assertion on modal_layers then reports it.
            session->router.close_top();
            frame();
        }
        ASSERT_EQ(logic().modal_layers(), 0);
        // The tiles otherwise appear one after another over the first moments, as the start
        // sequence test shows. Skipping that lets a test find its neighbour tiles at once.
        world->appear_now();
        frame();
    }
    TileView* tile(const Cube& v) const { return world->tile(v); }
    // A real key, so the input map holds the action while it is down.
    void key(int scancode, bool down) { send(InputEvent::key(0, scancode, down)); }
    // Dereferences the current game, so it may only be called once a saga has been started.
    GameRecord& game() { return *data().game(); }
    // The first tile of the map drawn at each hexagon's top corner, in draw order.
    std::vector<Cube> drawn_tiles() const {
        // Works from the draw list of the last frame, so a test steps a frame after moving the
        // camera and before calling this. Each six-cornered shape is matched to a tile by where
        // its first vertex landed on the canvas.
        std::vector<Cube> out;
        const auto& cam = world->camera().camera();
        for (const auto& c : list.commands()) {
            if (c.kind != engine::DrawKind::GEOMETRY || c.vertex_count != 6) continue;
            Vec2 p = list.vertices()[c.first_vertex].position;
            for (const auto& [v, view] : world->tiles()) {
                // world_to_screen answers relative to the camera's own control, while the vertices
                // are in canvas coordinates, so the control's position is added. The top corner
                // lies 128 world units right of the view's position.
                Vec2 top = world->camera().global_rect().position() +
                           cam.world_to_screen(view->position() + Vec2{128, 0});
                // Half a pixel of slack absorbs rounding. Several shapes in a row on the same tile
                // count as one entry, but a tile that is drawn again after another one is listed
                // twice, which the count and the order check in the test then catch.
                if (std::abs(top.x - p.x) < 0.5f && std::abs(top.y - p.y) < 0.5f &&
                    (out.empty() || out.back() != v)) {
                    out.push_back(v);
                    break;
                }
            }
        }
        return out;
    }
};

TEST_F(WorldViewTest, settlement_map_is_drawn_row_by_row_from_the_back) {
    start_settlement();
    ASSERT_TRUE(world->all_appeared());
    EXPECT_EQ(world->tiles().size(), game().world.size());
    // A larger zoom shows more land: the wheel test goes from 1.0 to 0.9 on wheel up and finds the
    // upper bound at 2.0. So 1.9 is nearly the widest view.
    world->camera().set_zoom(1.9f);
    frame();
    std::vector<Cube> order = drawn_tiles();
    // Every starting tile is in view at this zoom and drawn once.
    ASSERT_EQ(order.size(), game().world.size());
    for (std::size_t i = 1; i < order.size(); ++i) {
        const Cube &a = order[i - 1], &b = order[i];
        // Smaller y is further back, and within a row x runs upwards: (0,0,0) comes before
        // (1,0,-1), and both come before (-1,1,0). The comparison is strict, so a tile following
        // itself would fail too.
        EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x)) << "tile " << i << " drawn out of order";
    }
}

TEST_F(WorldViewTest, start_sequence_leaves_out_one_two_and_three_of_the_first_rings_then_shows_all) {
    // The start is spelled out here because start_settlement ends with appear_now, which would cut
    // short the very sequence being watched.
    dismiss_title();
    logic().modes().start_saga();
    run(0.6);
    logic().modes().select_difficulty(0);
    run(0.6);
    logic().modes().start_game();
    // A single frame only: the next check needs the homestead alone, and more tiles are expected
    // within 0.3 seconds.
    frame();
    auto* s = dynamic_cast<GameScreenView*>(router->current_screen());
    ASSERT_NE(s, nullptr);
    // The homestead comes first; the rest appear over the next moments.
    EXPECT_EQ(s->world()->tiles().size(), 1u);
    EXPECT_NE(s->world()->tile(Cube{0, 0, 0}), nullptr);
    run(0.3);
    EXPECT_GT(s->world()->tiles().size(), 3u);
    run(3);
    EXPECT_TRUE(s->world()->all_appeared());
}

TEST_F(WorldViewTest, keyboard_explores_a_tile_with_focus_and_accept_twice) {
    start_settlement();
    // Enough hearts that the second accept is not refused; with none, the same keys only raise a
    // "not enough" note, as the refusals test shows.
    game().currency = 1000;
    const Cube right{1, 0, -1};
    ASSERT_NE(tile(right), nullptr);
    tile(Cube{0, 0, 0})->grab_focus();
    tap("ui_right");
    ASSERT_EQ(focused(), tile(right));
    ASSERT_EQ(game().world.find(right)->state, STATE_UNEXPLORED);
    // The first accept only selects: the tile's status is still empty after it. The second accept,
    // on the tile already selected, starts the exploration.
    tap("ui_accept");
    ASSERT_TRUE(logic().selected_tile().has_value());
    EXPECT_EQ(*logic().selected_tile(), right);
    EXPECT_TRUE(game().world.find(right)->status.empty());
    tap("ui_accept");
    ASSERT_FALSE(game().world.find(right)->status.empty());
    EXPECT_EQ(game().world.find(right)->active_status()->type, STATUS_EXPLORING);
    // The exploration runs on the clock and the new land gets its views.
    logic().clock().set_paused_hard(false);
    std::size_t before = game().world.size();
    // At most 2400 frames, 40 seconds at sixty a second, and fewer once the state changes. Layers
    // that open on the way are closed in each round, since an open one would hold up the clock the
    // exploration runs on.
    for (int i = 0; i < 60 * 40 && game().world.find(right)->state == STATE_UNEXPLORED; ++i) {
        frame();
        while (session->router.top() != nullptr) session->router.close_top();
    }
    EXPECT_GT(game().world.find(right)->state, STATE_UNEXPLORED);
    run(2);
    // Exploring need not add land, so an equal count passes and only a loss fails. The two seconds
    // before it give new tiles time to finish appearing.
    EXPECT_GE(game().world.size(), before);
    EXPECT_TRUE(world->all_appeared());
}

TEST_F(WorldViewTest, arrows_move_between_neighbours_and_repeat_at_most_every_200_ms) {
    start_settlement();
    const Cube home{0, 0, 0};
    struct Case {
        const char* action;
        Cube to;
    };
    // Up goes to the top-left neighbour and down to the bottom-right one on a keyboard.
    for (const Case& c : {Case{"ui_right", {1, 0, -1}}, Case{"ui_left", {-1, 0, 1}},
                          Case{"ui_up", {0, -1, 1}}, Case{"ui_down", {0, 1, -1}}}) {
        tile(home)->grab_focus();
        // Waits out the 200 ms limit, so that the press of the previous case cannot swallow this
        // one.
        run(0.25);
        tap(c.action);
        EXPECT_EQ(focused(), tile(c.to)) << c.action;
    }
    // A second press within 200 ms does nothing; held, the move repeats after the wait.
    tile(home)->grab_focus();
    run(0.25);
    tap("ui_right");
    tap("ui_right");
    EXPECT_EQ(focused(), tile(Cube{1, 0, -1}));
    // Starts one tile further left so that there is room for two moves: the press goes from
    // (-1,0,1) to the homestead and the repeat on to (1,0,-1). In the 0.25 seconds held, one wait
    // of 0.2 fits and a second does not.
    tile(Cube{-1, 0, 1})->grab_focus();
    run(0.25);
    key(SDL_SCANCODE_RIGHT, true);
    EXPECT_EQ(focused(), tile(home));
    run(0.25);
    key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(focused(), tile(Cube{1, 0, -1}));
    // With nothing on the map focused, any direction focuses the homestead.
    focused()->release_focus();
    run(0.25);
    tap("ui_left");
    EXPECT_EQ(focused(), tile(home));
}

TEST_F(WorldViewTest, controller_down_goes_to_the_bottom_left_neighbour) {
    start_settlement();
    // Straight down lies between two neighbours, (0,1,-1) and (-1,1,0). The action is the same as
    // in the keyboard test; the control scheme alone decides which of the two gets the focus.
    controls->scheme = Controls::CONTROLLER;
    tile(Cube{0, 0, 0})->grab_focus();
    run(0.25);
    tap("ui_down");
    EXPECT_EQ(focused(), tile(Cube{-1, 1, 0}));
}

TEST_F(WorldViewTest, mouse_click_selects_then_explores_and_a_drag_does_not) {
    start_settlement();
    game().currency = 1000;
    const Cube left{1, 0, -1};
    TileView* t = tile(left);
    ASSERT_EQ(game().world.find(left)->state, STATE_UNEXPLORED);
    click(t);
    EXPECT_EQ(focused(), t);
    ASSERT_TRUE(logic().selected_tile().has_value());
    EXPECT_EQ(*logic().selected_tile(), left);
    // A press that drags the map by more than 10 pixels is no click.
    Vec2 p = t->global_rect().center();
    // The tile is already selected, so a plain press and release here would explore it. The status
    // staying empty after the release therefore shows that the 30 pixel drag took the click away.
    send(InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p));
    send(InputEvent::mouse_motion(p + Vec2{30, 0}, {30, 0}, 1));
    EXPECT_TRUE(world->camera().is_moving());
    send(InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p + Vec2{30, 0}));
    EXPECT_TRUE(game().world.find(left)->status.empty());
    // A real second click explores.
    frame();
    click(t);
    ASSERT_FALSE(game().world.find(left)->status.empty());
    EXPECT_EQ(game().world.find(left)->active_status()->type, STATUS_EXPLORING);
}

TEST_F(WorldViewTest, refusals_and_completions_float_above_their_tile) {
    start_settlement();
    // With no hearts the second accept is refused. The first accept below only selects and raises
    // no note, hence exactly one pop.
    game().currency = 0;
    const Cube right{1, 0, -1};
    tile(Cube{0, 0, 0})->grab_focus();
    tap("ui_right");
    tap("ui_accept");
    tap("ui_accept");
    ASSERT_EQ(tile(right)->pops().size(), 1u);
    EXPECT_EQ(tile(right)->pops()[0].text, tr("T_UI_NOT_ENOUGH_HEART"));
    run(TileView::POP_SECONDS + 0.1);
    EXPECT_TRUE(tile(right)->pops().empty());
    // Refusals and completions alike stand on the note's cloth, over grass, sea or snow: their
    // colours must read on it as text.
    tap("ui_accept");
    // The completion is announced by hand, without building anything. Together with the refusal
    // from the accept just before it, two notes stand on the tile at once, so both colours are
    // checked in one pass.
    session->game_screen.tile_actions()->pop_label.emit(
        right, KeyedText{"T_UI_ACTION_COMPLETED", {{"action", "T_BUILDING_HOUSE"}}});
    ASSERT_EQ(tile(right)->pops().size(), 2u);
    for (const TileView::Pop& p : tile(right)->pops())
        EXPECT_GE(palette::contrast(p.color, palette::cloth_light), 4.5) << p.text;
}

TEST_F(WorldViewTest, camera_limits_follow_the_outermost_tiles_with_their_margins) {
    start_settlement();
    engine::Rect box = world->limit_box();
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& [v, view] : world->tiles()) {
        left = std::min(left, view->position().x);
        right = std::max(right, view->position().x);
        top = std::min(top, view->position().y);
        bottom = std::max(bottom, view->position().y);
    }
    EXPECT_FLOAT_EQ(box.x, left);
    EXPECT_FLOAT_EQ(box.x + box.w, right);
    EXPECT_FLOAT_EQ(box.y, top);
    EXPECT_FLOAT_EQ(box.y + box.h, bottom);
    MapCamera& cam = world->camera();
    // Far beyond any limit, so that the clamp alone decides where the camera stops: 4096 past the
    // outermost tile sideways and 2080 up or down. The second move is twice as long, to cross the
    // whole range from the opposite corner.
    cam.move({-1e6f, -1e6f});
    EXPECT_FLOAT_EQ(cam.position().x, left - 4096);
    EXPECT_FLOAT_EQ(cam.position().y, top - 2080);
    cam.move({2e6f, 2e6f});
    EXPECT_FLOAT_EQ(cam.position().x, right + 4096);
    EXPECT_FLOAT_EQ(cam.position().y, bottom + 2080);
}

TEST_F(WorldViewTest, wheel_zooms_around_the_pointer_and_stops_at_the_bounds) {
    start_settlement();
    MapCamera& cam = world->camera();
    int signals = 0;
    auto tap_zoom = cam.zoom_changed.connect([&] { ++signals; });
    const Vec2 pointer{1400, 300};
    // The world point under a canvas position: the camera's control has its own place on the
    // canvas, which has to come off before the camera converts.
    auto world_at = [&](Vec2 canvas) {
        return cam.camera().screen_to_world(canvas - cam.global_rect().position());
    };

    cam.set_zoom(1.0f);
    // Cleared after set_zoom, so that the count below holds the wheel's signals and none from the
    // setup.
    signals = 0;
    Vec2 before = world_at(pointer);
    send(InputEvent::mouse_button(engine::MOUSE_BUTTON_WHEEL_UP, true, pointer));
    EXPECT_NEAR(cam.zoom(), 0.9f, 1e-5);
    EXPECT_EQ(signals, 1);
    Vec2 after = world_at(pointer);
    // The world point under the pointer is the same before and after, which means the camera has
    // to shift along with the zoom whenever the pointer is off its middle.
    EXPECT_NEAR(after.x, before.x, 0.01);
    EXPECT_NEAR(after.y, before.y, 0.01);

    // A wheel step is 0.1, so 0.55 would become 0.45 and is held at 0.5. A step cut short by the
    // bound sends no signal and leaves the position alone, although the zoom itself still changes.
    cam.set_zoom(0.55f);
    signals = 0;
    Vec2 pos = cam.position();
    send(InputEvent::mouse_button(engine::MOUSE_BUTTON_WHEEL_UP, true, pointer));
    EXPECT_FLOAT_EQ(cam.zoom(), 0.5f);
    EXPECT_TRUE(cam.zoomed_to_min());
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(cam.position(), pos);

    // The same at the other end: 1.95 plus 0.1 would be 2.05 and is held at 2.0.
    cam.set_zoom(1.95f);
    send(InputEvent::mouse_button(engine::MOUSE_BUTTON_WHEEL_DOWN, true, pointer));
    EXPECT_FLOAT_EQ(cam.zoom(), 2.0f);
    EXPECT_TRUE(cam.zoomed_to_max());
}

TEST_F(WorldViewTest, pinch_zooms_two_percent_past_five_pixels_and_an_overlay_ends_the_drag) {
    start_settlement();
    MapCamera& cam = world->camera();
    cam.set_zoom(1.0f);
    send(InputEvent::touch(0, true, {900, 500}));
    send(InputEvent::touch(1, true, {1000, 500}));
    // Four pixels further apart: below the sensitivity.
    send(InputEvent::drag(1, {1004, 500}, {4, 0}));
    EXPECT_FLOAT_EQ(cam.zoom(), 1.0f);
    // This drag is only 2 pixels, but the fingers are now 106 apart instead of 100. The distance
    // adds up over the drags until it passes five pixels; measured drag by drag, neither 4 nor 2
    // would ever zoom.
    send(InputEvent::drag(1, {1006, 500}, {2, 0}));
    EXPECT_NEAR(cam.zoom(), 0.98f, 1e-5);
    logic().open_overlay("menu");
    frame();
    // The fingers are never lifted in this test, so the held presses are dropped by the overlay's
    // opening. Without that, the drag of the first finger below would still pull the map along
    // behind the menu.
    EXPECT_EQ(cam.presses_held(), 0u);
    Vec2 pos = cam.position();
    send(InputEvent::drag(0, {800, 500}, {-100, 0}));
    EXPECT_EQ(cam.position(), pos);
}

TEST_F(WorldViewTest, pan_keys_move_the_camera_and_zoom_keys_zoom_until_an_overlay_opens) {
    start_settlement();
    MapCamera& cam = world->camera();
    Vec2 pos = cam.position();
    // Ten pixels a step at 60 steps a second.
    key(SDL_SCANCODE_D, true);
    run(0.5);
    key(SDL_SCANCODE_D, false);
    // Half a second is 30 steps of ten pixels, so 300; the tolerance of 20 allows two steps more
    // or less for where the press and the release fall.
    EXPECT_NEAR(cam.position().x, pos.x + 300, 20);
    cam.set_zoom(1.0f);
    key(SDL_SCANCODE_MINUS, true);
    frame();
    key(SDL_SCANCODE_MINUS, false);
    // One frame held adds one fifteenth to the zoom, from 1.0 to about 1.0667, which shows more
    // land.
    EXPECT_NEAR(cam.zoom(), 1.0f + 1.0f / 15, 1e-4);
    logic().open_overlay("menu");
    frame();
    pos = cam.position();
    key(SDL_SCANCODE_D, true);
    run(0.3);
    key(SDL_SCANCODE_D, false);
    EXPECT_EQ(cam.position(), pos);
}

TEST_F(WorldViewTest, snow_builds_over_winter_and_fades_after_the_first_year) {
    start_settlement();
    struct Case {
        int turn;
        double progress;
        float look;
    };
    // Turn decides whether a winter has gone before. At 0.05 of the year, turn 0 is bare while
    // turn 12 still shows half of last winter's snow, gone by 0.3. The new snow grows over the
    // second half of the year: 0.75 is halfway from 0.5 to 1.0 and gives 0.5.
    for (const Case& c : {Case{0, 0.05, 0}, Case{12, 0.05, 0.5f}, Case{12, 0.3, 0}, Case{12, 0.75, 0.5f},
                          Case{12, 1.0, 1.0f}}) {
        game().turn = c.turn;
        logic().tick.emit(0, c.progress, 0);
        EXPECT_NEAR(world->winter_look(), c.look, 1e-5) << c.turn << " " << c.progress;
    }
}

TEST_F(WorldViewTest, snow_falls_in_the_winter_half_and_the_sky_stands_still_while_paused) {
    start_settlement();
    // The last value is still winter, yet the snowfall has already stopped just short of the
    // year's end.
    for (const auto& [progress, falling] :
         {std::pair{0.3, false}, std::pair{0.55, true}, std::pair{0.995, false}}) {
        logic().tick.emit(0, progress, 0);
        EXPECT_EQ(world->snow_falling(), falling) << progress;
        EXPECT_EQ(world->snow().is_emitting(), falling) << progress;
    }
    game().turn = 8;  // two thirds into the first year
    logic().clock().set_paused_hard(false);
    run(1.0);
    ASSERT_FALSE(world->snow().particles().empty());
    const std::vector<Weather::Cloud> before = world->weather().clouds();
    ASSERT_FALSE(before.empty());
    // The position is copied, as are the clouds above, because the particles move on in place and
    // a reference would compare equal to itself.
    const engine::Vec2 flake = world->snow().particles().front().position;

    logic().clock().set_paused_hard(true);
    run(1.0);
    EXPECT_EQ(world->snow().particles().front().position, flake);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(world->weather().clouds()[i].position, before[i].position);

    logic().clock().set_paused_hard(false);
    run(0.5);
    EXPECT_NE(world->snow().particles().front().position, flake);
    // The clouds drift to the left, so x has to have become smaller.
    EXPECT_LT(world->weather().clouds()[0].position.x, before[0].position.x);

    // The snow comes from above the view's middle, scaled with the zoom so it covers the view.
    world->camera().set_zoom(1.5f);
    frame();
    const engine::Vec2 expected = world->camera().position() - engine::Vec2{0, WorldView::SNOW_ABOVE * 1.5f};
    EXPECT_NEAR(world->snow().position().x, expected.x, 0.01);
    EXPECT_NEAR(world->snow().position().y, expected.y, 0.01);
    EXPECT_FLOAT_EQ(world->snow().scale().x, 1.5f);
}

// The year's number stands where each language puts it: before the counter word in Japanese and
// Turkish, inside it in Chinese, never glued after a bare word ("年 2").
TEST_F(WorldViewTest, year_banner_puts_the_number_where_the_language_does) {
    start_settlement();
    // Twelve turns make a year and the first year is 1, so turn 24 gives 24 / 12 + 1 = 3.
    game().turn = 24;
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Year 3"},   {"de", "Jahr 3"}, {"ja", "3年目"}, {"zh", "第3年"},
        {"zh_HK", "第3年"}, {"tr", "3. Yıl"}, {"is", "3. ár"},
    };
    for (const auto& [locale, heading] : cases) {
        ASSERT_TRUE(translation().set_locale(locale));
        logic().season_changed.emit(WINTER);
        ASSERT_NE(screen->year_banner(), nullptr) << locale;
        EXPECT_EQ(screen->year_banner()->year_text(), heading) << locale;
        // Lets the banner run out, so that the next locale is read from a banner of its own.
        run(YearBanner::SECONDS + 0.2);
    }
    translation().set_locale("en");
}

// The rules name a tile by keys; the panel is the map's to translate and follows a switch at once.
TEST_F(WorldViewTest, the_name_panel_follows_a_language_switch_without_another_change) {
    start_settlement();
    TileView* home = tile(Cube{0, 0, 0});
    ASSERT_NE(home, nullptr);
    const std::string english = home->name_panel();
    EXPECT_EQ(english, tr("T_BUILDING_HOMESTEAD"));
    for (const char* locale : {"de", "keys", "en"}) {
        ASSERT_TRUE(translation().set_locale(locale));
        // No frame is stepped between the switch and the check: the panel has to give the new text
        // as soon as the signal has been sent.
        language_switched().emit();
        EXPECT_EQ(home->name_panel(), tr("T_BUILDING_HOMESTEAD")) << locale;
    }
    EXPECT_EQ(home->name_panel(), english);
}

TEST_F(WorldViewTest, year_banner_after_winter_shows_the_new_year_and_toll_then_goes) {
    start_settlement();
    // Turn 12 is the first turn of the second year, hence "Year 2" below. The toll is shown as the
    // range from winter.min to winter.max.
    game().turn = 12;
    game().winter.min = 30;
    game().winter.max = 55;
    logic().season_changed.emit(SUMMER);
    EXPECT_EQ(screen->year_banner(), nullptr);
    logic().season_changed.emit(WINTER);
    ASSERT_NE(screen->year_banner(), nullptr);
    EXPECT_EQ(screen->year_banner()->year_text(), "Year 2");
    EXPECT_EQ(screen->year_banner()->toll_text(), "30\u201355");
    // It asks no layer of its own: the clock keeps running under it.
    EXPECT_EQ(logic().modal_layers(), 0);
    run(YearBanner::SECONDS + 0.2);
    EXPECT_EQ(screen->year_banner(), nullptr);

    // On a screen with a notch the banner sits below the safe area's top, scaled from window pixels
    // (here a window at half the canvas size: 30 pixels are 60 canvas units).
    tree.set_canvas_to_window({{0.5f, 0.5f}, {0, 0}});
    tree.set_safe_area({30, 0, 0, 0});
    logic().season_changed.emit(WINTER);
    frame();
    ASSERT_NE(screen->year_banner(), nullptr);
    const float notched = screen->year_banner()->global_rect().y;
    run(YearBanner::SECONDS + 0.2);
    // Only the inset is removed and the half-size window stays, so the difference between the two
    // banners is the inset alone: 30 / 0.5 = 60.
    tree.set_safe_area({});
    logic().season_changed.emit(WINTER);
    frame();
    ASSERT_NE(screen->year_banner(), nullptr);
    EXPECT_FLOAT_EQ(notched - screen->year_banner()->global_rect().y, 60.0f);
}

TEST_F(WorldViewTest, settlement_overlays_open_over_the_map_and_close_with_the_core) {
    start_settlement();
    logic().open_overlay("home");
    frame();
    ASSERT_EQ(screen->overlays().size(), 1u);
    EXPECT_EQ(screen->overlays()[0]->key(), "home");
    session->router.close_top();
    // The overlay is closed through the router, not through its view; the map screen has to follow
    // and drop the view shortly after.
    run(0.1);
    EXPECT_TRUE(screen->overlays().empty());
}

}  // namespace
}  // namespace hx::game::test

namespace hx::game::test {
namespace {

TEST_F(WorldViewTest, tiles_grow_in_rise_to_the_focus_and_lose_their_fog_as_they_are_explored) {
    start_settlement();
    const Cube right{1, 0, -1};
    TileView* home = tile(Cube{0, 0, 0});
    TileView* t = tile(right);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(home->anim_scale(), 1.0f) << "the homestead is there from the start";

    // A tile that appears now grows in, and stands at its size once the appearance is over.
    const Cube far{4, -4, 0};
    // Only the record is added here. The map makes the view for it in the frames that follow, and
    // the tile is caught while it is still growing.
    data().add_tile(far);
    frame();
    frame();
    ASSERT_NE(tile(far), nullptr);
    EXPECT_LT(tile(far)->anim_scale(), 1.0f);
    run(TileView::APPEAR_SECONDS + 0.05);
    EXPECT_FLOAT_EQ(tile(far)->anim_scale(), 1.0f);

    // The focused tile rises a little, the selected one more; both settle back.
    t->grab_focus();
    run(TileView::LIFT_SECONDS + 0.05);
    EXPECT_FLOAT_EQ(t->lift(), TileView::FOCUS_LIFT);
    logic().tile_select(right);
    run(TileView::LIFT_SECONDS + 0.05);
    EXPECT_FLOAT_EQ(t->lift(), TileView::SELECT_LIFT);
    logic().tile_deselect();
    home->grab_focus();
    // Twice the usual time, since the tile has to come down from the selected height all the way
    // to the ground, not just to the height of the focus.
    run(2 * TileView::LIFT_SECONDS + 0.05);
    EXPECT_FLOAT_EQ(t->lift(), 0.0f);
    EXPECT_FLOAT_EQ(home->lift(), TileView::FOCUS_LIFT);

    // Explored: the fog that covered it lifts over a moment.
    ASSERT_EQ(t->fog_left(), 1.0f);
    // Written straight into the record, with no signal sent: the view has to notice the change
    // itself in the next frame and start lifting the fog from there.
    game().world.find(right)->state = STATE_BUILDABLE;
    frame();
    EXPECT_GT(t->fog_left(), 0.8f);
    run(TileView::EXPLORE_SECONDS / 2);
    EXPECT_GT(t->fog_left(), 0.0f);
    EXPECT_LT(t->fog_left(), 0.8f);
    run(TileView::EXPLORE_SECONDS / 2 + 0.05);
    EXPECT_EQ(t->fog_left(), 0.0f);

    // Switching the marks back on fades them in.
    logic().set_tile_overlay_visible(false);
    // The view needs a frame with the marks off; switching off and on within one frame could go by
    // without a fade to look at.
    frame();
    logic().set_tile_overlay_visible(true);
    frame();
    EXPECT_LT(t->marks_opacity(), 1.0f);
    run(TileView::OVERLAYS_SECONDS + 0.05);
    EXPECT_EQ(t->marks_opacity(), 1.0f);
}

TEST_F(WorldViewTest, the_progress_ring_and_the_aurora_stay_on_their_tile_wherever_the_camera_is) {
    start_settlement();
    const Cube right{1, 0, -1};
    TileView* t = tile(right);
    ASSERT_NE(t, nullptr);
    session->game_screen.tile_actions()->explore(right);
    // Away from the homestead and zoomed: raw triangles went through the camera twice once.
    world->camera().set_zoom(1.5f);
    world->camera().camera().set_position({900, 500});
    frame();
    frame();
    // The ring's middle in the tile's own coordinates, carried through the tile's whole transform,
    // camera included. The radius of 40 is scaled the same way, so place and size both follow the
    // zoom.
    const engine::Vec2 expected = t->global_transform().apply(engine::Vec2{128, 96});
    const float radius = 40 * t->global_transform().scale.x;
    bool found = false;
    for (const auto& c : list.commands()) {
        // A ring is made of many triangles, while a hexagon has six vertices. The vertex count
        // sorts out small shapes first, and the bounding box then has to match the ring's diameter
        // and middle.
        if (c.kind != engine::DrawKind::GEOMETRY || c.vertex_count < 60) continue;
        const engine::Rect& b = c.dst;
        if (std::abs(b.w - 2 * radius) < 2 && std::abs(b.x + b.w / 2 - expected.x) < 1.5f &&
            std::abs(b.y + b.h / 2 - expected.y) < 1.5f)
            found = true;
    }
    EXPECT_TRUE(found) << "no ring round " << expected.x << "," << expected.y;
}

TEST(TileArtScale, pictures_are_made_for_the_zoom_steps_and_a_hair_past_one_keeps_it) {
    // Device pixels per world pixel -> the scale the pictures are made at: never enlarged by more
    // than the 2 % a tween or the wheel leaves past a step, otherwise only ever shrunk.
    const std::vector<std::pair<float, float>> cases{
        {0.1f, 0.25f}, {0.25f, 0.25f}, {0.2502f, 0.25f}, {0.3f, 0.5f}, {0.5f, 0.5f}, {0.50025f, 0.5f},
        {0.667f, 1},   {1, 1},         {1.015f, 1},      {1.05f, 2},   {3, 2}};
    // 0.2502 is within 2 % of the 0.25 step and stays there, while 0.3 moves up to 0.5; likewise
    // 1.015 keeps 1 and 1.05 takes 2. The ends are fixed: 0.1 still gets 0.25, and 3 gets the
    // largest, 2.
    for (const auto& [screen, picture] : cases) EXPECT_EQ(TileArt::scale_for(screen), picture) << screen;
}

TEST(TileRing, notches_mark_the_whole_moons_of_an_action) {
    struct Case {
        double seconds;
        std::vector<double> degrees;
    };
    // The angles fit a moon of five seconds: 15 seconds give a notch every 360 * 5 / 15 = 120
    // degrees. The 12.5 row counts as 12 whole seconds, giving 150 and 300 rather than 144 and
    // 288. An action of one moon or less has no notch.
    for (const Case& c : {Case{5, {}}, Case{4, {}}, Case{15, {120, 240, 360}}, Case{12.5, {150, 300}},
                          Case{30, {60, 120, 180, 240, 300, 360}}}) {
        std::vector<double> got = ring_notch_angles(c.seconds);
        ASSERT_EQ(got.size(), c.degrees.size()) << c.seconds;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.degrees[i], 1e-9) << c.seconds;
    }
}

TEST_F(WorldViewTest, focusing_a_building_outlines_what_belongs_with_it) {
    start_settlement();
    GameRecord& g = game();
    auto put = [&](const Cube& c, const char* key) {
        TileRecord* t = g.world.find(c);
        ASSERT_NE(t, nullptr);
        // Only the record changes here. The outlines are worked out when the focus moves, so each
        // use of put is followed by a fresh grab_focus.
        t->state = STATE_BUILDING;
        t->building = key;
    };
    const Cube a{1, 0, -1}, b{-1, 0, 1}, c{0, 1, -1}, d{0, -1, 1};
    put(a, "house");
    put(b, "house");
    put(c, "gothi");
    put(d, "sacred_grove");
    auto outlined = [&] {
        std::vector<Cube> out;
        for (const auto& [v, view] : world->tiles())
            if (view->cluster()) out.push_back(v);
        return out;
    };
    // The two houses stand on opposite sides of the homestead, so like buildings are outlined
    // without touching. The focused tile itself is not in the list.
    tile(a)->grab_focus();
    EXPECT_EQ(outlined(), std::vector<Cube>{b});
    // The gothi's sacred site is not next to it: nothing.
    tile(c)->grab_focus();
    EXPECT_TRUE(outlined().empty());
    put(Cube{1, 1, -2}, "sacred_grove");
    // The gothi already has the focus, and grabbing it again would change nothing. Going away and
    // back makes the map work out the outline anew, now with a grove at (1,1,-2), right beside the
    // gothi at (0,1,-1).
    tile(a)->grab_focus();
    tile(c)->grab_focus();
    EXPECT_EQ(outlined(), (std::vector<Cube>{Cube{1, 1, -2}}));
    // A producer outlines its vacant land.
    put(a, "hunter");
    g.vacant.set(a, {Cube{2, -1, -1}, Cube{2, 0, -2}});
    tile(a)->grab_focus();
    // The vacant land is set by hand and may lie beyond the tiles the map has, so only those with
    // a view are checked.
    for (const Cube& v : {Cube{2, -1, -1}, Cube{2, 0, -2}})
        if (tile(v) != nullptr) {
            EXPECT_TRUE(tile(v)->cluster());
        }
    tile(Cube{0, 0, 0})->grab_focus();
    g.vacant.set(Cube{0, 0, 0}, {});
    // No building was put on this tile, so focusing it has to clear what the producer outlined.
    tile(Cube{-1, 1, 0})->grab_focus();
    EXPECT_TRUE(outlined().empty());
}

TEST_F(WorldViewTest, tile_marks_follow_the_record_and_the_overlay_switch) {
    start_settlement();
    GameRecord& g = game();
    const Cube land{1, 0, -1}, pasture{-1, 0, 1}, hunter{0, 1, -1};
    for (const auto& [c, key] : {std::pair{pasture, "pasture"}, std::pair{hunter, "hunter"}}) {
        g.world.find(c)->state = STATE_BUILDING;
        g.world.find(c)->building = key;
    }
    g.vacant.set(pasture, {land});
    g.vacant.set(hunter, {land});
    // Both producers count the same tile, so it carries two marks, the pasture's first. The props
    // further down come in another order, with the hunter's first.
    EXPECT_EQ(tile(land)->vacant_marks(), (std::vector<std::string>{"pasture", "hunter"}));
    EXPECT_TRUE(tile(hunter)->vacant_marks().empty());
    // A reference into the record, so the writes to t below reach the tile's view directly. No
    // frame is stepped in between: the marks, props and panel are read from the record at the
    // moment they are asked for.
    TileRecord& t = *g.world.find(land);
    t.state = STATE_BUILDABLE;
    t.quality = QUALITY_HIGH;
    EXPECT_TRUE(tile(land)->quality_mark());
    TileView* home = tile(Cube{0, 0, 0});
    EXPECT_EQ(home->completion_dots(), 0);
    const std::string terrain = tr(Config::terrain_of(g.world.find(pasture)->terrain)->name);
    EXPECT_EQ(tile(pasture)->name_panel(), terrain + " \u2013 " + tr("T_BUILDING_PASTURE"));
    logic().set_tile_overlay_visible(false);
    EXPECT_FALSE(tile(land)->quality_mark());
    // -1 means no dots are shown at all, unlike the 0 above, which is a homestead without
    // upgrades.
    EXPECT_EQ(home->completion_dots(), -1);
    EXPECT_EQ(home->name_panel(), "");
    EXPECT_EQ(tile(pasture)->name_panel(), "");
    logic().set_tile_overlay_visible(true);
    // The quality is still high in the record, but an unexplored tile must not give it away,
    // neither by its mark nor by the name of its terrain.
    t.state = STATE_UNEXPLORED;
    EXPECT_FALSE(tile(land)->quality_mark());
    EXPECT_EQ(tile(land)->name_panel(), tr("T_UI_UNEXPLORED"));

    // The producers' props grow on the land they count, in the buildings table's order, whatever the
    // overlay switch; a landmark or a curiosity keeps its own look, an event's tile grows them too.
    struct PropCase {
        int unique;
        std::vector<std::string> props;
    };
    const std::vector<std::string> both{"tiles/prefab_props/vacant_hunter",
                                        "tiles/prefab_props/vacant_pasture"};
    // UNIQUE_NONE and 0 are different values: the first is an ordinary tile and grows both props,
    // the second is a special one and grows none.
    for (const PropCase& c : {PropCase{UNIQUE_NONE, both}, PropCase{UNIQUE_EVENT, both},
                              PropCase{UNIQUE_LANDMARK, {}}, PropCase{0, {}}}) {
        t.unique = c.unique;
        EXPECT_EQ(tile(land)->vacant_props(), c.props) << c.unique;
        EXPECT_EQ(tile(land)->vacant_marks().size(), 2u) << "the marks show either way";
    }
    t.unique = UNIQUE_NONE;
    logic().set_tile_overlay_visible(false);
    EXPECT_EQ(tile(land)->vacant_props(), both) << "the props are the land's, not an overlay";
    logic().set_tile_overlay_visible(true);
    g.vacant.set(hunter, {});
    EXPECT_EQ(tile(land)->vacant_props(), std::vector<std::string>{"tiles/prefab_props/vacant_pasture"});

    // The homestead's panel and dots follow its level, the panel without waiting for another change.
    EXPECT_EQ(home->name_panel(), tr("T_BUILDING_HOMESTEAD"));
    g.globals["homestead_upgrade"] = 2;
    EXPECT_EQ(home->completion_dots(), 2);
    EXPECT_EQ(home->name_panel(), tr("T_BUILDING_MEAD_HALL"));
}

TEST_F(WorldViewTest, only_the_first_unexplored_landmark_or_curiosity_shows_the_landmark_icon) {
    start_settlement();
    GameRecord& g = game();
    std::vector<Cube> unexplored;
    for (const auto& [c, t] : g.world)
        if (t.state == STATE_UNEXPLORED) unexplored.push_back(c);
    ASSERT_GE(unexplored.size(), 3u);
    // Clears whatever the generated map placed, so that the three tiles set next are the only
    // special ones.
    for (const Cube& c : unexplored) g.world.find(c)->unique = UNIQUE_NONE;
    g.world.find(unexplored[0])->unique = UNIQUE_EVENT;
    g.world.find(unexplored[1])->unique = 0;
    g.world.find(unexplored[2])->unique = UNIQUE_LANDMARK;
    // Unlike the marks, the landmark highlight is chosen in a call of its own, so it has to be
    // asked for after the records were changed by hand.
    world->refresh_landmark_highlight();
    std::vector<Cube> creation;
    for (const auto& [c, view] : world->tiles())
        if (view->landmark_icon()) creation.push_back(c);
    // Two tiles qualify, the one set to 0 and the landmark, but only one may show the icon. Which
    // of them comes first depends on the map's order, so the test only rules out the event.
    ASSERT_EQ(creation.size(), 1u);
    EXPECT_NE(creation[0], unexplored[0]) << "an event never shows it";
    EXPECT_TRUE(tile(unexplored[0])->has_aurora());
    g.world.find(unexplored[0])->state = STATE_BUILDABLE;
    EXPECT_FALSE(tile(unexplored[0])->has_aurora());
}

TEST_F(WorldViewTest, harvest_raises_each_producing_tiles_hearts_for_a_moment) {
    start_settlement();
    logic().clock().set_paused_hard(false);
    const Cube a{1, 0, -1}, b{-1, 0, 1};
    game().world.find(a)->currency_gain = 3;
    game().world.find(b)->currency_gain = 0;
    // The harvest is announced by hand, and each tile takes its number of hearts from the
    // currency_gain in its record.
    logic().currency_harvested.emit();
    EXPECT_EQ(tile(a)->props().harvest_hearts(), 3);
    EXPECT_EQ(tile(b)->props().harvest_hearts(), 0) << "a tile that yields nothing shows no hearts";
    run(TileProps::HARVEST_SECONDS + 0.1);
    EXPECT_EQ(tile(a)->props().harvest_hearts(), 0);
}

TEST_F(WorldViewTest, tutorial_construction_step_flies_to_the_first_sea_tile_then_opens_the_tutorial) {
    start_settlement(TUTORIAL_CONSTRUCTION);
    // Closing the arrival event ran the step: the sea tile is selected and the camera is on its way.
    ASSERT_TRUE(logic().selected_tile().has_value());
    EXPECT_EQ(*logic().selected_tile(), World::TUTORIAL_SEA);
    run(0.3);
    const auto centre = Hex::grid_to_global_center(World::TUTORIAL_SEA);
    EXPECT_NEAR(world->camera().position().x, centre.x, 0.5);
    EXPECT_NEAR(world->camera().position().y, centre.y, 0.5);
    // start_settlement has already checked that no modal layer was open, so the tutorial was
    // opened during the 0.3 seconds of the camera's flight, not before it.
    ASSERT_NE(session->router.top(), nullptr);
    EXPECT_EQ(session->router.top()->key, "tutorial");
}

TEST_F(WorldViewTest, a_fire_set_by_an_event_draws_the_camera_there_as_the_event_closes) {
    start_settlement();
    const Cube first{1, 0, -1}, second{-1, 1, 0};
    logic().open_overlay("event");
    frame();
    // Both fires are reported while the event is still open, and the camera is checked only after
    // it closes. With two of them, the last one reported is where it goes.
    logic().building_burned.emit(first);
    logic().building_burned.emit(second);
    session->router.close_top();
    run(0.3);
    const auto centre = Hex::grid_to_global_center(second);
    EXPECT_NEAR(world->camera().position().x, centre.x, 0.5);
    EXPECT_NEAR(world->camera().position().y, centre.y, 0.5);
}

}  // namespace
}  // namespace hx::game::test
