// The bars over the map: they cover the tiles beneath them for the pointer and for drawing, and every
// figure of the top bar explains itself in a tooltip beside it, inside the window, over the rest.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/hex.h"
#include "game/bars/figure_tooltip.h"
#include "game/world/map_camera.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

using BarCoverTest = SettlementFixture;

// The hex grid works with the core's vector type and the canvas with the engine's floats; this
// narrows one to the other.
engine::Vec2 to_vec(hx::Vec2 p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Climbs from the node through its parents. A node counts as within itself, and a null node is
// within nothing, so a hit test that finds no control fails the check instead of crashing it.
bool within(const engine::Node* n, const engine::Node* ancestor) {
    for (; n != nullptr; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

TEST_F(BarCoverTest, a_tile_under_either_bar_takes_neither_the_pointer_nor_a_click) {
    start_settlement();
    logic().clock().set_paused_hard(false);
    // Focus is dropped first, so that the homestead can't already hold it when the test asks
    // whether hovering gave it focus.
    if (focused() != nullptr) focused()->release_focus();
    TileView* home = screen->world()->tile(World::HOME);
    ASSERT_NE(home, nullptr);
    const engine::Vec2 canvas = tree.canvas_size();
    struct Case {
        const char* bar;
        float y;  // where the homestead's centre is brought, on the canvas
        engine::Control* cover;
    };
    // Each height is the middle of its bar, measured from the canvas's top for one and from its
    // bottom for the other.
    for (const Case& c : {Case{"top", TopBar::HEIGHT / 2, top_bar},
                          Case{"bottom", canvas.y - BottomBar::HEIGHT / 2, bottom_bar}}) {
        SCOPED_TRACE(c.bar);
        // Place the map so the homestead's middle lies in the bar, left of the bar's own controls.
        MapCamera& camera = screen->world()->camera();
        const engine::Vec2 centre = to_vec(Hex::grid_to_global_center(World::HOME));
        const engine::Vec2 at{40, c.y};
        // Solves the camera's mapping for its position: a world point appears at (point -
        // position) * zoom + canvas / 2. On a 1920 by 1080 canvas at zoom 1, bringing the centre
        // to (40, 30) puts the camera at centre + (920, 510).
        camera.camera().set_position(centre - (at - canvas / 2) / camera.zoom());
        frame();
        // Without this the checks below would pass for the wrong reason, with no tile under the
        // pointer at all.
        ASSERT_TRUE(home->global_rect().contains(at)) << "the homestead lies under the bar";
        EXPECT_TRUE(within(tree.hit_test(at), c.cover));
        send(engine::InputEvent::mouse_motion(at, {}));
        EXPECT_NE(focused(), home) << "hovering the bar does not focus the tile beneath";
        const engine::Vec2 before = camera.position();
        // Press, move 60 to the right and release serve two checks at once: the tile must not be
        // selected and the camera must not have moved.
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, at));
        send(engine::InputEvent::mouse_motion(at + engine::Vec2{60, 0}, {60, 0}, 1));
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, at + engine::Vec2{60, 0}));
        EXPECT_FALSE(logic().selected_tile().has_value()) << "a click on the bar selects nothing";
        EXPECT_EQ(camera.position(), before) << "nor does a drag from the bar pan the map";
    }
}

TEST_F(BarCoverTest, nothing_of_the_map_shows_through_the_bars) {
    start_settlement();
    // What the map alone draws comes first in the list; the bars' bands must then cover it opaquely.
    screen->bars_layer()->hide();
    frame();
    // Counted with the bars hidden, this number marks where the bars' own commands begin once they
    // are shown again. It holds because the map draws the same number of commands in both frames.
    const std::size_t map_commands = list.commands().size();
    ASSERT_GT(map_commands, 0u);
    screen->bars_layer()->show();
    frame();
    const engine::Vec2 canvas = tree.canvas_size();
    for (const engine::Rect band :
         {engine::Rect{0, 0, canvas.x, TopBar::HEIGHT},
          engine::Rect{0, canvas.y - BottomBar::HEIGHT, canvas.x, BottomBar::HEIGHT}}) {
        bool covered = false;
        for (std::size_t i = map_commands; i < list.commands().size(); ++i) {
            const engine::DrawCommand& c = list.commands()[i];
            // The intersection equals the band only if this one rectangle covers it whole, and an
            // alpha of 1 lets nothing through. Several partial or translucent rectangles wouldn't
            // count, even if together they hid the map.
            if (c.kind == engine::DrawKind::RECT && c.color.a >= 1 && c.dst.intersect(band) == band)
                covered = true;
        }
        EXPECT_TRUE(covered) << "an opaque band over y " << band.y;
    }
}

TEST_F(BarCoverTest, every_top_bar_figure_opens_its_tooltip_beside_it_inside_the_window) {
    start_settlement();
    struct Case {
        const char* figure;
        TooltipAnchor* anchor;
        TooltipPanel* tip;
    };
    const Case cases[] = {
        {"heart", top_bar->heart_anchor(), top_bar->heart_tooltip()},
        {"gain", top_bar->gain_anchor(), top_bar->harvest_tooltip()},
        {"year", top_bar->year_anchor(), top_bar->year_tooltip()},
        {"toll", top_bar->toll_anchor(), top_bar->winter_tooltip()},
        {"upgrade", top_bar->upgrade_anchor(), top_bar->upgrade_tooltip()},
        {"quest", top_bar->quest_anchor(), top_bar->quest_tooltip()},
    };
    const engine::Vec2 canvas = tree.canvas_size();
    std::vector<float> lefts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        const engine::Rect owner = c.anchor->global_rect();
        send(engine::InputEvent::mouse_motion(owner.center(), {}));
        ASSERT_TRUE(c.tip->tooltip_shown()) << "hovering the figure opens its tooltip";
        // A frame is run before the rectangle is read, so that the tooltip is measured where it is
        // drawn.
        frame();
        const engine::Rect tip = c.tip->global_rect();
        EXPECT_GE(tip.x, 0);
        EXPECT_LE(tip.x + tip.w, canvas.x);
        EXPECT_LE(tip.y + tip.h, canvas.y);
        EXPECT_NEAR(tip.y, owner.y + owner.h + TooltipPanel::GAP, 0.5f) << "right below the figure";
        // The two checks ask only that the tooltip spans the figure's centre, not that it is
        // centred on it, since near the window's side it may have to shift to stay inside.
        EXPECT_LE(tip.x, owner.center().x);
        EXPECT_GE(tip.x + tip.w, owner.center().x) << "under the figure, not elsewhere";
        EXPECT_TRUE(c.tip->is_top_level()) << "drawn over the rest of the bar, at full opacity";
        EXPECT_TRUE(within(tree.hit_test(tip.center()), c.tip));
        lefts.push_back(tip.x);
        // A point well away from the top bar, so the tooltip closes before the next figure is
        // hovered.
        send(engine::InputEvent::mouse_motion({960, 700}, {}));
        EXPECT_FALSE(c.tip->tooltip_shown()) << "and it goes with the pointer";
    }
    std::sort(lefts.begin(), lefts.end());
    // Catches tooltips that share one wide place: between the leftmost and the rightmost there
    // must be more than 400.
    EXPECT_GT(lefts.back() - lefts.front(), 400) << "the tooltips open at their figures, not at one spot";
}

TEST_F(BarCoverTest, the_figure_tooltips_read_the_records) {
    start_settlement();
    game().currency = 7;
    set_global("currency_cap", 15);
    game().currency_gain = 3.5;
    using Row = FigureText::Row;
    // A gain of 3.5 is shown as +3: the fraction is dropped, not rounded up.
    EXPECT_EQ(
        figure_texts::heart(data()).rows,
        (std::vector<Row>{{"T_UI_WINTER_HEART", "7"}, {"T_UI_BAR_CAP", "15"}, {"T_UI_BAR_NEXT_GAIN", "+3"}}));

    struct YearCase {
        int turn;
        std::string title, moon, to_harvest, to_toll;
    };
    // A year has twelve turns, counted from zero. Turn 23 is 23 / 12 + 1 = year 2 and 23 % 12 + 1
    // = moon 12, with 12 - 11 = 1 turn left to the toll. The harvest comes round in threes, offset
    // by one: 1 turn away at turn 0, then 3 again at turn 1.
    for (const YearCase& c :
         {YearCase{0, "Year 1", "1/12", "1", "12"}, YearCase{1, "Year 1", "2/12", "3", "11"},
          YearCase{10, "Year 1", "11/12", "3", "2"}, YearCase{23, "Year 2", "12/12", "2", "1"}}) {
        game().turn = c.turn;
        FigureText t = figure_texts::year(data());
        EXPECT_EQ(t.title, c.title) << c.turn;
        EXPECT_EQ(t.rows, (std::vector<Row>{{"T_UI_BAR_MOON", c.moon},
                                            {"T_UI_BAR_TO_HARVEST", c.to_harvest},
                                            {"T_UI_BAR_TO_TOLL", c.to_toll}}))
            << c.turn;
    }

    // The upgrade: what the next one needs; while one runs and after the last, no mark to reach.
    set_global("homestead_upgrade", 1);
    set_global("threshold_upgrade", 5);
    game().currency_gain = 12;
    game().upgrade_progress = 0;
    FigureText up = figure_texts::upgrade(data());
    EXPECT_EQ(up.title, tr("T_BUILDING_MEAD_HALL"));
    EXPECT_EQ(up.rows, (std::vector<Row>{{"T_UI_BAR_GAIN", "+12"}, {"T_UI_BAR_UPGRADE_AT", "20"}}));
    // Progress above zero means an upgrade is running; the line then takes the place of the rows.
    game().upgrade_progress = 0.5;
    up = figure_texts::upgrade(data());
    EXPECT_EQ(up.line, tr("T_UI_BAR_UPGRADING"));
    EXPECT_TRUE(up.rows.empty());
    // Progress goes back to zero first, so that the homestead's level of 4 alone brings up the
    // closing line.
    game().upgrade_progress = 0;
    set_global("homestead_upgrade", 4);
    up = figure_texts::upgrade(data());
    EXPECT_EQ(up.line, tr("T_UI_BAR_UPGRADES_DONE"));
    EXPECT_TRUE(up.rows.empty());

    game().quest_progress = 1;
    FigureText q = figure_texts::quest(data());
    EXPECT_FALSE(q.title.empty());
    // A brace left in the line would mean a placeholder reached the player unfilled.
    EXPECT_EQ(q.line.find('{'), std::string::npos) << "the objective's placeholders are filled: " << q.line;
    EXPECT_EQ(q.rows, (std::vector<Row>{{"T_UI_BAR_PROGRESS", "1/4"}}));
}

}  // namespace
}  // namespace hx::game::test
