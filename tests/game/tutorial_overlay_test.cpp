// The tutorial overlay: where its box and arrow go round a highlight, the step it shows and counts,
// its text with the icons in place, and which presses close a pointing step.
#include <gtest/gtest.h>

#include "core/config/tutorials.h"
#include "core/screens/tutorial.h"
#include "core/text/stringify.h"
#include "game/overlays/tutorial_overlay_view.h"
#include "game/screens/main_menu_screen.h"
#include "game/ui/translated.h"
#include "game/ui/ui_button.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

using engine::Rect;
using engine::Vec2;
using Layout = TutorialOverlayView::Layout;

TEST(TutorialLayout, the_box_goes_below_above_near_the_bottom_and_left_at_the_right_edge) {
    const Vec2 canvas{1920, 1080}, box{720, 200};
    // Room below: 25 under the highlight, centred on it, the arrow on its top edge.
    Layout below = TutorialOverlayView::lay_out({800, 200, 320, 100}, canvas, box);
    EXPECT_EQ(below.border.x, 798);
    EXPECT_EQ(below.border.w, 324);
    EXPECT_EQ(below.box.y, 325);
    EXPECT_EQ(below.box.x, 960 - 360);
    EXPECT_FALSE(below.arrow_down);
    EXPECT_FLOAT_EQ(below.arrow.x, 960);
    // A box that would reach below 800 goes 25 above instead, its arrow turned down.
    Layout above = TutorialOverlayView::lay_out({800, 700, 320, 100}, canvas, box);
    EXPECT_EQ(above.box.y, 700 - 25 - 200);
    EXPECT_TRUE(above.arrow_down);
    EXPECT_LT(above.arrow.y, 700.0f);
    // At the right edge the box keeps its right edge 25 inside the border's.
    Layout right = TutorialOverlayView::lay_out({1800, 200, 100, 60}, canvas, box);
    EXPECT_FLOAT_EQ(right.box.x + right.box.w, right.border.x + right.border.w - 25);
    EXPECT_FLOAT_EQ(right.arrow.x, 1850);
}

TEST(TutorialSteps, texts_pointing_steps_and_the_progress) {
    EXPECT_EQ(Config::tutorials.size(), 20u);
    for (int pointing : {TUTORIAL_CONSTRUCTION_ACTION, TUTORIAL_EXPLORATION_ACTION, TUTORIAL_MASTERY_PAGE})
        EXPECT_TRUE(tutorial_step(pointing).pointing()) << pointing;
    EXPECT_EQ(tutorial_step(TUTORIAL_SAGA).text_key, "T_TUTORIAL_NEW_SAGA");
    EXPECT_DOUBLE_EQ(tutorial_step(0).progress, 0);
    EXPECT_DOUBLE_EQ(tutorial_step(TUTORIAL_WINTER_ROLL).progress, 1);
    EXPECT_DOUBLE_EQ(tutorial_step(TUTORIAL_MASTERIES).progress, 1);
    EXPECT_NEAR(tutorial_step(TUTORIAL_HOMESTEAD).progress, 6.0 / 19, 1e-12);
    // The heart in the text is the heart icon.
    const std::string heart = tr(tutorial_step(TUTORIAL_HEART).text());
    EXPECT_EQ(heart.find("{heart}"), std::string::npos);
    EXPECT_NE(heart.find(std::string(Stringify::ICON_HEART)), std::string::npos);
}

class TutorialOverlayTest : public GameUiFixture {
  protected:
    TutorialOverlayTest() { fresh_profile = true; }
    TutorialOverlayView* shown() const { return top<TutorialOverlayView>(); }
};

TEST_F(TutorialOverlayTest, a_new_player_is_shown_the_play_button_and_the_step_counts_one_frame_later) {
    dismiss_title();
    TutorialOverlayView* t = shown();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->target(), "play");
    EXPECT_EQ(t->step().step, TUTORIAL_SAGA);
    EXPECT_EQ(data().profile.tutorial, 1);
    // The highlight is the play button's rectangle, on whole units; the text box is shown.
    const Rect play = menu()->play_button()->global_rect();
    EXPECT_NEAR(t->layout().highlight.x, play.x, 1);
    EXPECT_NEAR(t->layout().highlight.w, play.w, 2);
    EXPECT_TRUE(t->text()->is_visible());
    EXPECT_FALSE(t->text()->text().empty());
    // Every event is the tutorial's: the arrows do not move the menu's focus underneath.
    engine::Control* before = focused();
    tap("ui_right");
    EXPECT_EQ(focused(), before);
    tap("ui_accept");
    run(0.5);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(logic().modal_layers(), 0);
}

TEST_F(TutorialOverlayTest, a_pointing_step_closes_on_a_press_inside_the_highlight_or_on_accept_from_a_key) {
    dismiss_title();
    tap("ui_accept");  // the first step
    run(0.5);
    ASSERT_EQ(shown(), nullptr);
    data().profile.tutorial = TUTORIAL_CONSTRUCTION_ACTION;
    logic().open_overlay("tutorial", Logic::Json::array({"play"}));
    run(0.5);
    TutorialOverlayView* t = shown();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->step().pointing());
    EXPECT_FALSE(t->text()->is_visible());
    const Rect b = t->layout().border;
    auto click_at = [this](Vec2 p) {
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p));
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p));
    };
    click_at({b.x - 40, b.y - 40});
    run(0.5);
    EXPECT_EQ(shown(), t) << "a press outside the highlight is ignored";
    click_at({b.x + b.w / 2, b.y + b.h / 2});
    run(0.5);
    EXPECT_EQ(shown(), nullptr);

    // From a key it closes wherever the focus is.
    data().profile.tutorial = TUTORIAL_MASTERY_PAGE;
    logic().open_overlay("tutorial", Logic::Json::array({"play"}));
    run(0.5);
    ASSERT_NE(shown(), nullptr);
    tap("ui_accept");
    run(0.5);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(data().profile.tutorial, TUTORIAL_MASTERIES);
}

TEST_F(TutorialOverlayTest, without_a_control_it_highlights_the_tile_in_the_middle) {
    dismiss_title();
    tap("ui_accept");
    run(0.5);
    data().profile.tutorial = TUTORIAL_HOMESTEAD;
    logic().open_overlay("tutorial");
    run(0.5);
    TutorialOverlayView* t = shown();
    ASSERT_NE(t, nullptr);
    const Rect h = t->layout().highlight;
    EXPECT_NEAR(h.x + h.w / 2, 960, 1);
    EXPECT_NEAR(h.y + h.h / 2, 540, 1);
    EXPECT_NEAR(h.w, 256, 1);
    EXPECT_NEAR(h.h, 208, 1);
}

TEST_F(TutorialOverlayTest, the_map_is_darkened_all_round_the_highlight_in_bands_not_screen_wide_triangles) {
    dismiss_title();
    TutorialOverlayView* t = shown();
    ASSERT_NE(t, nullptr);
    run(0.5);
    engine::DrawList l;
    t->draw(l);
    const Rect h = t->layout().highlight;
    const Rect screen = t->global_rect();
    double dark = 0;
    for (const engine::DrawCommand& c : l.commands()) {
        // The software renderer fills a triangle over its whole bounding box: one reaching from a
        // corner of the screen to the highlight cost a frame.
        if (c.kind == engine::DrawKind::GEOMETRY) {
            EXPECT_LT(c.dst.w * c.dst.h, screen.w * screen.h / 16) << "a triangle across the screen";
        }
        if (c.kind != engine::DrawKind::RECT || !c.snapped) continue;
        EXPECT_TRUE(c.dst.intersect(h).empty()) << "the highlight stays lit";
        dark += static_cast<double>(c.dst.w) * c.dst.h;
    }
    EXPECT_NEAR(dark, static_cast<double>(screen.w) * screen.h - static_cast<double>(h.w) * h.h, 1.0)
        << "every part of the screen but the highlight is darkened once";
}

}  // namespace
}  // namespace hx::game::test
