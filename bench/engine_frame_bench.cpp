// Our per-frame work for a menu-sized interface: frame step (tweens, animations, process callbacks),
// layout and building the draw list, without rasterising. A few hundred controls: rows of buttons
// with pictures and panels in a scrolling list, a grid, and tweens and animations running.
#include <benchmark/benchmark.h>

#include "engine/animation.h"
#include "engine/control.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "engine/widgets/button.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"
#include "engine/widgets/slider.h"

namespace {

using namespace hx::engine;

struct Menu {
    SceneTree tree;
    DrawList list;
    // Counts the nodes made through add(), animation players included; the tree's root is not
    // among them.
    int controls = 0;

    // Each row adds 10 nodes: the box, four buttons, their four pictures and a slider. The rest
    // adds 48: four holders, 36 grid panels and eight animation players. So 20 rows make 248 nodes
    // and 60 rows make 648.
    explicit Menu(int rows) {
        auto* backdrop = add<Panel>(tree.root());
        backdrop->set_anchors_preset(AnchorPreset::FULL_RECT);
        backdrop->set_color(Color::hex("#38130e"));
        auto* scroll = add<ScrollContainer>(backdrop);
        scroll->set_anchors_preset(AnchorPreset::FULL_RECT, 40);
        auto* list_box = add<VBoxContainer>(scroll);
        for (int r = 0; r < rows; ++r) {
            auto* row = add<HBoxContainer>(list_box);
            for (int c = 0; c < 4; ++c) {
                auto* b = add<Button>(row);
                b->set_custom_minimum_size({300, 80});
                b->set_size_flags(SIZE_EXPAND_FILL, SIZE_FILL);
                auto* pic = add<Panel>(b);
                pic->set_anchors_preset(AnchorPreset::FULL_RECT, 6);
                pic->set_color(Color::hex("#cb8118"));
                // The picture covers most of its button and would otherwise take the pointer
                // events meant for it.
                pic->set_mouse_filter(MouseFilter::IGNORE);
            }
            add<Slider>(row)->set_custom_minimum_size({200, 40});
        }
        auto* grid = add<GridContainer>(backdrop);
        grid->set_columns(6);
        grid->set_rect({1400, 40, 480, 400});
        for (int i = 0; i < 36; ++i) add<Panel>(grid)->set_custom_minimum_size({70, 60});
        // Something always moving, as on the title and the menu.
        for (int i = 0; i < 8; ++i) {
            // The cast holds because the grid's children are the Panels added just above, and 8 is
            // well within their 36.
            auto* target = static_cast<Control*>(grid->child(static_cast<std::size_t>(i)));
            auto tw = tree.create_tween(target);
            // The setters keep a plain pointer to the target, so the target has to stay in the
            // tree while they run.
            tw->property<float>([target](float a) { target->set_opacity(a); }, 0.2f, 1, 1.0)
                .trans(Trans::SINE);
            tw->set_loops(0);
            auto* player = add<AnimationPlayer>(target);
            // The last key repeats the first, so the scale does not jump when the animation starts
            // over.
            Animation bob(2.0, true);
            bob.track<Vec2>([target](Vec2 s) { target->set_scale(s); },
                            {{0, {1, 1}}, {1, {1.1f, 1.1f}}, {2, {1, 1}}});
            player->add_animation("bob", std::move(bob));
            player->play("bob");
        }
        // The first layout is done here, outside the timed loops. The pointer benchmark runs no
        // frame of its own and depends on it for the controls' places.
        tree.layout();
    }

    template <class T>
    T* add(Node* parent) {
        ++controls;
        return parent->make_child<T>();
    }
};

void BM_engine_frame(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        menu.tree.frame(1.0 / 60, menu.list);
        // Keeps the compiler from dropping work whose result is not otherwise used in the loop.
        benchmark::DoNotOptimize(menu.list.commands().data());
    }
    state.counters["nodes"] = menu.controls;
    state.counters["commands"] = static_cast<double>(menu.list.commands().size());
}
// Two sizes, so that the growth of the cost with the number of nodes can be seen.
BENCHMARK(BM_engine_frame)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_engine_pointer_motion(benchmark::State& state) {
    Menu menu(60);
    float x = 0;
    for (auto _ : state) {
        // Sweeps in steps of 7 up to 1904, then starts again at 0. At height 300 the path also
        // crosses the grid, which spans 1400 to 1880 across and 40 to 440 down.
        x = x > 1900 ? 0 : x + 7;
        menu.tree.input(InputEvent::mouse_motion({x, 300}, {7, 0}));
    }
}
BENCHMARK(BM_engine_pointer_motion)->Unit(benchmark::kMicrosecond);

}  // namespace
