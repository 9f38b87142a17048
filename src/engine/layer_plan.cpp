/*
 * Sorts the moving items of a layer into those drawn straight over the kept picture, those redrawn
 * inside a region and those hidden. plan first bins the items into a grid of square cells, so that
 * front_of and gather look only at items near a box. front_of then decides each moving item's
 * outcome, and the boxes to redraw are merged, grown and filled with their items. Item indices are
 * kept ascending, since that is painter's order. The grid, stamps and boxes are members reused
 * from call to call, so one planner cannot run two plans at once.
 */
#include "engine/layer_plan.h"

#include <algorithm>

namespace hx::engine {

PixelBox PixelBox::intersect(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelBox{} : r;
}

PixelBox PixelBox::unite(const PixelBox& o) const {
    // An empty box must add nothing: putting {} and {10, 10, 20, 20} through the formula below
    // would stretch the result to the origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void LayerPlan::clear() {
    over.clear();
    regions.clear();
    items.clear();
    hidden = 0;
}

template <class Visit>
void LayerPlanner::each_cell(const PixelBox& box, Visit&& visit) const {
    const PixelBox b = box.intersect(area_);
    if (b.empty()) return;
    // x1 is exclusive, hence the - 1: measured from the area's edge, a box from 0 to 32 stays in
    // cell 0 and one from 0 to 33 reaches cell 1.
    const int cx0 = (b.x0 - area_.x0) / CELL, cx1 = (b.x1 - 1 - area_.x0) / CELL;
    const int cy0 = (b.y0 - area_.y0) / CELL, cy1 = (b.y1 - 1 - area_.y0) / CELL;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) visit(static_cast<std::size_t>(cy * cols_ + cx));
}

void LayerPlanner::bin(const std::vector<LayerItem>& items) {
    // Every item but the first fill, listed in each cell it meets, in order (two passes: count, fill).
    const std::size_t cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
    cell_start_.assign(cells + 1, 0);
    for (std::size_t i = 1; i < items.size(); ++i)
        each_cell(items[i].box, [&](std::size_t c) { ++cell_start_[c + 1]; });
    // Turns counts into start offsets: counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0,
    // 2, 2, 5, so cell c owns the slots from cell_start_[c] up to cell_start_[c + 1].
    for (std::size_t c = 0; c < cells; ++c) cell_start_[c + 1] += cell_start_[c];
    cell_items_.resize(cell_start_[cells]);
    fill_.assign(cell_start_.begin(), cell_start_.end() - 1);
    for (std::size_t i = 1; i < items.size(); ++i)
        each_cell(items[i].box,
                  [&](std::size_t c) { cell_items_[fill_[c]++] = static_cast<std::uint32_t>(i); });
    if (stamp_.size() < items.size()) stamp_.resize(items.size(), 0);
}

LayerPlanner::Front LayerPlanner::front_of(const std::vector<LayerItem>& items, std::uint32_t k) const {
    const PixelBox box = items[k].box.intersect(area_);
    Front found = Front::NONE;
    each_cell(box, [&](std::size_t c) {
        if (found == Front::COVERS) return;
        const auto begin = cell_items_.begin() + cell_start_[c],
                   end = cell_items_.begin() + cell_start_[c + 1];
        // bin fills each cell in ascending order, so upper_bound skips `k` and what lies under it.
        for (auto it = std::upper_bound(begin, end, k); it != end; ++it) {
            const LayerItem& other = items[*it];
            if (other.live) continue;
            if (other.opaque.contains(box)) {
                found = Front::COVERS;
                return;
            }
            if (other.box.intersects(box)) found = Front::MEETS;
        }
    });
    return found;
}

void LayerPlanner::gather(const std::vector<LayerItem>& items, const PixelBox& box,
                          std::vector<std::uint32_t>& out) {
    out.clear();
    // A fresh stamp per call marks items already seen in another cell without clearing the array.
    // On wrapping to 0 the old marks are wiped, as they could match again.
    if (++stamp_now_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stamp_now_ = 1;
    }
    each_cell(box, [&](std::size_t c) {
        for (std::uint32_t k = cell_start_[c]; k < cell_start_[c + 1]; ++k) {
            const std::uint32_t i = cell_items_[k];
            if (stamp_[i] == stamp_now_) continue;
            stamp_[i] = stamp_now_;
            if (items[i].box.intersects(box)) out.push_back(i);
        }
    });
    std::sort(out.begin(), out.end());
}

void LayerPlanner::plan(const std::vector<LayerItem>& items, const PixelBox& area, LayerPlan& out) {
    out.clear();
    boxes_.clear();
    if (items.empty() || area.empty()) return;
    area_ = area;
    cols_ = (area.x1 - area.x0 + CELL - 1) / CELL;
    rows_ = (area.y1 - area.y0 + CELL - 1) / CELL;
    bin(items);
    for (std::uint32_t k = 1; k < items.size(); ++k) {
        if (!items[k].live) continue;
        const PixelBox box = items[k].box.intersect(area_);
        if (box.empty()) continue;
        switch (front_of(items, k)) {
            case Front::COVERS:
                ++out.hidden;
                break;
            case Front::NONE:
                out.over.push_back(k);
                break;
            // Two 10 x 10 boxes side by side unite to 200 pixels, no more than 100 + 100, and
            // merge; with a gap of 5 between them the union is 250 and they stay apart.
            case Front::MEETS:
                // Neighbouring moving parts of one picture come one after the other: one region
                // holds them when that draws no more than two would.
                if (!boxes_.empty() && boxes_.back().unite(box).area() <= boxes_.back().area() + box.area())
                    boxes_.back() = boxes_.back().unite(box);
                else
                    boxes_.push_back(box);
                break;
        }
    }
    std::vector<std::uint32_t>& within = within_;
    for (PixelBox region : boxes_) {
        // A region holds whole every item that would not cut exactly at its edge.
        for (bool grown = true; grown;) {
            // Growing may bring new items into reach, so the gathering repeats until a pass adds
            // nothing. It ends because the region never leaves the area.
            grown = false;
            gather(items, region, within);
            for (std::uint32_t i : within) {
                const PixelBox b = items[i].box.intersect(area_);
                if (!items[i].cuts_exactly && !region.contains(b)) {
                    region = region.unite(b);
                    grown = true;
                }
            }
        }
        // What lies under the last still item that covers the whole region never shows.
        std::size_t from = 0;
        // Needed beside `from`, because 0 can also mean that the lowest gathered item is the base.
        // With 2, 5 and 7 gathered, a covering 5 leaves 5 and 7; without a cover the list is 0, 2,
        // 5, 7, as the first fill is not binned.
        bool based = false;
        for (std::size_t j = within.size(); j-- > 0;)
            if (!items[within[j]].live && items[within[j]].opaque.contains(region)) {
                from = j;
                based = true;
                break;
            }
        LayerPlan::Region r;
        r.box = region;
        r.first = static_cast<std::uint32_t>(out.items.size());
        if (!based) out.items.push_back(0);
        // Moving items are copied too, so one already listed in `over` is drawn again here in its
        // proper place among the others.
        out.items.insert(out.items.end(), within.begin() + static_cast<std::ptrdiff_t>(from), within.end());
        r.count = static_cast<std::uint32_t>(out.items.size()) - r.first;
        out.regions.push_back(r);
    }
}

}  // namespace hx::engine
