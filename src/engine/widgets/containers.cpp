/*
 * Measures and places child controls in boxes, grids, centred stacks and margin frames. The work
 * has two halves: content_minimum_size() combines the children's minimum sizes, and
 * layout_children() divides the actual size() into rectangles and hands them to fit_child(). Both
 * halves start from visible_children() and keep no measurements between calls. They must count the
 * same children and gaps, or a container given exactly its minimum would not fit its contents.
 */
#include "engine/widgets/containers.h"

#include <algorithm>

namespace hx::engine {

// Keeps child order, which decides the place in a box or grid. Nodes that are not controls, are
// hidden or await deletion take no slot and no separation.
std::vector<Control*> Container::visible_children() const {
    std::vector<Control*> out;
    for (std::size_t i = 0; i < child_count(); ++i) {
        auto* c = dynamic_cast<Control*>(child(i));
        if (c && c->is_visible() && !c->is_queued_for_deletion()) out.push_back(c);
    }
    return out;
}

void Container::fit_in_slot(Control* child, const Rect& slot) {
    Vec2 min = child->minimum_size();
    Rect r = slot;
    // A filling axis keeps the whole slot, and shrinking to the beginning keeps its position. For
    // a slot at 10 with length 100 and a minimum of 40, centring gives 40 and the end flag 70.
    auto shrink = [](int flags, float slot_pos, float slot_len, float min_len, float& pos, float& len) {
        if (flags & SIZE_FILL) return;
        len = std::min(min_len, slot_len);
        if (flags & SIZE_SHRINK_CENTER)
            pos = slot_pos + (slot_len - len) / 2;
        else if (flags & SIZE_SHRINK_END)
            pos = slot_pos + slot_len - len;
    };
    shrink(child->size_flags_horizontal(), slot.x, slot.w, min.x, r.x, r.w);
    shrink(child->size_flags_vertical(), slot.y, slot.h, min.y, r.y, r.h);
    // Runs after positioning, so a child in a slot below its minimum keeps the slot's start and
    // spills past the far edge.
    r.w = std::max(r.w, min.x);
    r.h = std::max(r.h, min.y);
    fit_child(child, r);
}

Vec2 BoxContainer::content_minimum_size() const {
    Vec2 total;
    auto kids = visible_children();
    for (Control* c : kids) {
        Vec2 m = c->minimum_size();
        if (vertical_) {
            total.y += m.y;
            total.x = std::max(total.x, m.x);
        } else {
            total.x += m.x;
            total.y = std::max(total.y, m.y);
        }
    }
    // There is one gap fewer than there are children; the empty test stops the unsigned count from
    // wrapping round.
    float seps = kids.empty() ? 0 : separation_ * static_cast<float>(kids.size() - 1);
    (vertical_ ? total.y : total.x) += seps;
    return total;
}

void BoxContainer::layout_children() {
    auto kids = visible_children();
    if (kids.empty()) return;
    float length = vertical_ ? size().y : size().x;
    float cross = vertical_ ? size().x : size().y;
    float needed = separation_ * static_cast<float>(kids.size() - 1);
    float ratio_total = 0;
    std::vector<float> lengths;
    for (Control* c : kids) {
        Vec2 m = c->minimum_size();
        lengths.push_back(vertical_ ? m.y : m.x);
        needed += lengths.back();
        int flags = vertical_ ? c->size_flags_vertical() : c->size_flags_horizontal();
        if (flags & SIZE_EXPAND) ratio_total += c->stretch_ratio();
    }
    float spare = std::max(0.0f, length - needed);
    float pos = 0;
    if (ratio_total > 0) {
        for (std::size_t i = 0; i < kids.size(); ++i) {
            int flags = vertical_ ? kids[i]->size_flags_vertical() : kids[i]->size_flags_horizontal();
            // The ratio divides the spare room, not the whole length. In 104 pixels with a gap of
            // 4, minimums 20 and 30 leave 50 spare; ratios 1 and 4 add 10 and 40, giving lengths
            // 30 and 70.
            if (flags & SIZE_EXPAND) lengths[i] += spare * kids[i]->stretch_ratio() / ratio_total;
        }
    } else if (align_ == BoxAlign::CENTER) {
        pos = spare / 2;
    } else if (align_ == BoxAlign::END) {
        pos = spare;
    }
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Control* c = kids[i];
        Rect slot = vertical_ ? Rect{0, pos, cross, lengths[i]} : Rect{pos, 0, lengths[i], cross};
        // Along the box the slot is the child's: only the cross axis shrinks by its flags.
        Vec2 min = c->minimum_size();
        Rect r = slot;
        int cross_flags = vertical_ ? c->size_flags_horizontal() : c->size_flags_vertical();
        if (!(cross_flags & SIZE_FILL)) {
            float m = vertical_ ? min.x : min.y;
            float& p = vertical_ ? r.x : r.y;
            float& l = vertical_ ? r.w : r.h;
            l = std::min(m, cross);
            if (cross_flags & SIZE_SHRINK_CENTER) p = (cross - l) / 2;
            if (cross_flags & SIZE_SHRINK_END) p = cross - l;
        }
        fit_child(c, r);
        pos += lengths[i] + separation_;
    }
}

void GridContainer::measure(std::vector<float>& widths, std::vector<float>& heights) const {
    auto kids = visible_children();
    std::size_t cols = static_cast<std::size_t>(columns_);
    // Rounds up so that a part-filled last row counts: 7 children in 3 columns make 3 rows. The
    // division relies on set_columns() keeping columns_ at 1 or more.
    std::size_t rows = (kids.size() + cols - 1) / cols;
    // With fewer children than columns the unused columns are left out, so they add no separation
    // to the minimum.
    widths.assign(std::min(cols, kids.size()), 0);
    heights.assign(rows, 0);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Vec2 m = kids[i]->minimum_size();
        widths[i % cols] = std::max(widths[i % cols], m.x);
        heights[i / cols] = std::max(heights[i / cols], m.y);
    }
}

Vec2 GridContainer::content_minimum_size() const {
    std::vector<float> w, h;
    measure(w, h);
    Vec2 total;
    for (float x : w) total.x += x;
    for (float y : h) total.y += y;
    if (!w.empty()) total.x += h_sep_ * static_cast<float>(w.size() - 1);
    if (!h.empty()) total.y += v_sep_ * static_cast<float>(h.size() - 1);
    return total;
}

void GridContainer::layout_children() {
    auto kids = visible_children();
    if (kids.empty()) return;
    std::vector<float> w, h;
    measure(w, h);
    std::size_t cols = static_cast<std::size_t>(columns_);
    // A column expands if any child in it expands horizontally; a row likewise vertically.
    std::vector<bool> col_expand(w.size(), false), row_expand(h.size(), false);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (kids[i]->size_flags_horizontal() & SIZE_EXPAND) col_expand[i % cols] = true;
        if (kids[i]->size_flags_vertical() & SIZE_EXPAND) row_expand[i / cols] = true;
    }
    Vec2 min = content_minimum_size();
    // Expanding columns or rows get equal parts and stretch ratios are not read: 30 spare pixels
    // over two expanding columns add 15 to each.
    auto share = [](std::vector<float>& lens, const std::vector<bool>& expand, float spare) {
        int n = static_cast<int>(std::count(expand.begin(), expand.end(), true));
        if (n == 0 || spare <= 0) return;
        for (std::size_t i = 0; i < lens.size(); ++i)
            if (expand[i]) lens[i] += spare / static_cast<float>(n);
    };
    share(w, col_expand, size().x - min.x);
    share(h, row_expand, size().y - min.y);
    float y = 0;
    for (std::size_t r = 0; r < h.size(); ++r) {
        float x = 0;
        for (std::size_t c = 0; c < w.size(); ++c) {
            std::size_t i = r * cols + c;
            // The last row may be short: 5 children in 3 columns stop at index 5.
            if (i >= kids.size()) break;
            fit_in_slot(kids[i], {x, y, w[c], h[r]});
            x += w[c] + h_sep_;
        }
        y += h[r] + v_sep_;
    }
}

Vec2 CenterContainer::content_minimum_size() const {
    Vec2 m;
    for (Control* c : visible_children()) {
        Vec2 cm = c->minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m;
}

void CenterContainer::layout_children() {
    for (Control* c : visible_children()) {
        Vec2 m = c->minimum_size();
        // A child larger than the container gets a negative offset and spills equally on both
        // sides: 60 wide in 40 starts at -10.
        fit_child(c, {(size().x - m.x) / 2, (size().y - m.y) / 2, m.x, m.y});
    }
}

Vec2 MarginContainer::content_minimum_size() const {
    Vec2 m;
    for (Control* c : visible_children()) {
        Vec2 cm = c->minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    // Indices 0 and 2 are left and right, 1 and 3 top and bottom. Children share one inner
    // rectangle, so the largest minimum counts, not the sum.
    return {m.x + margins_[0] + margins_[2], m.y + margins_[1] + margins_[3]};
}

void MarginContainer::layout_children() {
    Rect inner{margins_[0], margins_[1], size().x - margins_[0] - margins_[2],
               size().y - margins_[1] - margins_[3]};
    for (Control* c : visible_children()) fit_in_slot(c, inner);
}

}  // namespace hx::engine
