// A new player's whole road through a saga in the window, by keys alone: from the main menu to the
// first map, a tile explored, the settlement won, the saga map, the next region, save and quit, and
// after the game was closed and started again, continue to the same map.
#include <gtest/gtest.h>

#include "core/hex.h"
#include "game/overlays/ingame_menu_overlay.h"
#include "game/overlays/settlement_over_view.h"
#include "game/screens/artifacts_screen_view.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/difficulty_screen_view.h"
#include "game/screens/region_screen_view.h"
#include "game/screens/saga_screen_view.h"
#include "game/world/game_screen_view.h"
#include "game/world/world_view.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

struct SagaJourney : GameUiFixture {
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(router->current_screen());
    }
    // Closes the window and starts the game again on the same data folder.
    void restart() {
        tree.root()->remove_child(router);
        router = nullptr;
        session.reset();
        session = std::make_unique<Session>(std::make_unique<DirStorage>(dir.path()), clock, nullptr,
                                            std::make_unique<TranslatingApplier>());
        session->logic.sfx = &sfx;
        controls = std::make_unique<Controls>(&session->logic);
        RouterHooks hooks;
        hooks.quit = [this] { ++quits; };
        router = tree.root()->make_child<ScreenRouter>(*session, controls.get(), std::move(hooks));
        router->boot();
        frame();
    }
    // Lets the map's first tiles appear one by one, as they do for the player.
    WorldView* map() {
        run(3.0);
        auto* game = screen<GameScreenView>();
        return game ? game->world() : nullptr;
    }
    // The unlock notices a win brings, each closed by accept.
    void close_notices() {
        for (int i = 0; i < 8 && !view_keys().empty(); ++i) {
            tap("ui_accept");
            run(0.6);
        }
    }
    void close_start_overlays() {
        for (int i = 0; i < 8 && session->router.top() != nullptr; ++i) {
            tap("ui_accept");
            run(0.6);
        }
    }
};

TEST_F(SagaJourney, from_the_menu_through_a_won_settlement_to_the_next_region_then_quit_and_continue) {
    dismiss_title();
    tap("ui_accept");  // play
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen<DifficultyScreenView>(), nullptr);
    tap("ui_accept");
    frame();
    ASSERT_NE(screen<ClanScreenView>(), nullptr);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen<RegionScreenView>(), nullptr);
    const int first_region = data().game()->region;
    tap("ui_accept");
    WorldView* world = map();
    ASSERT_NE(world, nullptr);
    close_start_overlays();
    ASSERT_EQ(logic().modal_layers(), 0);
    ASSERT_TRUE(world->all_appeared());

    // Explore a neighbour of the homestead: focus it with the arrows, accept to select, accept to go.
    const int explored = data().game()->tiles_explored;
    // With no tile in focus the first arrow focuses the homestead, the second moves on.
    for (int i = 0; i < 2; ++i) {
        tap("ui_right");
        run(0.3);
    }
    auto* tile = dynamic_cast<TileView*>(focused());
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->vector(), (Cube{0, 0, 0}));
    tap("ui_accept");
    tap("ui_accept");
    ASSERT_FALSE(tile->record()->status.empty()) << "the exploration started";
    // The clock runs once the player lifts the pause the settlement may have started in.
    if (logic().clock().is_paused_hard()) tap("ui_pause");
    ASSERT_FALSE(logic().clock().is_paused());
    run(12.0);
    close_start_overlays();  // whatever the exploration found
    EXPECT_GT(data().game()->tiles_explored, explored);

    // The settlement is won; its end overlay counts the renown and accepting goes to the saga map.
    logic().modes().complete_settlement();
    frame();
    auto* game_screen = screen<GameScreenView>();
    ASSERT_NE(game_screen, nullptr);
    ASSERT_FALSE(game_screen->overlays().empty());
    ASSERT_NE(dynamic_cast<SettlementOverView*>(game_screen->overlays().back()), nullptr);
    run(SettlementOverView::RENOWN_SECONDS + 0.5);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);
    auto* saga = screen<SagaScreenView>();
    ASSERT_NE(saga, nullptr);
    ASSERT_EQ(data().saga->games.size(), 1u);
    EXPECT_EQ(data().saga->games[0].result, GAME_WON);
    run(SagaScreenView::FIRST_BEAT + 2 * SagaScreenView::BEAT);
    close_notices();
    ASSERT_EQ(focused(), saga->main_button()) << "the notice gives the focus back to the page";
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen<ArtifactsScreenView>(), nullptr);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen<ClanScreenView>(), nullptr);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen<RegionScreenView>(), nullptr);
    EXPECT_NE(data().game()->region, first_region) << "a settled region is not offered again";
    tap("ui_accept");
    world = map();
    ASSERT_NE(world, nullptr);
    close_start_overlays();
    const int second_region = data().game()->region;

    // Play a little, then save and quit from the in-game menu.
    if (logic().clock().is_paused_hard()) tap("ui_pause");
    run(2.0);
    tap("ui_settings");
    run(0.5);
    auto* menu_overlay = dynamic_cast<IngameMenuOverlay*>(router->top_overlay());
    ASSERT_NE(menu_overlay, nullptr);
    ASSERT_NE(menu_overlay->button(MenuAction::SAVE_AND_QUIT), nullptr);
    menu_overlay->button(MenuAction::SAVE_AND_QUIT)->grab_focus();
    tap("ui_accept");
    run(1.0);
    ASSERT_NE(menu(), nullptr);
    const GameRecord saved = *data().saved_saga->game;

    // Another day: the game starts again, and continue brings back the same settlement.
    restart();
    dismiss_title();
    ASSERT_NE(menu(), nullptr);
    ASSERT_EQ(focused(), menu()->play_button());
    tap("ui_accept");
    world = map();
    ASSERT_NE(world, nullptr) << "continuing a saga with a settlement under way goes to its map";
    ASSERT_NE(data().game(), nullptr);
    EXPECT_EQ(data().game()->region, second_region);
    EXPECT_EQ(data().game()->world, saved.world);
    EXPECT_EQ(data().game()->turn, saved.turn);
    EXPECT_EQ(data().saga->games.size(), 1u);
    EXPECT_EQ(world->tiles().size(), data().game()->world.size());
}

}  // namespace
}  // namespace hx::game::test
