// The plan for drawing a kept layer gives every pixel what drawing all of it in order gives: checked
// on a toy canvas where each draw mixes its colour into the pixel in a way that tells every extra,
// missing or reordered draw apart.
#include "engine/layer_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace hx::engine {
namespace {

struct ToyItem {
    LayerItem item;
    std::uint32_t colour = 0;
};

struct Toy {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    bool cut_wrongly = false;

    Toy(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height), 0) {}
    // Opaque pixels are replaced; the rest are mixed, which depends on what lies under and on order.
    void draw(const ToyItem& t, const PixelBox* cut = nullptr) {
        PixelBox b = t.item.box;
        if (cut != nullptr) {
            if (!t.item.cuts_exactly && !cut->contains(b.intersect({0, 0, w, h}))) cut_wrongly = true;
            b = b.intersect(*cut);
        }
        b = b.intersect({0, 0, w, h});
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                std::uint32_t& p = px[static_cast<std::size_t>(y * w + x)];
                const bool opaque = t.item.opaque.intersects({x, y, x + 1, y + 1});
                p = opaque ? t.colour : p * 2654435761u + t.colour;
            }
    }
};

Toy painted_in_order(const std::vector<ToyItem>& scene, int w, int h) {
    Toy t(w, h);
    for (const ToyItem& i : scene) t.draw(i);
    return t;
}

// The kept picture (the still items), then the plan's moving items and regions over it.
Toy painted_by_plan(const std::vector<ToyItem>& scene, int w, int h, LayerPlan& plan) {
    Toy kept(w, h);
    for (const ToyItem& i : scene)
        if (!i.item.live) kept.draw(i);
    std::vector<LayerItem> items;
    for (const ToyItem& i : scene) items.push_back(i.item);
    LayerPlanner planner;
    planner.plan(items, {0, 0, w, h}, plan);
    for (std::uint32_t i : plan.over) kept.draw(scene[i]);
    for (const LayerPlan::Region& r : plan.regions)
        for (std::uint32_t k = r.first; k < r.first + r.count; ++k) kept.draw(scene[plan.items[k]], &r.box);
    return kept;
}

ToyItem item(PixelBox box, bool live, bool opaque = false, std::uint32_t colour = 7) {
    ToyItem t;
    t.item.box = box;
    t.item.live = live;
    if (opaque) t.item.opaque = box;
    t.colour = colour;
    return t;
}

std::vector<ToyItem> with_ground(int w, int h, std::vector<ToyItem> rest) {
    std::vector<ToyItem> scene{item({0, 0, w, h}, false, true, 1)};
    scene.insert(scene.end(), rest.begin(), rest.end());
    return scene;
}

TEST(LayerPlan, random_scenes_come_out_as_drawing_everything_in_order) {
    constexpr int W = 160, H = 120;
    std::mt19937 rng(20261230);
    std::uniform_int_distribution<int> x(-20, W), y(-20, H), size(1, 60), pct(0, 99);
    int regions = 0, over = 0, hidden = 0;
    for (int scene_no = 0; scene_no < 300; ++scene_no) {
        std::vector<ToyItem> rest;
        const int n = 1 + scene_no % 60;
        for (int i = 0; i < n; ++i) {
            const int x0 = x(rng), y0 = y(rng);
            const bool live = pct(rng) < 35;
            // Moving items are mostly small, as flames and sheep are.
            const int wide = live && pct(rng) < 60 ? 1 + size(rng) / 8 : size(rng);
            const int tall = live && pct(rng) < 60 ? 1 + size(rng) / 8 : size(rng);
            ToyItem t = item({x0, y0, x0 + wide, y0 + tall}, live);
            t.item.box = t.item.box.intersect({0, 0, W, H});
            if (t.item.box.empty()) continue;
            if (!t.item.live && pct(rng) < 40) {
                // Opaque over part of itself, as a tile picture is over its middle.
                const PixelBox& b = t.item.box;
                t.item.opaque = {b.x0 + (b.x1 - b.x0) / 4, b.y0 + (b.y1 - b.y0) / 4, b.x1 - (b.x1 - b.x0) / 4,
                                 b.y1 - (b.y1 - b.y0) / 4};
                if (t.item.opaque.empty()) t.item.opaque = {};
            }
            if (t.item.live && pct(rng) < 30) t.item.cuts_exactly = false;
            t.colour = static_cast<std::uint32_t>(rng());
            rest.push_back(t);
        }
        const std::vector<ToyItem> scene = with_ground(W, H, rest);
        LayerPlan plan;
        const Toy want = painted_in_order(scene, W, H);
        const Toy got = painted_by_plan(scene, W, H, plan);
        ASSERT_FALSE(got.cut_wrongly) << "scene " << scene_no << ": a stretched picture was cut";
        ASSERT_EQ(got.px, want.px) << "scene " << scene_no;
        regions += static_cast<int>(plan.regions.size());
        over += static_cast<int>(plan.over.size());
        hidden += static_cast<int>(plan.hidden);
    }
    // The scenes reach every way of drawing a moving item.
    EXPECT_GT(regions, 100);
    EXPECT_GT(over, 100);
    EXPECT_GT(hidden, 10);
}

TEST(LayerPlan, each_moving_item_is_drawn_the_cheapest_way_that_is_right) {
    struct Case {
        const char* what;
        std::vector<ToyItem> rest;
        std::size_t over, regions, hidden;
    };
    const Case cases[] = {
        {"nothing in front: straight over the picture", {item({10, 10, 20, 20}, true)}, 1, 0, 0},
        {"a still item behind it changes nothing",
         {item({0, 0, 40, 40}, false), item({10, 10, 20, 20}, true)},
         1,
         0,
         0},
        {"a still item in front: drawn again around it",
         {item({10, 10, 20, 20}, true), item({15, 15, 40, 40}, false)},
         0,
         1,
         0},
        {"covered whole by an opaque one: not drawn",
         {item({10, 10, 20, 20}, true), item({0, 0, 40, 40}, false, true)},
         0,
         0,
         1},
        {"only something moving in front: both straight over",
         {item({10, 10, 20, 20}, true), item({12, 12, 30, 30}, true)},
         2,
         0,
         0},
        {"two parts of one picture side by side share a region",
         {item({10, 10, 20, 20}, true), item({18, 10, 28, 20}, true), item({0, 15, 40, 40}, false)},
         0,
         1,
         0},
    };
    for (const Case& c : cases) {
        const std::vector<ToyItem> scene = with_ground(64, 64, c.rest);
        LayerPlan plan;
        EXPECT_EQ(painted_by_plan(scene, 64, 64, plan).px, painted_in_order(scene, 64, 64).px) << c.what;
        EXPECT_EQ(plan.over.size(), c.over) << c.what;
        EXPECT_EQ(plan.regions.size(), c.regions) << c.what;
        EXPECT_EQ(plan.hidden, c.hidden) << c.what;
    }
}

TEST(LayerPlan, a_region_starts_from_the_last_still_item_that_covers_it_and_holds_stretched_pictures_whole) {
    // A moving item on an opaque picture, under a translucent one: the region redraws the picture,
    // the item and what is in front, nothing from under the picture.
    const std::vector<ToyItem> scene =
        with_ground(64, 64,
                    {item({0, 0, 60, 60}, false), item({5, 5, 50, 50}, false, true),
                     item({20, 20, 30, 30}, true), item({25, 25, 40, 40}, false)});
    LayerPlan plan;
    EXPECT_EQ(painted_by_plan(scene, 64, 64, plan).px, painted_in_order(scene, 64, 64).px);
    ASSERT_EQ(plan.regions.size(), 1u);
    const LayerPlan::Region& r = plan.regions[0];
    EXPECT_EQ(
        std::vector<std::uint32_t>(plan.items.begin() + r.first, plan.items.begin() + r.first + r.count),
        (std::vector<std::uint32_t>{2, 3, 4}));

    // A stretched moving picture that reaches into another's region is drawn there whole.
    std::vector<ToyItem> stretched = with_ground(
        64, 64, {item({10, 10, 20, 20}, true), item({18, 12, 34, 28}, true), item({12, 12, 22, 22}, false)});
    stretched[2].item.cuts_exactly = false;
    const Toy got = painted_by_plan(stretched, 64, 64, plan);
    EXPECT_FALSE(got.cut_wrongly);
    EXPECT_EQ(got.px, painted_in_order(stretched, 64, 64).px);
    ASSERT_FALSE(plan.regions.empty());
    for (const LayerPlan::Region& r : plan.regions)
        if (r.box.intersects(stretched[2].item.box)) EXPECT_TRUE(r.box.contains(stretched[2].item.box));
    EXPECT_TRUE(plan.regions[0].box.contains(stretched[2].item.box)) << "the first item's region reaches it";
}

}  // namespace
}  // namespace hx::engine
