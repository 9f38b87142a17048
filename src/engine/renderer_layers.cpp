// Kept layers: a run of commands whose still part is drawn into a kept picture once, and whose
// moving part is drawn over that picture each frame, with what lies in front of it drawn again.
#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/render_snap.h"
#include "engine/renderer.h"
#include "engine/retained_layer.h"
#include "engine/texture.h"

namespace hx::engine {

using render_snap::snap_to_texture;
using render_snap::source_size;
using render_snap::triangle_count;

namespace {

// Geometry of more triangles than this is taken triangle by triangle, so that a region draws only
// the triangles that reach it.
constexpr std::uint32_t SPLIT_TRIANGLES = 16;

PixelBox outer_box(float x0, float y0, float x1, float y1) {
    // A pixel more on every side: SDL rounds edges its own way, and a box too large only costs time.
    return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
            static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
}

// Pixels surely inside: an edge on a whole pixel is taken as it is, any other a pixel further in.
PixelBox inner_box(float x0, float y0, float x1, float y1) {
    auto in_from = [](float v) { return static_cast<int>(std::ceil(v)) + (v == std::floor(v) ? 0 : 1); };
    auto in_to = [](float v) { return static_cast<int>(std::floor(v)) - (v == std::floor(v) ? 0 : 1); };
    PixelBox b{in_from(x0), in_from(y0), in_to(x1), in_to(y1)};
    return b.empty() ? PixelBox{} : b;
}

PixelBox box_of(const SDL_Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

SDL_Rect rect_of(const PixelBox& b) {
    return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

// Whether two triangles in a row might make an upright rectangle, which the software renderer
// draws as a rectangle rather than as triangles: such geometry is never taken apart.
bool may_hold_rectangles(const DrawList& list, const DrawCommand& c) {
    const std::uint32_t n = triangle_count(c);
    auto at = [&](std::uint32_t k) {
        const std::uint32_t i =
            c.index_count ? static_cast<std::uint32_t>(list.indices()[c.first_index + k]) : k;
        return list.vertices()[c.first_vertex + i].position;
    };
    for (std::uint32_t t = 0; t + 1 < n; ++t) {
        float xs[2], ys[2];
        int nx = 0, ny = 0;
        bool upright = true;
        for (std::uint32_t k = t * 3; k < t * 3 + 6 && upright; ++k) {
            const Vec2 p = at(k);
            if (std::find(xs, xs + nx, p.x) == xs + nx) {
                if (nx == 2)
                    upright = false;
                else
                    xs[nx++] = p.x;
            }
            if (std::find(ys, ys + ny, p.y) == ys + ny) {
                if (ny == 2)
                    upright = false;
                else
                    ys[ny++] = p.y;
            }
        }
        if (upright) return true;
    }
    return false;
}

bool same_vertex(const Vertex& a, const Vertex& b) {
    return a.position == b.position && a.uv == b.uv && a.color.r8() == b.color.r8() &&
           a.color.g8() == b.color.g8() && a.color.b8() == b.color.b8() && a.color.a8() == b.color.a8();
}

bool same_colour(const Color& a, const Color& b) {
    return a.r8() == b.r8() && a.g8() == b.g8() && a.b8() == b.b8() && a.a8() == b.a8();
}

}  // namespace

bool Renderer::collect_items(const DrawList& list, const DrawSection& s, const Pass& screen,
                             const SDL_Rect& area) {
    items_.clear();
    refs_.clear();
    const PixelBox bound = box_of(area);
    for (std::uint32_t i = s.first; i < s.end; ++i) {
        const DrawCommand& c = list.commands()[i];
        const PixelBox clip = box_of(clip_of(list, c, screen, nullptr));
        // The kept picture must be filled whole by the first command, under everything else.
        if (i == s.first && (c.kind != DrawKind::RECT || c.live)) return false;
        LayerItem item;
        item.live = c.live;
        switch (c.kind) {
            case DrawKind::RECT: {
                const Rect d = screen.px.apply(c.dst);
                item.box = outer_box(d.x, d.y, d.x + d.w, d.y + d.h).intersect(clip);
                if (c.color.a8() == 255)
                    item.opaque = inner_box(d.x, d.y, d.x + d.w, d.y + d.h).intersect(clip);
                break;
            }
            case DrawKind::TEXTURE: {
                const Rect d = screen.px.apply(c.dst);
                SDL_FRect fr{d.x, d.y, d.w, d.h};
                int tw = 0, th = 0;
                if (!source_size(c, tw, th)) return false;
                snap_to_texture(c, fr);
                item.box = outer_box(fr.x, fr.y, fr.x + fr.w, fr.y + fr.h).intersect(clip);
                // Drawn at its own size on whole pixels, a picture cut anywhere gives the same pixels.
                item.cuts_exactly = fr.w == static_cast<float>(tw) && fr.h == static_cast<float>(th) &&
                                    fr.x == std::floor(fr.x) && fr.y == std::floor(fr.y);
                if (item.cuts_exactly && c.color.a8() == 255 && !c.opaque.empty()) {
                    // At its own size on whole pixels, texel (u, v) lands on pixel (x + u, y + v).
                    const float sx = c.src.empty() ? 0 : std::round(c.src.x);
                    const float sy = c.src.empty() ? 0 : std::round(c.src.y);
                    const Rect o = c.opaque.intersect({sx, sy, fr.w, fr.h});
                    const float x = fr.x - sx, y = fr.y - sy;
                    const PixelBox b{static_cast<int>(x + std::ceil(o.x)),
                                     static_cast<int>(y + std::ceil(o.y)),
                                     static_cast<int>(x + std::floor(o.x + o.w)),
                                     static_cast<int>(y + std::floor(o.y + o.h))};
                    if (!o.empty() && !b.empty()) item.opaque = b.intersect(clip);
                }
                break;
            }
            case DrawKind::GEOMETRY: {
                const std::uint32_t n = triangle_count(c);
                auto position = [&](std::uint32_t k) {
                    const std::uint32_t v =
                        c.index_count ? static_cast<std::uint32_t>(list.indices()[c.first_index + k]) : k;
                    return screen.px.apply(list.vertices()[c.first_vertex + v].position);
                };
                auto box_of_triangles = [&](std::uint32_t t0, std::uint32_t t1) {
                    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                    for (std::uint32_t k = t0 * 3; k < t1 * 3; ++k) {
                        const Vec2 p = position(k);
                        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                    }
                    return outer_box(x0, y0, x1, y1).intersect(clip);
                };
                if (n > SPLIT_TRIANGLES && !may_hold_rectangles(list, c)) {
                    for (std::uint32_t t = 0; t < n; ++t) {
                        item.box = box_of_triangles(t, t + 1);
                        if (item.box.empty()) continue;
                        items_.push_back(item);
                        refs_.push_back({i, t, 1});
                    }
                    continue;
                }
                item.box = box_of_triangles(0, n);
                break;
            }
        }
        if (i == s.first) {
            if (!item.opaque.contains(bound)) return false;
        } else if (item.box.empty()) {
            continue;
        }
        // A stretched still picture would be cut at the regions' edges.
        if (!item.live && !item.cuts_exactly) return false;
        items_.push_back(item);
        refs_.push_back({i, 0, 0});
    }
    return !items_.empty();
}

bool Renderer::same_still(const DrawList& list, const DrawSection& s, const Canvas& canvas) {
    RetainedLayer& layer = *s.layer;
    bool same = layer.viewport_ == canvas.viewport() && layer.scale_ == canvas.scale();
    std::size_t n = 0, nv = 0, ni = 0;
    for (std::uint32_t i = s.first; i < s.end && same; ++i) {
        const DrawCommand& c = list.commands()[i];
        if (c.live) continue;
        if (n >= layer.still_.size()) {
            same = false;
            break;
        }
        const DrawCommand& k = layer.still_[n++];
        // A picture's address may be a freed one's: its serial tells them apart.
        same = c.kind == k.kind && c.dst == k.dst && c.src == k.src && same_colour(c.color, k.color) &&
               c.texture == k.texture && c.serial == k.serial && (c.texture == nullptr || c.serial != 0) &&
               c.vertex_count == k.vertex_count && c.index_count == k.index_count &&
               (c.clip < 0) == (k.clip < 0) &&
               (c.clip < 0 || list.clips()[static_cast<std::size_t>(c.clip)] ==
                                  layer.clips_[static_cast<std::size_t>(k.clip)]);
        for (std::uint32_t v = 0; same && v < c.vertex_count; ++v)
            same = same_vertex(list.vertices()[c.first_vertex + v], layer.vertices_[nv + v]);
        if (same && c.index_count)
            same = std::memcmp(list.indices().data() + c.first_index, layer.indices_.data() + ni,
                               c.index_count * sizeof(int)) == 0;
        nv += c.vertex_count;
        ni += c.index_count;
    }
    if (same && n == layer.still_.size()) return true;
    // Noted for the next frame: if it holds, the kept picture is drawn from it.
    layer.still_.clear();
    layer.vertices_.clear();
    layer.indices_.clear();
    layer.clips_.clear();
    for (std::uint32_t i = s.first; i < s.end; ++i) {
        DrawCommand c = list.commands()[i];
        if (c.live) continue;
        const auto from_v = c.first_vertex, from_i = c.first_index;
        c.first_vertex = static_cast<std::uint32_t>(layer.vertices_.size());
        c.first_index = static_cast<std::uint32_t>(layer.indices_.size());
        layer.vertices_.insert(layer.vertices_.end(), list.vertices().begin() + from_v,
                               list.vertices().begin() + from_v + c.vertex_count);
        layer.indices_.insert(layer.indices_.end(), list.indices().begin() + from_i,
                              list.indices().begin() + from_i + c.index_count);
        if (c.clip >= 0) {
            layer.clips_.push_back(list.clips()[static_cast<std::size_t>(c.clip)]);
            c.clip = static_cast<std::int32_t>(layer.clips_.size() - 1);
        }
        layer.still_.push_back(c);
    }
    layer.viewport_ = canvas.viewport();
    layer.scale_ = canvas.scale();
    layer.drawn_ = false;
    return false;
}

bool Renderer::make_kept(const DrawList& list, const DrawSection& s, const Canvas& canvas,
                         const Pass& screen) {
    RetainedLayer& layer = *s.layer;
    const SDL_Rect& vp = screen.bound;
    if (!layer.target_ || layer.target_->width() != vp.w || layer.target_->height() != vp.h ||
        layer.target_->sdl() == nullptr) {
        layer.target_.reset();
        SDL_Texture* t =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, vp.w, vp.h);
        if (t == nullptr) return false;
        layer.target_ = std::make_unique<Texture>(t, vp.w, vp.h, alive());
    }
    if (SDL_SetRenderTarget(sdl_, layer.target_->sdl()) != 0) return false;
    clip_set_ = false;
    const Transform2D px = canvas.to_pixels();
    const Pass into{{px.scale, px.offset - Vec2{static_cast<float>(vp.x), static_cast<float>(vp.y)}},
                    {0, 0, vp.w, vp.h}};
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (std::uint32_t i = s.first; i < s.end; ++i)
        if (!list.commands()[i].live) draw(list, list.commands()[i], into);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    clip_set_ = false;
    layer.drawn_ = true;
    return true;
}

void Renderer::draw_items(const DrawList& list, const std::uint32_t* items, std::size_t count,
                          const Pass& pass, const SDL_Rect* cut) {
    for (std::size_t j = 0; j < count;) {
        const ItemRef& r = refs_[items[j]];
        std::size_t k = j + 1;
        std::uint32_t triangles = r.triangles;
        // The triangles of one geometry that follow each other go to SDL together.
        while (r.triangles != 0 && k < count && refs_[items[k]].command == r.command &&
               refs_[items[k]].first_triangle == r.first_triangle + triangles) {
            triangles += refs_[items[k]].triangles;
            ++k;
        }
        draw(list, list.commands()[r.command], pass, cut, r.first_triangle, triangles);
        j = k;
    }
}

void Renderer::draw_section(const DrawList& list, const DrawSection& s, const Canvas& canvas,
                            const Pass& screen) {
    RetainedLayer& layer = *s.layer;
    auto whole = [&] {
        ++layer.counts_.drawn_whole;
        for (std::uint32_t i = s.first; i < s.end; ++i) draw(list, list.commands()[i], screen);
    };
    if (!keep_layers_ || !collect_items(list, s, screen, screen.bound)) {
        // Nothing is kept for a layer drawn whole; its picture goes.
        layer.target_.reset();
        layer.still_.clear();
        layer.drawn_ = false;
        whole();
        return;
    }
    // A still part that changed is drawn whole this frame; held a second frame, it is kept.
    if (!same_still(list, s, canvas)) {
        whole();
        return;
    }
    const bool made = !layer.drawn_;
    if (made && !make_kept(list, s, canvas, screen)) {
        layer.target_.reset();
        whole();
        return;
    }
    ++(made ? layer.counts_.kept_made : layer.counts_.kept_reused);
    SDL_Texture* kept = layer.target_->sdl();
    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(kept, 255, 255, 255);
    SDL_SetTextureAlphaMod(kept, 255);
    set_clip_rect(screen.bound);
    SDL_RenderCopy(sdl_, kept, nullptr, &screen.bound);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

    planner_.plan(items_, box_of(screen.bound), plan_);
    // What moves with nothing still in front of it goes straight over the picture; the regions
    // where something is, after, drawn again in order from what covers each.
    draw_items(list, plan_.over.data(), plan_.over.size(), screen, nullptr);
    for (const LayerPlan::Region& r : plan_.regions) {
        const SDL_Rect cut = rect_of(r.box);
        draw_items(list, plan_.items.data() + r.first, r.count, screen, &cut);
    }
}

}  // namespace hx::engine
