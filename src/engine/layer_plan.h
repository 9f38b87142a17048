#pragma once
// Which parts of a layer to draw again over its kept picture. A layer is a run of draw items in
// painter's order, most of them still and a few moving; the still ones were drawn once into a kept
// picture. Drawing the kept picture and then the moving items over it is right only where nothing
// still lies in front of a moving item: elsewhere the item is drawn again with everything under and
// over it, in order, cut to a region around it. The plan says which items go straight over the kept
// picture and which regions are drawn again, with their items.
#include <cstdint>
#include <vector>

namespace hx::engine {

// Whole device pixels, x0 <= x < x1 and y0 <= y < y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool contains(const PixelBox& o) const {
        return !empty() && o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    PixelBox intersect(const PixelBox& o) const;
    PixelBox unite(const PixelBox& o) const;
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;
};

struct LayerItem {
    PixelBox box;     // every pixel the item may change (a box too large only costs time)
    PixelBox opaque;  // pixels it surely covers at full opacity, whatever lies under (may be empty)
    bool live = false;
    // Whether the item, drawn cut to any rectangle, gives exactly the pixels it gives uncut there. A
    // stretched picture does not (the cut shifts its sampling): a region holds such an item whole.
    bool cuts_exactly = true;
};

struct LayerPlan {
    struct Region {
        PixelBox box;
        std::uint32_t first = 0, count = 0;  // into `items`
    };
    std::vector<std::uint32_t> over;  // moving items drawn straight over the kept picture, in order
    std::vector<Region> regions;      // drawn after them, each cut to its box
    std::vector<std::uint32_t> items;
    std::uint32_t hidden = 0;  // moving items that something still covers whole: not drawn at all
    void clear();
};

class LayerPlanner {
  public:
    static constexpr int CELL = 32;

    // `items[0]` covers `area` at full opacity (the layer's first fill); every box is within `area`.
    void plan(const std::vector<LayerItem>& items, const PixelBox& area, LayerPlan& out);

  private:
    void bin(const std::vector<LayerItem>& items);
    template <class Visit>
    void each_cell(const PixelBox& box, Visit&& visit) const;
    // The still item after `k` that covers all of `box` at full opacity, or whether one meets it.
    enum class Front { NONE, MEETS, COVERS };
    Front front_of(const std::vector<LayerItem>& items, std::uint32_t k) const;
    void gather(const std::vector<LayerItem>& items, const PixelBox& box, std::vector<std::uint32_t>& out);

    PixelBox area_;
    int cols_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cell_start_, cell_items_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t stamp_now_ = 0;
    std::vector<PixelBox> boxes_;
    std::vector<std::uint32_t> fill_, within_;
};

}  // namespace hx::engine
