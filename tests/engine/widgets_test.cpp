/*
 * Builds small widget trees, sends them synthetic input events and compares rectangles, values and
 * signals with numbers worked out by hand. Sizes and anchors are set first, then tree.layout()
 * settles the rectangles, and only then are they read or aimed at with the pointer. Key tests give
 * a widget the focus first, and those that rely on a named action bind it in the tree's input map.
 * Drawing and picture placement are checked from recorded commands and computed rectangles, so no
 * renderer is needed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/widgets/button.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text_field.h"

namespace hx::engine {
namespace {

// Buttons sharing a group act as a radio set: pressing one switches the previous one off through
// the group, and both report it by their own toggled signal.
TEST(ButtonGroup, one_toggled_at_a_time_and_pressing_the_toggled_one_keeps_it) {
    SceneTree tree;
    auto group = std::make_shared<ButtonGroup>();
    Button* b[3];
    for (auto& x : b) {
        x = tree.root()->make_child<Button>();
        x->set_button_group(group);
    }
    std::vector<std::string> log;
    auto c0 = b[0]->toggled.connect([&](bool on) { log.push_back(on ? "0 on" : "0 off"); });
    auto c1 = b[1]->toggled.connect([&](bool on) { log.push_back(on ? "1 on" : "1 off"); });
    b[0]->press();
    b[1]->press();
    EXPECT_EQ(group->pressed_button(), b[1]);
    // The old one goes off before the new one says it is on, so the group is never seen with two.
    EXPECT_EQ(log, (std::vector<std::string>{"0 on", "0 off", "1 on"}));
    // A second press on the toggled button leaves it on, since a group by default keeps one
    // chosen. Only after set_allow_unpress(true) does the same press clear it, and
    // pressed_button() is then null.
    b[1]->press();
    EXPECT_TRUE(b[1]->is_toggled());
    group->set_allow_unpress(true);
    b[1]->press();
    EXPECT_EQ(group->pressed_button(), nullptr);
    // A button leaving the group (destroyed) leaves no dangling member.
    b[2]->queue_free();
    // queue_free only marks the button; flushing carries out the deletion now, without running a
    // frame. The pointer in b[2] must not be used after this.
    tree.flush_deletions();
    EXPECT_EQ(group->buttons().size(), 2u);
}

// With no group to hold it on, a toggle button goes off again at the second press. It needs no
// tree for this.
TEST(Toggle, a_lone_toggle_flips_on_every_press) {
    Button b;
    b.set_toggle_mode(true);
    b.press();
    EXPECT_TRUE(b.is_toggled());
    b.press();
    EXPECT_FALSE(b.is_toggled());
}

TEST(Containers, boxes_share_spare_room_by_ratio_and_honour_minimums) {
    SceneTree tree;
    auto* box = tree.root()->make_child<HBoxContainer>();
    box->set_separation(10);
    box->set_rect({0, 0, 410, 100});
    auto* a = box->make_child<Panel>();
    a->set_custom_minimum_size({100, 20});
    auto* b = box->make_child<Panel>();
    b->set_custom_minimum_size({50, 40});
    // Across the row, SHRINK_CENTER keeps b at its minimum height of 40 and centres it: (100 - 40)
    // / 2 = 30. The filling children take the full 100.
    b->set_size_flags(SIZE_EXPAND_FILL, SIZE_SHRINK_CENTER);
    auto* c = box->make_child<Panel>();
    c->set_size_flags(SIZE_EXPAND_FILL, SIZE_FILL);
    c->set_stretch_ratio(2);
    // A hidden child takes neither room nor a separation. If it counted, its 500 alone would
    // exceed the box's 410 and there would be a third gap.
    auto* hidden = box->make_child<Panel>();
    hidden->set_custom_minimum_size({500, 500});
    hidden->hide();
    tree.layout();
    // 410 - 20 separation - 150 minimum = 240 spare: a third to b, two thirds to c.
    EXPECT_EQ(a->rect(), (Rect{0, 0, 100, 100}));
    // b gets 50 + 80 = 130 and starts after a and one gap, at 110. c has no minimum, gets 160 and
    // starts at 110 + 130 + 10 = 250.
    EXPECT_EQ(b->rect(), (Rect{110, 30, 130, 40}));
    EXPECT_EQ(c->rect(), (Rect{250, 0, 160, 100}));
    // Along the row minimums and gaps add up, 100 + 50 + 0 + 20; across it the tallest child
    // decides. Spare room has no part in it.
    EXPECT_EQ(box->minimum_size(), (Vec2{170, 40}));
}

TEST(Containers, grid_center_and_margin_place_their_children) {
    SceneTree tree;
    auto* grid = tree.root()->make_child<GridContainer>();
    grid->set_columns(2);
    grid->set_separation(5, 5);
    grid->set_rect({0, 0, 300, 300});
    Panel* cells[3];
    for (int i = 0; i < 3; ++i) {
        cells[i] = grid->make_child<Panel>();
        // Widths are 40, 50 and 60. The third cell wraps to the second row and so widens the first
        // column, which the first cell then fills.
        cells[i]->set_custom_minimum_size({40.0f + 10 * i, 30});
    }
    auto* center = tree.root()->make_child<CenterContainer>();
    center->set_rect({0, 0, 200, 100});
    auto* centered = center->make_child<Panel>();
    centered->set_custom_minimum_size({50, 20});
    auto* margin = tree.root()->make_child<MarginContainer>();
    // The order is left, top, right, bottom. The inner panel gets what remains: 200 - 10 - 30 =
    // 160 wide and 200 - 20 - 40 = 140 high.
    margin->set_margins(10, 20, 30, 40);
    margin->set_rect({0, 0, 200, 200});
    auto* inner = margin->make_child<Panel>();
    tree.layout();
    EXPECT_EQ(cells[0]->rect(), (Rect{0, 0, 60, 30}));  // column as wide as its widest (60)
    EXPECT_EQ(cells[1]->rect(), (Rect{65, 0, 50, 30}));
    EXPECT_EQ(cells[2]->rect(), (Rect{0, 35, 60, 30}));
    // Columns 60 + 50 with one gap of 5 make 115; two rows of 30 with one gap make 65. The grid's
    // own 300 by 300 does not stretch cells that do not ask to expand.
    EXPECT_EQ(grid->minimum_size(), (Vec2{115, 65}));
    EXPECT_EQ(centered->rect(), (Rect{75, 40, 50, 20}));
    EXPECT_EQ(inner->rect(), (Rect{10, 20, 160, 140}));
}

TEST(Anchors, presets_follow_the_parent_and_minimums_hold) {
    SceneTree tree({1000, 500});
    auto* full = tree.root()->make_child<Control>();
    full->set_anchors_preset(AnchorPreset::FULL_RECT, 10);
    auto* corner = full->make_child<Control>();
    corner->set_size({100, 50});
    corner->set_anchors_preset(AnchorPreset::BOTTOM_RIGHT, 5);
    auto* middle = full->make_child<Control>();
    middle->set_size({200, 100});
    middle->set_anchors_preset(AnchorPreset::CENTER);
    tree.layout();
    EXPECT_EQ(full->rect(), (Rect{10, 10, 980, 480}));
    // Rectangles are relative to the parent, here 980 by 480: the corner sits at 980 - 100 - 5 =
    // 875 and 480 - 50 - 5 = 425.
    EXPECT_EQ(corner->rect(), (Rect{875, 425, 100, 50}));
    EXPECT_EQ(middle->rect(), (Rect{390, 190, 200, 100}));
    tree.set_canvas_size({2000, 1000});
    tree.layout();
    EXPECT_EQ(corner->rect(), (Rect{1875, 925, 100, 50}));
    // The parent is now 1980 wide. The control was at (1980 - 200) / 2 = 890, and the extra 100 is
    // split between its two sides, so it moves left to 840.
    middle->set_custom_minimum_size({300, 100});
    tree.layout();
    EXPECT_EQ(middle->rect().w, 300);
    EXPECT_EQ(middle->rect().x, 840);  // a centred control grows both ways
}

// Ten buttons of height 100 without gaps in a view 300 high: item i covers i * 100 to i * 100 +
// 100 in the list. The tests' numbers rest on this, so changing a size here changes them all.
struct ScrollFixture : ::testing::Test {
    SceneTree tree;
    ScrollContainer* scroll = nullptr;
    std::vector<Button*> items;

    void SetUp() override {
        tree.input_map().add_binding("ui_down", Binding::key(SDL_SCANCODE_DOWN));
        scroll = tree.root()->make_child<ScrollContainer>();
        scroll->set_rect({0, 0, 400, 300});
        auto* box = scroll->make_child<VBoxContainer>();
        box->set_separation(0);
        for (int i = 0; i < 10; ++i) {
            items.push_back(box->make_child<Button>());
            items.back()->set_custom_minimum_size({400, 100});
        }
        // The scroll range and the buttons' rectangles come from layout, so it has to run before
        // the tests send events or move the focus.
        tree.layout();
    }
};

TEST_F(ScrollFixture, wheel_over_a_button_scrolls_and_stops_at_the_ends) {
    // The content is 1000 high and the view 300, which leaves 700 to scroll. The width fits
    // exactly, so there is nothing to scroll sideways.
    EXPECT_EQ(scroll->max_scroll(), (Vec2{0, 700}));
    for (int i = 0; i < 20; ++i) {
        tree.input(InputEvent::mouse_button(MOUSE_BUTTON_WHEEL_DOWN, true, {200, 150}));
        tree.input(InputEvent::mouse_button(MOUSE_BUTTON_WHEEL_DOWN, false, {200, 150}));
    }
    EXPECT_EQ(scroll->scroll().y, 700);
    // The list moved: the button now under the pointer is the eighth.
    bool hit = false;
    // The pointer's y of 150 plus the scroll of 700 is 850 in the list, inside items[8] (800 to
    // 900). The hit test must use the scrolled positions without another layout call from the
    // test.
    auto c = items[8]->gui_event.connect([&](InputEvent&) { hit = true; });
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {200, 150}));
    EXPECT_TRUE(hit);
}

TEST_F(ScrollFixture, keyboard_focus_scrolls_the_focused_item_into_view) {
    // Item 2 covers 200 to 300 and is already fully in view, so taking the focus must not scroll.
    items[2]->grab_focus();
    EXPECT_EQ(scroll->scroll().y, 0);
    for (int i = 0; i < 3; ++i) {
        tree.input(InputEvent::key(SDLK_DOWN, SDL_SCANCODE_DOWN, true));
        tree.input(InputEvent::key(SDLK_DOWN, SDL_SCANCODE_DOWN, false));
    }
    EXPECT_TRUE(items[5]->has_focus());
    EXPECT_EQ(scroll->scroll().y, 300);  // item 5 (500..600) ends at the view's bottom
    // Checks that the offset reaches the item itself: its top is at 500 - 300 = 200 on the canvas.
    EXPECT_EQ(items[5]->global_rect().y + 100, 300);
}

TEST(Slider, steps_clamps_and_follows_the_pointer_and_the_keys) {
    SceneTree tree;
    tree.input_map().add_binding("ui_right", Binding::key(SDL_SCANCODE_RIGHT));
    auto* s = tree.root()->make_child<Slider>();
    s->set_rect({0, 0, 220, 20});  // a track of 200 between the grabber's half widths
    s->set_range(0, 1);
    s->set_step(0.05);
    tree.layout();
    std::vector<double> seen;
    auto c = s->value_changed.connect([&](double v) { seen.push_back(v); });
    // The track starts 10 in, at half the grabber's width, so x = 110 maps to (110 - 10) / 200 =
    // 0.5.
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {110, 10}));
    EXPECT_DOUBLE_EQ(s->value(), 0.5);
    // The pointer is now far outside the slider, but the button is still held, so the drag goes on
    // and the value stops at the range's end.
    tree.input(InputEvent::mouse_motion({500, 10}, {390, 0}, 1));
    EXPECT_DOUBLE_EQ(s->value(), 1);
    tree.input(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, false, {500, 10}));
    // Values set from code snap too: 0.333 / 0.05 is about 6.7, which rounds to 7 steps, or 0.35.
    // The right key then adds one step.
    s->set_value(0.333);
    EXPECT_NEAR(s->value(), 0.35, 1e-12);
    s->grab_focus();
    tree.input(InputEvent::key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true));
    EXPECT_NEAR(s->value(), 0.4, 1e-12);
    // NaN fails every ordering comparison, so a plain clamp would let it through. It has to end as
    // the range's minimum.
    s->set_value(NAN);
    EXPECT_DOUBLE_EQ(s->value(), 0);
    // One signal per change: 0.5, 1, 0.35, 0.4 and 0. Releasing the button changes nothing and
    // adds none.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(TextField, edits_at_the_caret_keeps_whole_characters_and_its_length_limit) {
    SceneTree tree;
    auto* f = tree.root()->make_child<TextField>();
    f->set_max_length(5);
    f->grab_focus();
    EXPECT_TRUE(SDL_IsTextInputActive());
    tree.input(InputEvent::text_input("Åsa"));
    // Moves the caret between "s" and "a", so the backspace removes the "s" and later text goes in
    // after "Å".
    tree.input(InputEvent::key(SDLK_LEFT, SDL_SCANCODE_LEFT, true));
    tree.input(InputEvent::key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true));  // removes the "s"
    EXPECT_EQ(f->text(), "Åa");
    // Two of the five places are taken, so only the first three characters fit. The limit counts
    // characters: the result is nine bytes long in UTF-8.
    tree.input(InputEvent::text_input("рöд12345"));
    EXPECT_EQ(f->text(), "Åрöдa");  // five characters, cut between characters
    tree.input(InputEvent::key(SDLK_HOME, SDL_SCANCODE_HOME, true));
    // Deletes forward from the start and must take both bytes of "Å", or the text would begin with
    // half a character.
    tree.input(InputEvent::key(SDLK_DELETE, SDL_SCANCODE_DELETE, true));
    EXPECT_EQ(f->text(), "рöдa");
    std::string submitted;
    auto c = f->text_submitted.connect([&](const std::string& t) { submitted = t; });
    tree.input(InputEvent::key(SDLK_RETURN, SDL_SCANCODE_RETURN, true));
    EXPECT_EQ(submitted, "рöдa");
    f->release_focus();
    EXPECT_FALSE(SDL_IsTextInputActive());
    // The newline becomes a space in this one-line field, and set_text obeys the limit of five as
    // well, which cuts off "break".
    f->set_text("line\nbreak");
    EXPECT_EQ(f->text(), "line ");
}

TEST(TextField, typing_keys_never_reach_the_game_actions_while_it_has_the_focus) {
    SceneTree tree;
    tree.input_map().add_binding("pan_left", Binding::key(SDL_SCANCODE_A));
    tree.input_map().add_binding("ui_cancel", Binding::key(SDL_SCANCODE_ESCAPE));
    auto* f = tree.root()->make_child<TextField>();
    f->grab_focus();
    // input returns true when the event was used. The field claims a letter key even though it is
    // bound to an action, but lets Escape through so that cancelling still works while typing.
    EXPECT_TRUE(tree.input(InputEvent::key(SDLK_a, SDL_SCANCODE_A, true)));
    EXPECT_FALSE(tree.input(InputEvent::key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true)));
    // Text input is a state of SDL, not of this tree, and giving up the focus switches it off
    // before the next test.
    f->release_focus();
}

TEST(TextureRect, stretch_modes_place_the_picture) {
    // Placement needs only the size, so a texture without a renderer will do.
    SceneTree tree;
    auto* rect = tree.root()->add_child(std::make_unique<TextureRect>());
    rect->set_texture(std::make_shared<Texture>(nullptr, 100, 50, std::weak_ptr<void>()));
    rect->set_expand(true);
    rect->set_rect({0, 0, 400, 400});
    tree.layout();
    struct Case {
        StretchMode mode;
        Rect dst, src;
    };
    // The 100 by 50 picture goes into a 400 square. Centred aspect uses the smaller factor, min(4,
    // 8) = 4, giving 400 by 200 placed 100 down. Covered uses the larger, 8, so only 400 / 8 = 50
    // texels of width are visible, cut from the middle at x = 25.
    const Case cases[] = {
        {StretchMode::SCALE, {0, 0, 400, 400}, {0, 0, 100, 50}},
        {StretchMode::KEEP_CENTERED, {150, 175, 100, 50}, {0, 0, 100, 50}},
        {StretchMode::KEEP_ASPECT_CENTERED, {0, 100, 400, 200}, {0, 0, 100, 50}},
        {StretchMode::KEEP_ASPECT_COVERED, {0, 0, 400, 400}, {25, 0, 50, 50}},
    };
    for (const auto& c : cases) {
        rect->set_stretch_mode(c.mode);
        Rect dst, src;
        rect->placement(dst, src);
        EXPECT_EQ(dst, c.dst);
        EXPECT_EQ(src, c.src);
    }
}

TEST(NinePatch, borders_keep_their_size_and_shrink_only_to_fit_a_small_rectangle) {
    // The list only records; a texture that was never made will do, as long as it is never freed.
    auto alive = std::make_shared<int>(0);
    // Only the address of this int is used, as a handle that the draw list stores. Nothing here
    // may pass the texture to SDL.
    int fake = 0;
    auto tex = std::make_unique<Texture>(reinterpret_cast<SDL_Texture*>(&fake), 96, 72, alive);
    struct Case {
        Rect dst;
        float scale;
        float left_w, right_w, top_h, bottom_h;
    };
    // Each axis shrinks by its own factor. In the last case the width gives 25 / (20 + 20) =
    // 0.625, so 12.5 a side, and the height 30 / (18 + 22) = 0.75, so 13.5 and 16.5.
    const Case cases[] = {
        {{0, 0, 300, 100}, 1, 20, 20, 18, 22},             // room to spare: texel-sized borders
        {{0, 0, 300, 100}, 0.5f, 10, 10, 9, 11},           // drawn at half size
        {{10, 5, 25, 30}, 1, 12.5f, 12.5f, 13.5f, 16.5f},  // narrower and lower than the borders
    };
    for (const auto& c : cases) {
        DrawList list;
        list.nine_patch(tex.get(), c.dst, 20, 18, 20, 22, Color::white(), c.scale);
        float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f, area = 0;
        for (const auto& cmd : list.commands()) {
            minx = std::min(minx, cmd.dst.x), miny = std::min(miny, cmd.dst.y);
            maxx = std::max(maxx, cmd.dst.x + cmd.dst.w), maxy = std::max(maxy, cmd.dst.y + cmd.dst.h);
            area += cmd.dst.w * cmd.dst.h;
        }
        // The pieces cover the rectangle, overlapping by at most a hairline at their inner edges so
        // no gap shows between them: nothing folds over, nothing lies outside.
        EXPECT_FLOAT_EQ(minx, c.dst.x);
        EXPECT_FLOAT_EQ(miny, c.dst.y);
        EXPECT_FLOAT_EQ(maxx, c.dst.x + c.dst.w);
        EXPECT_FLOAT_EQ(maxy, c.dst.y + c.dst.h);
        EXPECT_GE(area, c.dst.w * c.dst.h - 0.01f);
        // The allowance for overlap is small enough to catch borders that fail to shrink: in the
        // 25 by 30 case the limit is 974, while four full-size corners alone would cover 1600.
        EXPECT_LE(area, c.dst.w * c.dst.h + 2 * (c.dst.w + c.dst.h) * 2 + 4);
        // Relies on the order in which the pieces are recorded: the top left corner first, the
        // bottom right one last.
        const DrawCommand& top_left = list.commands().front();
        EXPECT_NEAR(top_left.dst.w, c.left_w, 0.5f);
        EXPECT_NEAR(top_left.dst.h, c.top_h, 0.5f);
        const DrawCommand& bottom_right = list.commands().back();
        EXPECT_NEAR(bottom_right.dst.w, c.right_w, 0.5f);
        EXPECT_NEAR(bottom_right.dst.h, c.bottom_h, 0.5f);
        EXPECT_FLOAT_EQ(bottom_right.dst.x + bottom_right.dst.w, c.dst.x + c.dst.w);
    }
    // The texture was given this token, and it must expire before tex is destroyed at the end of
    // the scope, so that the fake handle is not freed. An ASSERT that returned early would skip
    // this line.
    alive.reset();
}

}  // namespace
}  // namespace hx::engine

namespace hx::engine {
namespace {

// minimum_size() is asked directly, without a layout, and works its way up from the children: the
// content's 300 by 200 plus the margins gives 340 by 260.
TEST(MeasuredLayout, a_panel_needs_what_its_stretched_content_needs_and_a_scroll_only_its_fixed_axis) {
    SceneTree tree;
    auto* panel = tree.root()->make_child<Panel>();
    auto* margin = panel->make_child<MarginContainer>();
    margin->set_anchors_preset(AnchorPreset::FULL_RECT);
    margin->set_margins(10, 20, 30, 40);
    auto* content = margin->make_child<Panel>();
    content->set_custom_minimum_size({300, 200});
    // A badge pinned to a corner is placed, not measured.
    auto* badge = panel->make_child<Panel>();
    badge->set_anchors_preset(AnchorPreset::TOP_RIGHT);
    badge->set_custom_minimum_size({900, 900});
    EXPECT_EQ(panel->minimum_size(), (Vec2{340, 260}));
    // Offsets that overhang the parent count against it: a child 20 inside each edge needs 40 more.
    auto* inset = panel->make_child<Panel>();
    inset->set_anchors(0, 0, 1, 1);
    inset->set_offsets(20, 20, -20, -20);
    inset->set_custom_minimum_size({500, 10});
    // Each axis takes the largest need among the stretched children: 500 + 40 = 540 wins the
    // width, while 10 + 40 = 50 stays below the margin container's 260.
    EXPECT_EQ(panel->minimum_size(), (Vec2{540, 260}));

    auto* scroll = tree.root()->make_child<ScrollContainer>();
    auto* list = scroll->make_child<Panel>();
    list->set_custom_minimum_size({320, 5000});
    // An axis that scrolls can be any size and asks for nothing; the fixed one must fit the
    // content. By default only the vertical axis scrolls, and swapping the two swaps the result.
    EXPECT_EQ(scroll->minimum_size(), (Vec2{320, 0}));
    scroll->set_horizontal_enabled(true);
    scroll->set_vertical_enabled(false);
    EXPECT_EQ(scroll->minimum_size(), (Vec2{0, 5000}));
}

}  // namespace
}  // namespace hx::engine
