/*
 * Sends events into a whole SceneTree and checks who receives them and in what order: input hooks
 * first, then controls found by pointer or focus and on up through their parents, then
 * unhandled_input hooks, until someone accepts. The first fixture writes that route as strings
 * into a Recorder shared by its nodes; the second counts the presses of two real buttons.
 * Rectangles are set first, then layout runs, then pointer events are sent, and tests that move or
 * add controls repeat that order.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/scene_tree.h"
#include "engine/widgets/button.h"

namespace hx::engine {
namespace {

// Logs every stage an event reaches; `take` names the stage that accepts it.
struct Recorder {
    std::vector<std::string> log;
    // Compared with the whole logged text, such as "gui inner", so a misspelt stage accepts
    // nothing and the event runs its full route.
    std::string take;
};

// Opts in to both hook stages, so one node shows up at the start and at the end of the route.
class Hook : public Node {
  public:
    Hook(Recorder& r, std::string name) : r_(r) {
        set_name(std::move(name));
        set_process_input(true);
        set_process_unhandled_input(true);
    }
    void input(InputEvent& e) override {
        // Logged before accepting, so the stage that takes the event is the last entry in the log.
        r_.log.push_back("early " + name());
        if (r_.take == "early " + name()) e.accept();
    }
    void unhandled_input(InputEvent& e) override {
        r_.log.push_back("late " + name());
        if (r_.take == "late " + name()) e.accept();
    }

  private:
    Recorder& r_;
};

class Panelish : public Control {
  public:
    Panelish(Recorder& r, std::string name) : r_(r) { set_name(std::move(name)); }
    void gui_input(InputEvent& e) override {
        r_.log.push_back("gui " + name());
        if (r_.take == "gui " + name()) e.accept();
    }

  private:
    Recorder& r_;
};

struct OrderFixture : ::testing::Test {
    SceneTree tree;
    // Members are destroyed in reverse order, so this goes before tree and its nodes. The nodes
    // hold a reference to it and must not log from a destructor.
    Recorder rec;
    Panelish* outer = nullptr;
    Panelish* inner = nullptr;

    void SetUp() override {
        // The controls sit between the two hooks among the root's children. The expected logs
        // still keep the stages apart, which shows that the stage decides first and the place in
        // the tree only within a stage.
        tree.root()->make_child<Hook>(rec, "bottom");
        outer = tree.root()->make_child<Panelish>(rec, "outer");
        outer->set_rect({0, 0, 400, 400});
        inner = outer->make_child<Panelish>(rec, "inner");
        // A child's rectangle is relative to its parent. With outer at the origin, inner covers
        // 100 to 200 on both axes, and the click at (150, 150) lies in both controls.
        inner->set_rect({100, 100, 100, 100});
        tree.root()->make_child<Hook>(rec, "top");
        tree.layout();
    }
    // Sends a press without a release. Tests call this several times in a row, so a new press has
    // to be routed afresh even though the last one was never let go.
    std::vector<std::string> click_inner(const std::string& take) {
        rec.log.clear();
        rec.take = take;
        tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {150, 150}));
        return rec.log;
    }
};

TEST_F(OrderFixture, events_go_early_hooks_topmost_first_then_controls_then_late_hooks) {
    // PASS on both controls is what lets the event climb from inner to outer and then on to the
    // late hooks; with the default filter it would end at inner.
    inner->set_mouse_filter(MouseFilter::PASS);
    outer->set_mouse_filter(MouseFilter::PASS);
    EXPECT_EQ(click_inner(""), (std::vector<std::string>{"early top", "early bottom", "gui inner",
                                                         "gui outer", "late top", "late bottom"}));
}

TEST_F(OrderFixture, whoever_accepts_stops_the_event) {
    inner->set_mouse_filter(MouseFilter::PASS);
    outer->set_mouse_filter(MouseFilter::PASS);
    struct Case {
        std::string take;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"early top", {"early top"}},
        {"early bottom", {"early top", "early bottom"}},
        {"gui inner", {"early top", "early bottom", "gui inner"}},
        {"gui outer", {"early top", "early bottom", "gui inner", "gui outer"}},
        {"late top", {"early top", "early bottom", "gui inner", "gui outer", "late top"}},
    };
    for (const auto& c : cases) EXPECT_EQ(click_inner(c.take), c.expected) << c.take;
}

TEST_F(OrderFixture, stop_filter_takes_the_event_ignore_lets_it_fall_through) {
    // STOP (the default) takes the event even though the control did not handle it.
    EXPECT_EQ(click_inner(""), (std::vector<std::string>{"early top", "early bottom", "gui inner"}));
    // An ignored control is passed over by the pointer and does not appear in the log. Outer is
    // then found underneath and, still on STOP, ends the route.
    inner->set_mouse_filter(MouseFilter::IGNORE);
    EXPECT_EQ(click_inner(""), (std::vector<std::string>{"early top", "early bottom", "gui outer"}));
    outer->set_mouse_filter(MouseFilter::IGNORE);
    EXPECT_EQ(click_inner(""),
              (std::vector<std::string>{"early top", "early bottom", "late top", "late bottom"}));
}

TEST_F(OrderFixture, hidden_controls_and_clipped_children_do_not_take_the_pointer) {
    inner->hide();
    EXPECT_EQ(click_inner(""), (std::vector<std::string>{"early top", "early bottom", "gui outer"}));
    inner->show();
    // Inner now covers 350 to 450 while outer ends at 400. The point (420, 420) is inside inner,
    // but clipping hides that part, so no control is hit and the late hooks get the event.
    inner->set_rect({350, 350, 100, 100});
    outer->set_clip_contents(true);
    tree.layout();
    rec.log.clear();
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {420, 420}));  // inner, outside outer
    EXPECT_EQ(rec.log, (std::vector<std::string>{"early top", "early bottom", "late top", "late bottom"}));
}

TEST_F(OrderFixture, key_events_go_to_the_focused_control_and_up_its_parents) {
    inner->set_focus_mode(FocusMode::ALL);
    // Asserted because without the focus the key would have no control to go to, and the log below
    // would fail for the wrong reason.
    ASSERT_TRUE(inner->grab_focus());
    rec.log.clear();
    tree.input(InputEvent::key(SDLK_x, SDL_SCANCODE_X, true));
    // Both controls still have the default STOP filter, yet the key passes through them to the
    // late hooks: the filter holds back pointer events, not keys.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"early top", "early bottom", "gui inner", "gui outer",
                                                 "late top", "late bottom"}));
}

TEST_F(OrderFixture, a_drag_stays_with_the_control_that_took_the_press) {
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {150, 150}));
    rec.log.clear();
    // The point (350, 350) is outside inner and inside outer, but inner took the press and so
    // receives the motion and the release. The early hooks still see both events first.
    tree.input(InputEvent::mouse_motion({350, 350}, {200, 200}, 1));
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, false, {350, 350}));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"early top", "early bottom", "gui inner", "early top",
                                                 "early bottom", "gui inner"}));
}

struct ButtonFixture : ::testing::Test {
    SceneTree tree;
    Button* a = nullptr;
    Button* b = nullptr;
    int a_pressed = 0;
    int b_pressed = 0;
    // Held as members so that they last through the test body. Declared after tree, they are
    // destroyed before the buttons.
    Connection ca, cb;

    void SetUp() override {
        // Touch gets no binding of its own, because a tap with finger 0 counts as the left button.
        tree.input_map().add_binding("ui_accept", Binding::key(SDL_SCANCODE_RETURN));
        tree.input_map().add_binding("ui_accept", Binding::mouse(MOUSE_BUTTON_LEFT));
        a = tree.root()->make_child<Button>();
        a->set_rect({0, 0, 100, 50});
        b = tree.root()->make_child<Button>();
        b->set_rect({200, 0, 100, 50});
        tree.layout();
        ca = a->pressed.connect([this] { ++a_pressed; });
        cb = b->pressed.connect([this] { ++b_pressed; });
    }
    void click(Vec2 at) {
        tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, at));
        tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, false, at));
    }
    void key(bool down) { tree.input(InputEvent::key(SDLK_RETURN, SDL_SCANCODE_RETURN, down)); }
};

TEST_F(ButtonFixture, click_keyboard_and_tap_press_a_button) {
    click({50, 25});
    EXPECT_EQ(a_pressed, 1);
    EXPECT_TRUE(a->has_focus());  // a click gives the focus
    key(true);
    EXPECT_EQ(a_pressed, 1);  // on release, not on press
    key(false);
    EXPECT_EQ(a_pressed, 2);
    tree.input(InputEvent::touch(0, true, {250, 25}));
    tree.input(InputEvent::touch(0, false, {250, 25}));
    EXPECT_EQ(b_pressed, 1);
}

TEST_F(ButtonFixture, release_outside_or_release_without_press_does_not_press) {
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {50, 25}));
    // The release lands in the gap between a, which ends at 100, and b, which starts at 200.
    // Button a took the press but the pointer has left it, so the press is dropped.
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, false, {150, 25}));
    EXPECT_EQ(a_pressed, 0);
    // The key went down on another control; its release here presses nothing.
    b->grab_focus();
    key(true);
    // Moving the focus while the key is down splits the pair: b saw the press without a release,
    // and a sees a release without a press. A button needs both to fire.
    a->grab_focus();
    key(false);
    EXPECT_EQ(a_pressed, 0);
    EXPECT_EQ(b_pressed, 0);
}

TEST_F(ButtonFixture, disabled_buttons_ignore_clicks_keys_and_hover_but_still_block_the_pointer) {
    // Focus starts on b so that the checks below can tell if the disabled button takes it.
    b->grab_focus();
    a->set_disabled(true);
    bool reached_late = false;
    // Raises the flag if an event gets past the controls, which the disabled button must prevent.
    struct Late : Node {
        bool* flag;
        explicit Late(bool* f) : flag(f) { set_process_unhandled_input(true); }
        void unhandled_input(InputEvent&) override { *flag = true; }
    };
    tree.root()->make_child<Late>(&reached_late);
    click({50, 25});
    EXPECT_EQ(a_pressed, 0);
    EXPECT_FALSE(reached_late);   // taken by the disabled button's rectangle
    EXPECT_TRUE(b->has_focus());  // a click on a disabled button does not take the focus
    tree.input(InputEvent::mouse_motion({60, 25}, {1, 0}));
    EXPECT_TRUE(b->has_focus());  // nor does hovering it
    // However this request for focus turns out, neither the key pair nor a direct call to press
    // may fire the signal while the button is disabled.
    a->grab_focus();
    key(true);
    key(false);
    EXPECT_EQ(a_pressed, 0);
    a->press();
    EXPECT_EQ(a_pressed, 0);
}

TEST_F(ButtonFixture, hover_gives_the_focus_only_to_buttons_focusable_from_every_input) {
    tree.input(InputEvent::mouse_motion({50, 25}, {}));
    EXPECT_TRUE(a->has_focus());
    EXPECT_TRUE(a->is_hovered());
    tree.input(InputEvent::mouse_motion({250, 25}, {}));
    EXPECT_TRUE(b->has_focus());
    EXPECT_FALSE(a->is_hovered());
    // With CLICK, hovering no longer moves the focus, so it stays on b, where the previous motion
    // put it.
    a->set_focus_mode(FocusMode::CLICK);
    tree.input(InputEvent::mouse_motion({50, 25}, {}));
    EXPECT_TRUE(b->has_focus());
}

TEST_F(ButtonFixture, early_hook_taking_the_motion_keeps_the_hover_where_it_was) {
    struct Camera : Node {
        bool dragging = false;
        Camera() { set_process_input(true); }
        // Takes the motion in the early stage, before the controls are asked. The pointer reaches
        // b's rectangle, but hover and focus stay with a.
        void input(InputEvent& e) override {
            if (dragging && e.type == InputType::MOUSE_MOTION) e.accept();
        }
    };
    auto* cam = tree.root()->make_child<Camera>();
    tree.input(InputEvent::mouse_motion({50, 25}, {}));
    cam->dragging = true;
    tree.input(InputEvent::mouse_motion({250, 25}, {}));
    EXPECT_TRUE(a->has_focus());
    EXPECT_FALSE(b->is_hovered());
}

TEST_F(ButtonFixture, a_button_may_free_its_own_screen_in_its_pressed_handler) {
    auto* screen = tree.root()->make_child<Control>();
    // The button sits at the top of this control, so it covers 100 to 150 vertically in the tree,
    // and the click at y 125 hits it.
    screen->set_rect({0, 100, 500, 500});
    auto* inside = screen->make_child<Button>();
    inside->set_rect({0, 0, 100, 50});
    tree.layout();
    Ref<Control> screen_ref(screen);
    // The handler runs while the button is still sending its signal. Queueing the deletion keeps
    // the button and its parent alive until that call has returned.
    auto c = inside->pressed.connect([screen] { screen->queue_free(); });
    click({50, 125});
    EXPECT_TRUE(screen_ref);  // still there until the frame ends
    // Running a frame carries out the queued deletions at its end, and the reference then reads as
    // empty.
    tree.process(0.016);
    EXPECT_FALSE(screen_ref);
}

}  // namespace
}  // namespace hx::engine
