// A new player's tutorial played in the window by input events alone, once with the keyboard, once
// with the mouse and once with a controller: from the title to the mastery tree, every step shown in
// order and pointing at its control, one fisherman paid once, and the next settlement made as any other.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/config/buildings.h"
#include "core/world/world_generation.h"
#include "game/overlays/build_overlay_view.h"
#include "game/overlays/home_overlay_view.h"
#include "game/overlays/settlement_over_view.h"
#include "game/overlays/tutorial_overlay_view.h"
#include "game/overlays/winter_overlay_view.h"
#include "game/screens/main_menu_screen.h"
#include "game/screens/region_screen_view.h"
#include "game/screens/saga_flow_page.h"
#include "game/screens/saga_screen_view.h"
#include "game/ui/ui_button.h"
#include "game/world/map_camera.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

using engine::InputEvent;
using engine::Rect;
using engine::Vec2;

enum class Hands { KEYBOARD, MOUSE, CONTROLLER };

std::string hands_name(const ::testing::TestParamInfo<Hands>& info) {
    switch (info.param) {
        case Hands::KEYBOARD:
            return "keyboard";
        case Hands::MOUSE:
            return "mouse";
        case Hands::CONTROLLER:
            return "controller";
    }
    return "?";
}

// Where each tile stands and what land it is, in creation order: what the generation decides.
std::vector<std::string> land(const OrderedMap<Cube, TileRecord>& world) {
    std::vector<std::string> out;
    for (const auto& [v, t] : world)
        out.push_back(cube_key(v) + " terrain " + std::to_string(t.terrain) + " quality " +
                      std::to_string(t.quality) + " unique " + std::to_string(t.unique));
    return out;
}

// The starting map a settlement's seed, region and rule values give, laid out afresh with the
// profile at that tutorial step.
std::vector<std::string> starting_map(const GameRecord& game, int tutorial) {
    FixedClock clock;
    Session scratch(std::make_unique<MemoryStorage>(), clock);
    scratch.data.profile.tutorial = tutorial;
    scratch.data.create_saga(GAME_TYPE_SAGA);
    GameRecord& g = *scratch.data.game();
    g = game;
    g.world = {};
    g.uniques.clear();
    g.sea_direction.reset();
    g.tiles_explored = 0;
    g.landmark = {};
    g.rng.state.reset();
    scratch.data.rng.init(g.rng);
    World(scratch.data)._spawn_world();
    return land(g.world);
}

struct TutorialJourney : GameUiFixture, ::testing::WithParamInterface<Hands> {
    TutorialJourney() { fresh_profile = true; }

    Hands hands() const { return GetParam(); }
    // Every event goes through the input scheme first, as the window sends it.
    void event(InputEvent e) {
        controls->observe(e);
        send(std::move(e));
    }
    void key(SDL_Scancode code) {
        event(InputEvent::key(SDL_GetKeyFromScancode(code), code, true));
        event(InputEvent::key(SDL_GetKeyFromScancode(code), code, false));
    }
    void pad(SDL_GameControllerButton button) {
        event(InputEvent::joy_button_event(0, button, true));
        event(InputEvent::joy_button_event(0, button, false));
    }
    void click_at(Vec2 p) {
        event(InputEvent::mouse_motion(p, {}));
        event(InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p));
        event(InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p));
    }
    // The page's action: Enter, A, or a click on the control that holds the focus (or on that one).
    void act(engine::Control* target = nullptr) {
        switch (hands()) {
            case Hands::KEYBOARD:
                if (target != nullptr) target->grab_focus();
                key(SDL_SCANCODE_RETURN);
                break;
            case Hands::CONTROLLER:
                if (target != nullptr) target->grab_focus();
                pad(SDL_CONTROLLER_BUTTON_A);
                break;
            case Hands::MOUSE: {
                // With nothing to aim at (the title), anywhere on the window.
                engine::Control* c = target != nullptr ? target : focused();
                click_at(c != nullptr ? c->global_rect().center() : Vec2{960, 540});
                break;
            }
        }
    }
    void pause_key() {
        if (hands() == Hands::KEYBOARD) key(SDL_SCANCODE_P);
        if (hands() == Hands::CONTROLLER) pad(SDL_CONTROLLER_BUTTON_X);
        if (hands() == Hands::MOUSE) act(bottom_bar()->pause_button());
    }

    TutorialOverlayView* tutorial() const { return top<TutorialOverlayView>(); }
    GameScreenView* game_screen() const { return dynamic_cast<GameScreenView*>(router->current_screen()); }
    template <class T>
    T* settlement_overlay() const {
        GameScreenView* s = game_screen();
        if (s == nullptr) return nullptr;
        auto all = s->overlays();
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }
    TopBar* top_bar() const { return find_in_bars<TopBar>(); }
    BottomBar* bottom_bar() const { return find_in_bars<BottomBar>(); }
    template <class T>
    T* find_in_bars() const {
        GameScreenView* s = game_screen();
        if (s == nullptr) return nullptr;
        for (std::size_t i = 0; i < s->bars_layer()->child_count(); ++i)
            if (auto* t = dynamic_cast<T*>(s->bars_layer()->child(i))) return t;
        return nullptr;
    }

    // Runs the game until the tutorial shows a step, as long as a player might wait.
    bool wait_for_tutorial(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (tutorial() != nullptr && !tutorial()->animating()) return true;
            frame();
        }
        return tutorial() != nullptr;
    }

    // The step on screen is the one expected and lights exactly its control (or the middle box);
    // then the player closes it as its hands allow: Enter, A, or a click in the lit rectangle.
    void answer(int step, const std::function<engine::Control*()>& control) {
        ASSERT_TRUE(wait_for_tutorial(8)) << "step " << step << " never showed";
        TutorialOverlayView* t = tutorial();
        ASSERT_EQ(t->step().step, step);
        frame();
        const Rect h = t->layout().highlight;
        Rect want{(1920 - 256) / 2.0f, (1080 - 208) / 2.0f, 256, 208};
        if (control) {
            engine::Control* c = control();
            ASSERT_NE(c, nullptr) << "step " << step << ": its control is not on screen";
            want = c->global_rect();
        }
        EXPECT_NEAR(h.x, want.x, 1) << "step " << step;
        EXPECT_NEAR(h.y, want.y, 1) << "step " << step;
        EXPECT_NEAR(h.w, want.w, 2) << "step " << step;
        EXPECT_NEAR(h.h, want.h, 2) << "step " << step;
        EXPECT_GT(h.w, 0) << "step " << step;
        if (hands() == Hands::MOUSE) {
            if (t->step().pointing()) {
                // A click beside the highlight does nothing.
                click_at({h.x - 30, h.y - 30});
                frame();
                ASSERT_EQ(tutorial(), t) << "step " << step << " closed on a click outside it";
            }
            click_at(h.center());
        } else {
            act();
        }
        for (int i = 0; i < 60 && tutorial() == t; ++i) frame();
        ASSERT_NE(tutorial(), t) << "step " << step << " did not close";
        EXPECT_EQ(data().profile.tutorial, step + 1);
    }

    // Whatever else the settlement shows (the arrival, an event), read and closed with the action.
    void close_settlement_notices() {
        for (int i = 0; i < 6; ++i) {
            run(0.6);
            const Router::Overlay* top = session->router.top();
            if (top == nullptr || top->key == "tutorial") return;
            ASSERT_NE(top->key, "winter");
            act();
        }
    }
    void next_page() {
        auto* page = dynamic_cast<SagaFlowPage*>(router->current_screen());
        ASSERT_NE(page, nullptr);
        act(hands() == Hands::MOUSE ? page->main_button() : nullptr);
        run(Screen::PAGE_SECONDS + 0.2);
    }
    // The share of each quarter of the map's view, between the bars, that the settlement's tiles
    // (explored or not) cover; the least of the four. A view with the land off to one side has a
    // quarter of open sea.
    double land_in_emptiest_quarter() const {
        WorldView* world = game_screen()->world();
        const auto& cam = world->camera().camera();
        const Vec2 at = world->camera().global_rect().position();
        const float top = top_bar()->global_rect().y + top_bar()->global_rect().h;
        const float bottom = bottom_bar()->global_rect().y;
        const float mid_x = 960, mid_y = (top + bottom) / 2;
        int on_land[4] = {}, points[4] = {};
        for (float y = top + 10; y < bottom; y += 20)
            for (float x = 10; x < 1920; x += 20) {
                const int q = (x < mid_x ? 0 : 1) + (y < mid_y ? 0 : 2);
                ++points[q];
                const Vec2 p = cam.screen_to_world(Vec2{x, y} - at);
                for (const auto& [v, view] : world->tiles()) {
                    const Vec2 d = p - (view->position() + Vec2{128, 104});
                    // The ellipse inside the tile's hexagon: a little less than the tile, never more.
                    if ((d.x / 128) * (d.x / 128) + (d.y / 104) * (d.y / 104) <= 1) {
                        ++on_land[q];
                        break;
                    }
                }
            }
        double least = 1;
        for (int q = 0; q < 4; ++q)
            if (points[q] > 0) least = std::min(least, static_cast<double>(on_land[q]) / points[q]);
        return least;
    }
    bool tile_in_view(const Cube& v) const {
        WorldView* world = game_screen()->world();
        const TileView* view = world->tile(v);
        if (view == nullptr) return false;
        const auto& cam = world->camera().camera();
        const Vec2 at = world->camera().global_rect().position();
        const Vec2 a = at + cam.world_to_screen(view->position());
        const Vec2 b = at + cam.world_to_screen(view->position() + Vec2{256, 208});
        const float top = top_bar()->global_rect().y + top_bar()->global_rect().h;
        return a.x >= 0 && b.x <= 1920 && a.y >= top && b.y <= bottom_bar()->global_rect().y;
    }
    int fishermen() {
        int n = 0;
        for (const auto& b : data().game()->buildings) n += b == "fisherman";
        for (const auto& b : data().game()->under_construction) n += b == "fisherman";
        return n;
    }
};

TEST_P(TutorialJourney, every_step_from_the_title_to_the_masteries_lights_its_control_and_builds_once) {
    run(1.5);
    act();  // the title's two steps
    run(0.8);
    act();
    run(0.8);

    answer(TUTORIAL_SAGA, [this] { return menu()->play_button(); });
    act(menu()->play_button());
    run(Screen::PAGE_SECONDS + 0.2);
    next_page();  // difficulty
    next_page();  // clan
    auto* region = dynamic_cast<RegionScreenView*>(router->current_screen());
    ASSERT_NE(region, nullptr);
    answer(TUTORIAL_SAGA_REGION,
           [region]() -> engine::Control* { return engine::as<engine::Control>(region->find_child("map")); });
    answer(TUTORIAL_SAGA_LANDMARK, [region] { return region->details()->landmark_line(); });
    next_page();  // the settlement starts
    run(3.0);
    ASSERT_NE(game_screen(), nullptr);
    ASSERT_EQ(data().game()->sea_direction, World::TUTORIAL_SEA)
        << "the first map is laid out for the tutorial";

    close_settlement_notices();
    answer(TUTORIAL_HEART, [this] { return top_bar()->heart_block(); });
    answer(TUTORIAL_TIME, [this] { return top_bar()->year_dial(); });
    answer(TUTORIAL_GAIN, [this] { return top_bar()->gain_anchor(); });
    // The view centred on the homestead, the middle of the land.
    const double land_round_home = land_in_emptiest_quarter();
    answer(TUTORIAL_HOMESTEAD, nullptr);
    answer(TUTORIAL_UPGRADE, [this] { return top_bar()->upgrade_bar(); });
    answer(TUTORIAL_CONSTRUCTION, nullptr);
    EXPECT_EQ(logic().selected_tile(), World::TUTORIAL_SEA);
    answer(TUTORIAL_CONSTRUCTION_MENU, [this] { return settlement_overlay<BuildOverlayView>()->details(); });

    // The press on the build button: paid once, one construction, one fisherman.
    const double heart = data().game()->currency;
    const double cost = session->game_screen.tile_actions()->construction_cost("fisherman");
    answer(TUTORIAL_CONSTRUCTION_ACTION,
           [this] { return settlement_overlay<BuildOverlayView>()->build_button(); });
    answer(TUTORIAL_EXPLORATION, nullptr);
    EXPECT_EQ(settlement_overlay<BuildOverlayView>(), nullptr) << "the build overlay has gone";
    EXPECT_DOUBLE_EQ(data().game()->currency, heart - cost);
    EXPECT_EQ(fishermen(), 1);
    EXPECT_EQ(logic().busy_builders(), 1);
    EXPECT_EQ(logic().selected_tile(), World::TUTORIAL_EXPLORE);

    answer(TUTORIAL_EXPLORATION_ACTION, nullptr);
    answer(TUTORIAL_EXPLORATION_UNIQUE, nullptr);
    const TileRecord* explored = data().game()->world.find(World::TUTORIAL_EXPLORE);
    ASSERT_NE(explored, nullptr);
    EXPECT_FALSE(explored->status.empty()) << "the exploration is under way";
    // The unique tile's step was read with that tile in the middle, at the edge of the land; the
    // view then settles where the homestead, the scout's tile and the unique one are all in sight
    // and the land reaches into every quarter of it, as it does round the homestead.
    run(0.5);
    for (const Cube& v : {World::HOME, World::TUTORIAL_EXPLORE, World::TUTORIAL_UNIQUE})
        EXPECT_TRUE(tile_in_view(v)) << cube_key(v) << " is out of sight";
    // Centred on the unique tile, a quarter of the view was nearly all sea (a fortieth of it land).
    EXPECT_GT(land_in_emptiest_quarter(), 0.4 * land_round_home) << "the view looks at the sea past the land";
    answer(TUTORIAL_PAUSE, [this] { return bottom_bar()->pause_button(); });

    // The clock runs once the player lifts the pause; the exploration ends and the tutorial goes on.
    if (logic().clock().is_paused_hard()) pause_key();
    frame();
    ASSERT_FALSE(logic().clock().is_paused());
    ASSERT_TRUE(wait_for_tutorial(60)) << "nothing showed when the exploration ended";
    EXPECT_EQ(data().game()->world.find(World::TUTORIAL_EXPLORE)->state, STATE_BUILDABLE);
    answer(TUTORIAL_EXPLORATION_FINISHED, nullptr);
    answer(TUTORIAL_WINTER, [this] { return top_bar()->toll_anchor(); });
    answer(TUTORIAL_WORKERS, [this] { return bottom_bar()->workers_panel(); });

    ASSERT_TRUE(wait_for_tutorial(60));
    EXPECT_GE(data().game()->turn, 7) << "the reminder waits for the seventh moon";
    answer(TUTORIAL_WINTER_REMINDER, [this] { return top_bar()->toll_anchor(); });

    // The first winter: its toll lit once the panel has come in, then rolled and paid.
    ASSERT_TRUE(wait_for_tutorial(60));
    auto* winter = settlement_overlay<WinterOverlayView>();
    ASSERT_NE(winter, nullptr);
    answer(TUTORIAL_WINTER_ROLL, [winter] { return winter->toll_figure(); });
    act(winter->roll_button());
    for (int i = 0; i < 600 && !winter->continue_button()->is_visible_in_tree(); ++i) frame();
    ASSERT_TRUE(winter->continue_button()->is_visible_in_tree());
    run(0.5);
    act(winter->continue_button());
    run(1.0);
    ASSERT_EQ(settlement_overlay<WinterOverlayView>(), nullptr);
    ASSERT_EQ(logic().screen(), "game") << "the toll was paid";
    EXPECT_EQ(fishermen(), 1);
    EXPECT_EQ(data().game()->buildings.size(), 1u) << "one building counted";

    // The first upgrade: a little help with the threshold, so the homestead reaches it this year.
    data().game()->globals.set("threshold_upgrade", -data().game()->currency_gain);
    logic().production().mark_dirty();
    ASSERT_TRUE(wait_for_tutorial(60)) << "the first upgrade did not show its step";
    auto* home = settlement_overlay<HomeOverlayView>();
    ASSERT_NE(home, nullptr);
    answer(TUTORIAL_UPGRADE_COMPLETE, [home] {
        // The first of the four rows.
        return engine::as<engine::Control>(home->home_page()->child(0)->child(0));
    });
    answer(TUTORIAL_MASTERY_PAGE, [home] { return home->page_button(); });
    answer(TUTORIAL_MASTERIES, [home]() -> engine::Control* {
        return engine::as<engine::Control>(home->mastery_button(0)->parent()->parent());
    });
    EXPECT_EQ(home->model().page(), HomeOverlay::Page::MASTERY) << "the pointing step turned the page";
    EXPECT_TRUE(home->mastery_page()->is_visible());
    EXPECT_EQ(data().profile.tutorial, TUTORIAL_STEP_COUNT);
    run(1.0);
    EXPECT_EQ(tutorial(), nullptr) << "nothing after the last step";

    // The saved game holds the one fisherman on its tile.
    ASSERT_TRUE(data().save());
    int saved = 0;
    for (const auto& b : data().saved_saga->game->buildings) saved += b == "fisherman";
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(data().game()->world.find(World::TUTORIAL_SEA)->building,
              std::optional<std::string>("fisherman"));

    // The settlement won, the saga goes on to its next region: a map like any other.
    if (hands() == Hands::KEYBOARD) key(SDL_SCANCODE_BACKSPACE);
    if (hands() == Hands::CONTROLLER) pad(SDL_CONTROLLER_BUTTON_B);
    if (hands() == Hands::MOUSE) act(home->back_button());
    run(1.0);
    ASSERT_EQ(session->router.top(), nullptr);
    logic().modes().complete_settlement();
    run(SettlementOverView::RENOWN_SECONDS + 0.5);
    act();
    run(Screen::PAGE_SECONDS + 0.2);
    auto* saga = dynamic_cast<SagaScreenView*>(router->current_screen());
    ASSERT_NE(saga, nullptr);
    run(SagaScreenView::FIRST_BEAT + 2 * SagaScreenView::BEAT);
    for (int i = 0; i < 8 && !view_keys().empty(); ++i) {
        act();
        run(0.6);
    }
    next_page();  // saga map
    next_page();  // artifacts
    next_page();  // clan
    ASSERT_NE(dynamic_cast<RegionScreenView*>(router->current_screen()), nullptr);
    EXPECT_EQ(tutorial(), nullptr) << "the region steps are not shown again";
    next_page();
    run(3.0);
    ASSERT_NE(game_screen(), nullptr);
    const GameRecord& second = *data().game();
    EXPECT_EQ(land(second.world), starting_map(second, TUTORIAL_STEP_COUNT));
    EXPECT_NE(land(second.world), starting_map(second, TUTORIAL_SAGA)) << "the tutorial's map would differ";
    close_settlement_notices();
    run(2.0);
    EXPECT_EQ(tutorial(), nullptr) << "no tutorial step in the second settlement";
}

INSTANTIATE_TEST_SUITE_P(ByHand, TutorialJourney,
                         ::testing::Values(Hands::KEYBOARD, Hands::MOUSE, Hands::CONTROLLER), hands_name);

}  // namespace
}  // namespace hx::game::test
