// Top-level controls (tooltips): drawn after the rest of their layer at the layer's opacity, tried by
// the pointer before it, and kept under whatever layer opens above theirs.
#include <gtest/gtest.h>

#include "engine/control.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"

namespace hx::engine {
namespace {

// A control that draws one rectangle of its own colour over its whole box.
Control* painted(Control* parent, Rect r, Color c) {
    auto* p = parent->make_child<Control>();
    p->set_rect(r);
    p->set_draw_callback([c](DrawList& list, const Control& self) { list.rect(self.local_rect(), c); });
    return p;
}

// A page with two icons side by side; the first, faded to a third, holds a tooltip that hangs over the
// second one.
struct RaisedFixture : ::testing::Test {
    SceneTree tree{{800, 600}};
    DrawList list;
    Control* page = nullptr;
    Control* first = nullptr;
    Control* second = nullptr;
    Control* tip = nullptr;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

    void SetUp() override {
        page = tree.root()->make_child<Control>();
        page->set_anchors_preset(AnchorPreset::FULL_RECT);
        page->set_top_layer(true);
        page->set_mouse_filter(MouseFilter::IGNORE);
        first = painted(page, {100, 100, 50, 50}, red);
        first->set_opacity(0.3f);
        second = painted(page, {160, 100, 50, 50}, green);
        tip = painted(first, {40, 20, 100, 60}, blue);
        tip->set_top_level(true);
        tree.layout();
    }
    // The colour of the last rectangle drawn over the canvas point.
    std::optional<Color> colour_at(Vec2 p) {
        list.clear();
        tree.draw(list);
        std::optional<Color> out;
        for (const DrawCommand& c : list.commands())
            if (c.kind == DrawKind::RECT && c.dst.contains(p)) out = c.color;
        return out;
    }
};

TEST_F(RaisedFixture, a_top_level_control_is_drawn_over_later_siblings_at_its_layers_opacity) {
    // (180, 130) lies in the second icon and in the tooltip hanging from the first.
    EXPECT_EQ(colour_at({180, 130}), blue) << "over the second icon, and not faded with the first";
    EXPECT_EQ(colour_at({110, 110}), red.with_alpha(0.3f)) << "its owner keeps its own fade";
    // It still moves with its owner.
    first->set_rect({300, 300, 50, 50});
    tree.layout();
    EXPECT_EQ(colour_at({360, 330}), blue);
    EXPECT_EQ(colour_at({180, 130}), green);
}

TEST_F(RaisedFixture, the_pointer_reaches_a_top_level_control_before_what_it_covers) {
    EXPECT_EQ(tree.hit_test({180, 130}), tip);
    EXPECT_EQ(tree.hit_test({200, 140}), tip);
    EXPECT_EQ(tree.hit_test({205, 90}), nullptr) << "the page itself ignores the pointer";
    tip->hide();
    EXPECT_EQ(tree.hit_test({180, 130}), second);
}

TEST_F(RaisedFixture, a_layer_opened_above_covers_the_top_level_controls_of_the_one_below) {
    auto* overlay = tree.root()->make_child<Control>();
    overlay->set_anchors_preset(AnchorPreset::FULL_RECT);
    overlay->set_top_layer(true);
    overlay->set_mouse_filter(MouseFilter::IGNORE);
    painted(overlay, {170, 110, 20, 20}, Color{1, 1, 1, 1});
    tree.layout();
    EXPECT_EQ(colour_at({180, 120}), (Color{1, 1, 1, 1}));
    EXPECT_EQ(colour_at({200, 140}), blue);
    EXPECT_NE(tree.hit_test({180, 120}), tip);
    EXPECT_EQ(tree.hit_test({200, 140}), tip);
}

}  // namespace
}  // namespace hx::engine
