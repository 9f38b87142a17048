// The island behind the title and the menu: it moves on one clock shared by the title's picture and
// the menu's, so the fade from one to the other shows no jump, and it stands still behind a panel.
#include "game/screens/menu_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/config/terrain.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

class MenuSceneTest : public GameUiFixture {
  protected:
    void SetUp() override {
        MenuScene::reset_clock();
        GameUiFixture::SetUp();
    }
};

TEST_F(MenuSceneTest, the_title_and_the_menu_under_it_advance_one_clock_once_a_frame) {
    // Both pictures are in the tree while the title shows: a frame must not count twice.
    ASSERT_NE(top<TitleOverlay>(), nullptr);
    const double before = MenuScene::clock();
    for (int i = 0; i < 30; ++i) frame(0.1);
    EXPECT_NEAR(MenuScene::clock() - before, 3.0, 1e-9);
    // The title paints the island in the region it drew and flies the banner it drew, each flag from
    // a frame of its own draw.
    EXPECT_EQ(MenuScene::region(), top<TitleOverlay>()->region());
    EXPECT_GE(top<TitleOverlay>()->banner(), 2);
    EXPECT_LE(top<TitleOverlay>()->banner(), 12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(MenuScene::flag_frame(i), 0);
        EXPECT_LE(MenuScene::flag_frame(i), 7);
    }
}

TEST_F(MenuSceneTest, the_menu_moves_on_its_own_and_stands_still_behind_a_panel) {
    dismiss_title();
    ASSERT_NE(menu(), nullptr);
    double t = MenuScene::clock();
    run(1.0);
    EXPECT_GT(MenuScene::clock(), t + 0.9);

    click(menu()->button("settings"));
    frame();
    ASSERT_EQ(view_keys(), (std::vector<std::string>{"settings"}));
    t = MenuScene::clock();
    run(1.0);
    EXPECT_DOUBLE_EQ(MenuScene::clock(), t) << "the island moved behind the settings";

    tap("ui_cancel");
    run(1.0);
    EXPECT_TRUE(view_keys().empty());
    EXPECT_GT(MenuScene::clock(), t + 0.5);
}

TEST_F(MenuSceneTest, clouds_and_birds_cross_the_sky_and_come_round_again) {
    const engine::Vec2 canvas{1920, 1080};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // They move: a few seconds apart, a cloud is elsewhere.
        EXPECT_NE(MenuScene::cloud_x(0, i, canvas.x), MenuScene::cloud_x(3, i, canvas.x));
        for (double t = 0; t < 2000; t += 7.3) {
            const float x = MenuScene::cloud_x(t, i, canvas.x);
            EXPECT_GE(x, -400.0f);
            EXPECT_LE(x, canvas.x + 200.0f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(MenuScene::bird_at(0, i, canvas).x, MenuScene::bird_at(2, i, canvas).x);
        for (double t = 0; t < 2000; t += 5.1) {
            const engine::Vec2 p = MenuScene::bird_at(t, i, canvas);
            EXPECT_GE(p.x, -150.0f);
            EXPECT_LE(p.x, canvas.x + 150.0f);
            // In the sky, above the horizon, clear of the title at the top.
            EXPECT_GT(p.y, canvas.y * 0.2f);
            EXPECT_LT(p.y, canvas.y * 0.6f);
        }
    }
}

TEST(MenuScenePictures, every_picture_of_the_island_is_one_the_build_renders) {
    const std::vector<std::string> pictures = MenuScene::pictures();
    EXPECT_GE(pictures.size(), 10u);
    for (const std::string& p : pictures)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(HEXSTEAD_BUILD_DIR) / p)) << p;
}

}  // namespace
}  // namespace hx::game::test
