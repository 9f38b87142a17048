/*
 * Drives keyboard focus through a real scene tree: key events go in at tree.input, the input map
 * turns them into ui_ actions, and the checks read which control ends up with the focus. Each test
 * gets a fresh fixture, so hiding, disabling or freeing a button in one cannot affect another.
 * Tests that add controls call tree.layout() before pressing keys, because the directional search
 * works on laid-out rectangles.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/control.h"
#include "engine/scene_tree.h"
#include "engine/widgets/button.h"

namespace hx::engine {
namespace {

// A 3 x 3 grid of buttons, 100 wide and 50 tall, 20 apart.
struct GridFixture : ::testing::Test {
    SceneTree tree;
    // Plain pointers to buttons made under the tree's root; the fixture never deletes them.
    Button* cell[3][3] = {};

    void SetUp() override {
        auto& map = tree.input_map();
        map.add_binding("ui_left", Binding::key(SDL_SCANCODE_LEFT));
        map.add_binding("ui_right", Binding::key(SDL_SCANCODE_RIGHT));
        map.add_binding("ui_up", Binding::key(SDL_SCANCODE_UP));
        map.add_binding("ui_down", Binding::key(SDL_SCANCODE_DOWN));
        map.add_binding("ui_focus_next", Binding::key(SDL_SCANCODE_TAB));
        // Shares its scancode with ui_focus_next, so the shift modifier is what tells the two
        // apart.
        map.add_binding("ui_focus_prev", Binding::key(SDL_SCANCODE_TAB, MOD_SHIFT, true));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                cell[r][c] = tree.root()->make_child<Button>();
                // For example cell[1][2] starts at x = 100 + 2 * 120 = 340 and y = 100 + 70 = 170,
                // so it spans 340..440 by 170..220.
                cell[r][c]->set_rect({100.0f + c * 120.0f, 100.0f + r * 70.0f, 100, 50});
            }
        tree.layout();
    }
    // Sends the release as well, so that no key is still held when the next press comes.
    void press(SDL_Scancode code, std::uint16_t mods = MOD_NONE) {
        tree.input(InputEvent::key(0, code, true, mods));
        tree.input(InputEvent::key(0, code, false, mods));
    }
};

TEST_F(GridFixture, arrows_move_to_the_nearest_control_on_that_side) {
    struct Case {
        int r, c;
        SDL_Scancode key;
        int to_r, to_c;
    };
    const Case cases[] = {
        {1, 1, SDL_SCANCODE_RIGHT, 1, 2}, {1, 1, SDL_SCANCODE_LEFT, 1, 0},  {1, 1, SDL_SCANCODE_UP, 0, 1},
        {1, 1, SDL_SCANCODE_DOWN, 2, 1},  {0, 0, SDL_SCANCODE_RIGHT, 0, 1}, {2, 2, SDL_SCANCODE_UP, 1, 2},
        {0, 0, SDL_SCANCODE_LEFT, 0, 0},  // nothing there: the focus stays
        {2, 0, SDL_SCANCODE_DOWN, 2, 0},
    };
    for (const auto& k : cases) {
        // Each case places the focus itself, so its outcome does not depend on the case before.
        cell[k.r][k.c]->grab_focus();
        press(k.key);
        EXPECT_TRUE(cell[k.to_r][k.to_c]->has_focus()) << k.r << "," << k.c << " key " << k.key;
    }
}

TEST_F(GridFixture, explicit_neighbours_win_over_geometry) {
    cell[0][0]->set_focus_neighbor(FocusSide::RIGHT, cell[2][2]);
    cell[0][0]->grab_focus();
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(cell[2][2]->has_focus());
    // A neighbour that cannot take the focus falls back to the geometric search.
    cell[2][2]->hide();
    // The focus was on the button just hidden, so it has to be put back at the start before the
    // second press.
    cell[0][0]->grab_focus();
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(cell[0][1]->has_focus());
}

TEST_F(GridFixture, the_search_skips_disabled_hidden_and_unfocusable_controls) {
    cell[1][1]->set_disabled(true);
    cell[1][0]->grab_focus();
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(cell[1][2]->has_focus());
    // Enabled again, so that only the focus mode can be the reason it is skipped below.
    cell[1][1]->set_disabled(false);
    cell[1][1]->set_focus_mode(FocusMode::CLICK);
    cell[1][0]->grab_focus();
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(cell[1][2]->has_focus());
}

TEST_F(GridFixture, a_diagonal_control_is_found_when_nothing_lies_straight_ahead) {
    cell[1][2]->hide();
    // Hidden too, because from the middle row it is as far up as cell[2][2] is down (70 each way);
    // this leaves one candidate on the right.
    cell[0][2]->hide();
    cell[1][1]->grab_focus();
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(cell[2][2]->has_focus());
}

TEST_F(GridFixture, focus_scope_keeps_moves_inside_an_overlay) {
    auto* overlay = tree.root()->make_child<Control>();
    overlay->set_focus_scope(true);
    overlay->set_rect({0, 0, 1920, 1080});
    auto* ok = overlay->make_child<Button>();
    ok->set_rect({800, 500, 100, 50});
    auto* cancel = overlay->make_child<Button>();
    cancel->set_rect({1000, 500, 100, 50});
    tree.layout();
    ok->grab_focus();
    press(SDL_SCANCODE_UP);  // the grid lies up-left, outside the overlay
    EXPECT_TRUE(ok->has_focus());
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(cancel->has_focus());
    press(SDL_SCANCODE_TAB);
    EXPECT_TRUE(ok->has_focus());  // wraps within the overlay
}

TEST_F(GridFixture, tab_walks_in_tree_order_and_shift_tab_back) {
    // The buttons were made row by row, so the next in tree order after the end of row 0 is the
    // start of row 1, although it lies to the left.
    cell[0][2]->grab_focus();
    press(SDL_SCANCODE_TAB);
    EXPECT_TRUE(cell[1][0]->has_focus());
    press(SDL_SCANCODE_TAB, MOD_SHIFT);
    EXPECT_TRUE(cell[0][2]->has_focus());
}

TEST_F(GridFixture, focus_notices_come_in_order_and_hiding_releases_the_focus) {
    std::vector<std::string> log;
    auto c1 = cell[0][0]->focus_exited.connect([&] { log.push_back("exit a"); });
    auto c2 = cell[0][1]->focus_entered.connect([&] { log.push_back("enter b"); });
    auto c3 = tree.focus_changed.connect([&](Control* c) { log.push_back(c ? "changed" : "changed none"); });
    cell[0][0]->grab_focus();
    // Drops what the first grab logged, leaving only the move from a to b.
    log.clear();
    cell[0][1]->grab_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter b", "changed"}));
    log.clear();
    cell[0][1]->hide();
    EXPECT_EQ(tree.focus_owner(), nullptr);
    // Only a's exit and b's entry are connected, so b losing the focus shows up just through the
    // tree's own signal.
    EXPECT_EQ(log, (std::vector<std::string>{"changed none"}));
}

TEST_F(GridFixture, a_freed_focus_owner_leaves_no_dangling_focus) {
    cell[0][0]->grab_focus();
    cell[0][0]->queue_free();
    // queue_free only queues the deletion, so a frame is run before the check; cell[0][0] must not
    // be used after this.
    tree.process(0.016);
    EXPECT_EQ(tree.focus_owner(), nullptr);
    // Nothing to move from: a move gives the focus to the first control left.
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(cell[0][1]->has_focus());
}

TEST_F(GridFixture, with_no_focus_a_move_or_tab_focuses_the_topmost_panels_first_control) {
    auto* overlay = tree.root()->make_child<Control>();
    overlay->set_focus_scope(true);
    overlay->set_rect({0, 0, 1920, 1080});
    auto* hidden = overlay->make_child<Button>();
    hidden->set_rect({700, 500, 100, 50});
    // First in the overlay's tree order but hidden, so the search has to pass over it to reach ok.
    hidden->hide();
    auto* ok = overlay->make_child<Button>();
    ok->set_rect({800, 500, 100, 50});
    tree.layout();
    for (SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_TAB}) {
        // The pass before left the focus on ok, which would turn this press into an ordinary move.
        tree.set_focus(nullptr);
        press(key);
        EXPECT_TRUE(ok->has_focus()) << key;
    }
    // With the panel gone the page's first control takes it.
    overlay->hide();
    tree.set_focus(nullptr);
    press(SDL_SCANCODE_UP);
    EXPECT_TRUE(cell[0][0]->has_focus());
}

TEST_F(GridFixture, scaled_parents_move_the_geometry_the_search_sees) {
    // The grid's right column, scaled to half size around the origin, lands left of the middle one.
    auto* holder = tree.root()->make_child<Control>();
    holder->set_rect({0, 0, 1920, 1080});
    // Halves position and size alike: 1200,340 becomes 600,170 and 100 x 50 becomes 50 x 25, which
    // puts the button level with row 1.
    holder->set_scale({0.5f, 0.5f});
    auto* far = holder->make_child<Button>();
    far->set_rect({1200, 340, 100, 50});  // 600,170 on the canvas: right of cell[1][2] (340..440)
    tree.layout();
    cell[1][2]->grab_focus();
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(far->has_focus());
    EXPECT_EQ(far->global_rect(), (Rect{600, 170, 50, 25}));
}

}  // namespace
}  // namespace hx::engine
