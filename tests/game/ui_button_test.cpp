// The shared button: decorations of narrow buttons, hover and disabled buttons, the rings' common
// phase, the click of every press, and the toggle variant's availability.
#include "game/ui/ui_button.h"

#include <gtest/gtest.h>

#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

class UiButtonTest : public GameUiFixture {
  protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        dismiss_title();
        // A page of our own above the menu's, so the menu's buttons stay out of the way.
        host = router->overlay_layer()->make_child<engine::Control>();
        host->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
        host->set_focus_scope(true);
        a = add(100, 100, 200);
        b = add(400, 100, 25);
        frame();
    }
    UiButton* add(float x, float y, float w) {
        auto* btn = host->make_child<UiButton>();  // an icon button: no text to make it wider
        btn->set_position({x, y});
        btn->set_custom_minimum_size({w, 64});
        btn->set_size({w, 64});
        return btn;
    }
    engine::Control* host = nullptr;
    UiButton* a = nullptr;
    UiButton* b = nullptr;
};

TEST_F(UiButtonTest, a_button_25_wide_has_its_highlight_and_ring_at_half_size) {
    EXPECT_FLOAT_EQ(a->decoration_scale(), 1.0f);
    b->set_size({25, 64});
    frame();
    ASSERT_FLOAT_EQ(b->size().x, 25);
    EXPECT_FLOAT_EQ(b->decoration_scale(), 0.5f);
}

TEST_F(UiButtonTest, hovering_focuses_an_enabled_button_but_not_a_disabled_one) {
    a->grab_focus();
    b->disable(true);
    EXPECT_FLOAT_EQ(b->highlight_opacity(), 0.5f);
    send(engine::InputEvent::mouse_motion(b->global_rect().center(), {}));
    EXPECT_TRUE(a->has_focus());
    b->disable(false);
    EXPECT_FLOAT_EQ(b->highlight_opacity(), 1.0f);
    send(engine::InputEvent::mouse_motion({1900, 1000}, {}));
    send(engine::InputEvent::mouse_motion(b->global_rect().center(), {}));
    EXPECT_TRUE(b->has_focus());
}

TEST_F(UiButtonTest, rings_turn_in_step_and_only_while_focused) {
    a->grab_focus();
    EXPECT_TRUE(a->ring_visible());
    EXPECT_FALSE(b->ring_visible());
    run(0.3);
    const double a_time = a->ring_time();
    EXPECT_DOUBLE_EQ(a_time, logic().clock().focus_rotation());
    b->grab_focus();
    EXPECT_FALSE(a->ring_visible());
    EXPECT_DOUBLE_EQ(b->ring_time(), logic().clock().focus_rotation());
    run(0.2);
    EXPECT_DOUBLE_EQ(a->ring_time(), a_time) << "a ring without the focus stands still";
    EXPECT_DOUBLE_EQ(b->ring_time(), logic().clock().focus_rotation());
}

TEST_F(UiButtonTest, every_press_clicks_and_a_focusless_button_shows_no_highlight) {
    sfx.played.clear();
    click(a);
    a->grab_focus();
    tap("ui_accept");
    EXPECT_EQ(sfx.played, (std::vector<std::string>{"click", "click"}));
    EXPECT_TRUE(a->shows_highlight());
    a->set_focus_mode(engine::FocusMode::NONE);
    EXPECT_FALSE(a->shows_highlight());
}

TEST_F(UiButtonTest, each_state_shows_its_own_board_and_a_disabled_one_fades_its_text_too) {
    auto* item = host->make_child<UiButtonToggle>("T_UI_BACK");
    item->set_position({100, 300});
    item->set_size({260, 72});
    frame();
    EXPECT_EQ(&item->board(), &frames::BUTTON);
    // Held by the pointer, the board sinks; let go over it, the item is chosen and turns amber.
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, item->global_rect().center()));
    EXPECT_EQ(&item->board(), &frames::BUTTON_PRESSED);
    send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, item->global_rect().center()));
    EXPECT_TRUE(item->is_toggled());
    EXPECT_EQ(&item->board(), &frames::BUTTON_ACTIVE);
    // Held by accept with the focus on it, the same.
    a->grab_focus();
    send(engine::InputEvent::action("ui_accept", true));
    EXPECT_EQ(&a->board(), &frames::BUTTON_PRESSED);
    send(engine::InputEvent::action("ui_accept", false));
    EXPECT_EQ(&a->board(), &frames::BUTTON);
    a->disable(true);
    EXPECT_LT(a->label()->opacity(), 1.0f);
    EXPECT_FLOAT_EQ(a->highlight_opacity(), 0.5f);
    a->disable(false);
    EXPECT_FLOAT_EQ(a->label()->opacity(), 1.0f);
}

TEST_F(UiButtonTest, an_unavailable_toggle_is_faded_but_can_still_be_chosen) {
    auto* item = host->make_child<UiButtonToggle>("T_UI_BACK");
    item->key = "house";
    EXPECT_FALSE(item->available());
    EXPECT_FLOAT_EQ(item->opacity(), 0.3f);
    item->press();
    EXPECT_TRUE(item->is_toggled());
    item->set_available(true);
    EXPECT_FLOAT_EQ(item->opacity(), 1.0f);
}

}  // namespace
}  // namespace hx::game::test
