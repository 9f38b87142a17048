// A panel's page grows with its content up to the safe window, then its body scrolls and every
// control in it stays reachable by the keyboard focus, the wheel and the bar.
#include "game/overlays/panel_overlay.h"

#include <gtest/gtest.h>

#include "engine/widgets/scroll_container.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

struct PanelOverlayLayout : GameUiFixture {
    PanelOverlay* panel = nullptr;
    std::vector<UiButton*> rows;

    void open_with_rows(int count) {
        dismiss_title();
        panel = router->overlay_layer()->add_child(std::make_unique<PanelOverlay>(
            *router, "test", nullptr, "T_UI_SETTINGS", engine::Vec2{800, 400}));
        for (int i = 0; i < count; ++i) {
            rows.push_back(panel->body()->make_child<UiButton>("T_UI_BACK"));
            rows.back()->set_custom_minimum_size({600, 80});
        }
        run(0.5);
    }
};

TEST_F(PanelOverlayLayout, a_short_body_keeps_the_design_size_and_does_not_scroll) {
    open_with_rows(1);
    const engine::Rect page = panel->page()->rect();
    EXPECT_EQ(page.w, 800);
    EXPECT_EQ(page.h, 400);
    EXPECT_NEAR(page.y + page.h / 2, 540, 1);
    EXPECT_EQ(panel->body_scroll()->max_scroll().y, 0);
}

TEST_F(PanelOverlayLayout, a_tall_body_fills_the_safe_window_and_scrolls_to_the_focus_the_wheel_and_the_bar) {
    open_with_rows(20);
    const engine::Rect page = panel->page()->rect();
    const engine::Rect room = panel->page_room();
    EXPECT_NEAR(page.y, room.y, 1);
    EXPECT_NEAR(page.y + page.h, room.y + room.h, 1);
    // The back button stays on the page, below the list.
    const engine::Rect back = panel->back_button()->global_rect();
    EXPECT_LE(back.y + back.h, page.y + page.h);
    engine::ScrollContainer* scroll = panel->body_scroll();
    ASSERT_GT(scroll->max_scroll().y, 0);

    // Keyboard: the last row, taken by the focus, is scrolled into view.
    rows.back()->grab_focus();
    frame();
    const engine::Rect view = scroll->global_rect(), last = rows.back()->global_rect();
    EXPECT_LE(last.y + last.h, view.y + view.h + 1);
    EXPECT_GE(last.y, view.y - 1);

    // The wheel back to the top, and the bar dragged down to the end again.
    for (int i = 0; i < 40; ++i) {
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_WHEEL_UP, true, view.center()));
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_WHEEL_UP, false, view.center()));
    }
    EXPECT_EQ(scroll->scroll().y, 0);
    const engine::Vec2 bar{view.x + view.w - 4, view.y + 12};
    send(engine::InputEvent::mouse_motion(bar, {}));
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, bar));
    send(engine::InputEvent::mouse_motion({bar.x, bar.y + view.h}, {0, view.h}));
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, {bar.x, bar.y + view.h}));
    EXPECT_EQ(scroll->scroll().y, scroll->max_scroll().y);
}

}  // namespace
}  // namespace hx::game::test
