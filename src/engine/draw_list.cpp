/*
 * Turns draw calls made in a control's own coordinates into commands on the canvas. Each call
 * passes its shape through the current transform, multiplies its colour by the current modulate,
 * stamps the clip and the live flag, and drops what would not show. Rectangles and textures take a
 * command each, while triangles go into shared vertex and index arrays that a command addresses by
 * range; outlines, nine-patches, polygons and lines are built from these. A command keeps the
 * state of the moment it was recorded, so transform, tint, clip and live must be set before the
 * draw call they are meant for.
 */
#include "engine/draw_list.h"

#include <cmath>

#include "engine/texture.h"

namespace hx::engine {

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    sections_.clear();
    open_section_ = false;
    live_ = false;
    transform_ = {};
    modulate_ = {};
    // The clip index has to go with the clips: left at its old value it would point into the
    // emptied array.
    clip_ = -1;
}

void DrawList::set_canvas_clip(const Rect* canvas_rect) {
    if (!canvas_rect) {
        clip_ = -1;
        return;
    }
    // Only the clip in force is compared, so commands in a row under one clip share an entry, but
    // going A, B, A stores three. Entries are not altered once stored, as earlier commands refer
    // to them by index.
    if (clip_ >= 0 && clips_[static_cast<std::size_t>(clip_)] == *canvas_rect) return;
    clips_.push_back(*canvas_rect);
    clip_ = static_cast<std::int32_t>(clips_.size() - 1);
}

// Takes a rectangle already on the canvas. One that only touches the clip's edge counts as
// outside, and with no clip the position is not tested at all.
bool DrawList::culled(const Rect& r) const {
    if (modulate_.a <= 0) return true;
    if (clip_ < 0) return false;
    return r.intersect(clips_[static_cast<std::size_t>(clip_)]).empty();
}

void DrawList::rect(const Rect& r, Color color) {
    DrawCommand c;
    c.kind = DrawKind::RECT;
    c.dst = transform_.apply(r);
    c.color = color * modulate_;
    c.clip = clip_;
    c.live = live_;
    if (c.color.a <= 0 || culled(c.dst)) return;
    commands_.push_back(c);
}

void DrawList::band(const Rect& r, Color color) {
    const std::size_t before = commands_.size();
    rect(r, color);
    // The rectangle may have been dropped; without the size check the flag would land on whichever
    // command came before it.
    if (commands_.size() > before) commands_.back().snapped = true;
}

// The top and bottom strips take the corners and the sides fit between them, so a translucent
// colour is not laid twice there. For a height of 40 and a width of 2, the sides start 2 down and
// are 36 tall.
void DrawList::rect_outline(const Rect& r, Color color, float w) {
    rect({r.x, r.y, r.w, w}, color);
    rect({r.x, r.y + r.h - w, r.w, w}, color);
    rect({r.x, r.y + w, w, r.h - 2 * w}, color);
    rect({r.x + r.w - w, r.y + w, w, r.h - 2 * w}, color);
}

void DrawList::texture(const Texture* tex, const Rect& dst, Color tint, const Rect* src) {
    if (!tex) return;
    add_texture(tex->sdl(), tex->serial(), tex->opaque(), dst, tint, src);
}

void DrawList::texture(SDL_Texture* tex, const Rect& dst, Color tint, const Rect* src) {
    add_texture(tex, 0, {}, dst, tint, src);
}

void DrawList::add_texture(SDL_Texture* tex, std::uint64_t serial, const Rect& opaque, const Rect& dst,
                           Color tint, const Rect* src) {
    if (!tex) return;
    DrawCommand c;
    c.kind = DrawKind::TEXTURE;
    c.texture = tex;
    c.serial = serial;
    c.opaque = opaque;
    c.dst = transform_.apply(dst);
    if (src) c.src = *src;
    c.color = tint * modulate_;
    c.clip = clip_;
    c.live = live_;
    if (c.color.a <= 0 || culled(c.dst)) return;
    commands_.push_back(c);
}

void DrawList::begin_retained(RetainedLayer& layer) {
    end_retained();
    const auto at = static_cast<std::uint32_t>(commands_.size());
    // Until it is ended, it runs to the end of the list.
    sections_.push_back({&layer, at, UINT32_MAX});
    open_section_ = true;
}

void DrawList::end_retained() {
    if (!open_section_) return;
    open_section_ = false;
    sections_.back().end = static_cast<std::uint32_t>(commands_.size());
    // A layer whose draws were all dropped leaves no section behind. One still open is not tested,
    // so it can be empty, with its end far beyond the last command.
    if (sections_.back().end == sections_.back().first) sections_.pop_back();
}

void DrawList::nine_patch(const Texture* tex, const Rect& dst, float l, float t, float r, float b, Color tint,
                          float border_scale) {
    if (!tex || !tex->sdl()) return;
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Four cuts bound three columns and three rows: these are in texels, and dx and dy below are
    // the matching cuts in the destination.
    float xs[4] = {0, l, tw - r, tw}, ys[4] = {0, t, th - b, th};
    // A rectangle smaller than its borders shrinks them in proportion rather than folding them over.
    float dl = l * border_scale, dr = r * border_scale, dt = t * border_scale, db = b * border_scale;
    // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each, leaving no middle
    // column. Each axis shrinks on its own, and the texel cuts stay as they were. The second test
    // avoids dividing by zero when there are no borders and the width is negative.
    if (dl + dr > dst.w && dl + dr > 0) {
        const float s = dst.w / (dl + dr);
        dl *= s, dr *= s;
    }
    if (dt + db > dst.h && dt + db > 0) {
        const float s = dst.h / (dt + db);
        dt *= s, db *= s;
    }
    float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    // Each piece reaches a little over its inner edges: at a fractional scale, pieces that only
    // touch leave a hairline of whatever lies behind between them.
    constexpr float BLEED = 0.5f;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect s{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // An empty source has to be skipped here, because in a command it stands for the whole
            // texture.
            if (s.empty() || d.empty()) continue;
            // Outer edges get no bleed, so the nine pieces together still cover exactly dst.
            const float left = i > 0 ? BLEED : 0, right = i < 2 ? BLEED : 0;
            const float top = j > 0 ? BLEED : 0, bottom = j < 2 ? BLEED : 0;
            d = {d.x - left, d.y - top, d.w + left + right, d.h + top + bottom};
            texture(tex, d, tint, &s);
        }
}

namespace {

// Shapes are built here and copied into the list: a frame of outlines and markers then makes no
// lists of its own (there is one thread, and geometry() copies before anything reuses these).
std::vector<Vertex>& shape_vertices() {
    static std::vector<Vertex> v;
    return v;
}
std::vector<int>& shape_indices() {
    static std::vector<int> i;
    return i;
}

}  // namespace

void DrawList::polygon(const std::vector<Vec2>& points, Color color, const Texture* tex,
                       const std::vector<Vec2>* uvs) {
    if (points.size() < 3) return;
    std::vector<Vertex>& v = shape_vertices();
    std::vector<int>& idx = shape_indices();
    v.clear();
    idx.clear();
    // Colours go in untinted, since add_geometry applies the modulate; doing it here too would
    // tint twice. Points beyond the end of uvs get 0,0.
    for (std::size_t i = 0; i < points.size(); ++i)
        v.push_back({points[i], color, uvs && i < uvs->size() ? (*uvs)[i] : Vec2{}});
    // Each triangle starts from point 0: five points give 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    add_geometry(tex ? tex->sdl() : nullptr, tex ? tex->serial() : 0, v, idx);
}

void DrawList::geometry(SDL_Texture* tex, const std::vector<Vertex>& vertices,
                        const std::vector<int>& indices) {
    add_geometry(tex, 0, vertices, indices);
}

void DrawList::add_geometry(SDL_Texture* tex, std::uint64_t serial, const std::vector<Vertex>& vertices,
                            const std::vector<int>& indices) {
    if (vertices.empty()) return;
    DrawCommand c;
    c.kind = DrawKind::GEOMETRY;
    c.texture = tex;
    c.serial = serial;
    c.live = live_;
    c.clip = clip_;
    c.first_vertex = static_cast<std::uint32_t>(vertices_.size());
    c.vertex_count = static_cast<std::uint32_t>(vertices.size());
    c.first_index = static_cast<std::uint32_t>(indices_.size());
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (const auto& vx : vertices) {
        Vertex t = vx;
        t.position = transform_.apply(vx.position);
        t.color = vx.color * modulate_;
        minx = std::min(minx, t.position.x);
        miny = std::min(miny, t.position.y);
        maxx = std::max(maxx, t.position.x);
        maxy = std::max(maxy, t.position.y);
        vertices_.push_back(t);
    }
    c.dst = {minx, miny, maxx - minx, maxy - miny};
    // The vertices were appended while their bounds were measured, so a rejected mesh must be cut
    // off again, here and below, or it would stay in the array unused. Growing the bounds by 1
    // keeps a mesh of no width or height from counting as empty. Only the modulate's alpha is
    // tested, as vertices can each have their own.
    if (modulate_.a <= 0 || (clip_ >= 0 && culled(c.dst.grow(1)))) {
        vertices_.resize(c.first_vertex);
        return;
    }
    // Out-of-range indices would make SDL read past the vertices: such a list draws nothing.
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            vertices_.resize(c.first_vertex);
            return;
        }
    }
    // Indices are copied as given, without adding first_vertex, so 0 still means this mesh's own
    // first vertex.
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    c.index_count = static_cast<std::uint32_t>(indices.size());
    commands_.push_back(c);
}

void DrawList::line(Vec2 a, Vec2 b, Color color, float width) {
    Vec2 d = b - a;
    float len = d.length();
    // Coinciding ends have no direction, and the division by len below needs a length above zero.
    if (len <= 0) return;
    // Perpendicular to the line and half its width long: from 0,0 to 10,0 at width 2 it is 0,1, so
    // the quad spans y from -1 to 1. The ends are cut square at a and b.
    Vec2 n = Vec2{-d.y, d.x} * (width / 2 / len);
    std::vector<Vertex>& v = shape_vertices();
    std::vector<int>& idx = shape_indices();
    v.assign({{a + n, color, {}}, {b + n, color, {}}, {b - n, color, {}}, {a - n, color, {}}});
    idx.assign({0, 1, 2, 0, 2, 3});
    geometry(nullptr, v, idx);
}

}  // namespace hx::engine
