// The sweep's rules must see each kind of fault, and must not cry wolf over a sound panel.
#include "layout_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene_tree.h"
#include "engine/text/text_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"

namespace hx::game::test {
namespace {

using engine::Rect;

// A panel covering 100 to 700 across and 100 to 500 down. The scene sets the global text system
// and clears it at its end, so two must not live at once. text is declared before tree and so
// outlives it.
struct Scene {
    engine::text::TextSystem text;
    engine::SceneTree tree;
    engine::Panel* panel = nullptr;
    Scene() {
        engine::text::set_text_system(&text);
        panel = tree.root()->make_child<engine::Panel>();
        panel->set_position({100, 100});
        panel->set_size({600, 400});
    }
    ~Scene() { engine::text::set_text_system(nullptr); }
    // Runs between the layout and the check, so the layout does not touch what it places.
    std::function<void()> after_layout;
    std::vector<std::string> faults() {
        tree.layout();
        if (after_layout) after_layout();
        return layout_faults(tree.root(), {0, 0, 1920, 1080});
    }
};

// The rectangle is relative to the parent: {20, 20} in the panel is {120, 120} on the canvas.
engine::Button* button_at(engine::Control* parent, Rect r) {
    auto* b = parent->make_child<engine::Button>();
    b->set_position(r.position());
    b->set_size(r.size());
    return b;
}

TEST(LayoutRules, a_sound_panel_has_no_fault) {
    Scene s;
    button_at(s.panel, {20, 20, 200, 60});
    // Starts at 240 where the first button ends at 220, so the two stay clear of each other.
    button_at(s.panel, {240, 20, 200, 60});
    auto* text = s.panel->make_child<engine::Label>("Back");
    text->set_position({20, 100});
    text->set_size({400, 80});
    EXPECT_TRUE(s.faults().empty());
}

// Each row names a piece of the message it expects. Other faults may come with it; one that holds
// the piece is enough.
TEST(LayoutRules, each_kind_of_fault_is_found) {
    struct Row {
        const char* what;
        std::function<void(Scene&)> make;
    };
    const Row rows[] = {
        {"leaves its panel",
         [](Scene& s) {
             // Reaches 700 of the panel's 600 across and 430 of its 400 down, yet stays inside the
             // window.
             button_at(s.panel, {500, 350, 200, 80});
         }},
        {"leaves the safe window",
         [](Scene& s) {
             // Placed on the root, outside any panel, so the window is the one rule it can break:
             // it ends at 2000 by 1100.
             button_at(s.tree.root(), {1800, 1000, 200, 100});
         }},
        {"leaves its panel",  // a button's text is held to its button
         [](Scene& s) {
             auto* b = button_at(s.panel, {20, 20, 80, 60});
             auto* l = b->make_child<engine::Label>("Much wider than the button");
             l->set_position({0, 0});
         }},
        {"overlaps its sibling",
         [](Scene& s) {
             button_at(s.panel, {20, 20, 200, 60});
             // The buttons span 20 to 220 and 180 to 380 across, 20 to 80 and 40 to 100 down, so
             // they share 40 x 40.
             button_at(s.panel, {180, 40, 200, 60});
         }},
        {"larger than its box",
         [](Scene& s) {
             // Squeezed below its minimum by whoever places it.
             auto* l = s.panel->make_child<engine::Label>("A label far too long for its little box");
             s.after_layout = [&s, l] { s.panel->fit_child(l, {10, 10, 40, 200}); };
         }},
        {"text clipped",
         [](Scene& s) {
             // A plain control sets a clip but no frame. The label reaches 260 in a box 100 wide
             // while staying within the panel, so the clip alone is broken.
             auto* box = s.panel->make_child<engine::Control>();
             box->set_clip_contents(true);
             box->set_position({10, 10});
             box->set_size({100, 40});
             auto* l = box->make_child<engine::Label>("x");
             l->set_position({60, 0});
             l->set_size({200, 100});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh scene per row, so no row sees another's controls.
        Scene s;
        row.make(s);
        auto faults = s.faults();
        ASSERT_FALSE(faults.empty());
        bool named = false;
        for (const auto& f : faults) named = named || f.find(row.what) != std::string::npos;
        EXPECT_TRUE(named) << ::testing::PrintToString(faults);
    }
}

TEST(LayoutRules, a_scrolled_list_may_run_past_its_view_but_not_past_its_width) {
    Scene s;
    auto* scroll = s.panel->make_child<engine::ScrollContainer>();
    scroll->set_position({0, 0});
    scroll->set_size({600, 200});
    auto* list = scroll->make_child<engine::Control>();
    list->set_custom_minimum_size({0, 2000});
    // Lands at 1900 on the canvas, past the panel's end at 500 and the window's at 1080.
    button_at(list, {0, 1800, 300, 80});  // far below the view, and below the panel and the window
    EXPECT_TRUE(s.faults().empty());
    // Ends at 800 where the view is 600 wide. It is far above the first button, so the fault is
    // its width, not an overlap.
    button_at(list, {400, 0, 400, 80});  // wider than the list
    EXPECT_FALSE(s.faults().empty());
}

TEST(LayoutRules, po_lengths_compare_the_keys_both_files_translate) {
    const std::map<std::string, std::string> en{{"A", "abcd"}, {"B", "ab"}};
    const std::map<std::string, std::string> de{{"A", "abcdefgh"}, {"B", "abcd"}, {"C", "only here"}};
    // 12 characters over 6; "C" is not in the English map and does not count.
    EXPECT_DOUBLE_EQ(length_ratio(de, en), 2.0);
    // Characters, not bytes: "ää" is two.
    const std::map<std::string, std::string> umlaut{{"A", "\xc3\xa4\xc3\xa4"}};
    // Two characters over two. Counting bytes would give 4 over 2.
    EXPECT_DOUBLE_EQ(length_ratio(umlaut, {{"A", "ab"}}), 1.0);
}

}  // namespace
}  // namespace hx::game::test
