/*
 * Replays a draw list through SDL in list order: render clears what needs clearing, then sends
 * plain commands to draw and runs marked as sections to draw_section, which may use a kept
 * picture. Both ways end in draw, which maps logical coordinates through the pass it is given, so
 * the same code serves the screen and a layer's own texture. The clip is cached between commands,
 * and blending is left on between them; draw relies on both. The finished frame can be read back
 * as a surface or a PNG.
 */
#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render_snap.h"

namespace hx::engine {

// Kept pictures are render target textures, so a software renderer without target support draws
// every command itself. A null renderer leaves them off too, and render then does nothing.
Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), alive_(std::make_shared<int>(0)) {
    SDL_RendererInfo info;
    if (sdl_ != nullptr && SDL_GetRendererInfo(sdl_, &info) == 0)
        keep_layers_ =
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

Renderer::~Renderer() {
    alive_.reset();
}

namespace {

using render_snap::snap_to_texture;
using render_snap::to_sdl;
using render_snap::triangle_count;

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

// Whether the list opens with an opaque fill of the whole viewport.
bool opens_with_opaque_fill(const DrawList& list, const Transform2D& px, const SDL_Rect& viewport) {
    if (list.commands().empty()) return false;
    const DrawCommand& c = list.commands().front();
    // A translucent or clipped fill would let the old frame show through. The cut can refuse a
    // near fit: x 0.5 and width 1279.8 become 0 and 1279, short of a viewport 1280 wide, so the
    // clear still runs.
    if (c.kind != DrawKind::RECT || c.color.a8() != 255 || c.clip >= 0) return false;
    // Whole pixels as the software renderer takes them (cut towards zero): it must reach every one.
    const Rect d = px.apply(c.dst);
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    return x <= viewport.x && y <= viewport.y && x + w >= viewport.x + viewport.w &&
           y + h >= viewport.y + viewport.h;
}

}  // namespace

// SDL is called only when the rectangle changes. Code that changes the clip or the render target
// by another way must set clip_set_ to false, or the next command with an equal rectangle would
// run under the wrong clip.
void Renderer::set_clip_rect(const SDL_Rect& r) {
    if (clip_set_ && SDL_RectEquals(&r, &clip_now_)) return;
    clip_now_ = r;
    clip_set_ = true;
    SDL_RenderSetClipRect(sdl_, &r);
}

SDL_Rect Renderer::clip_of(const DrawList& list, const DrawCommand& c, const Pass& pass,
                           const SDL_Rect* cut) const {
    // Nothing may spill over the bars: the canvas itself is always the outer clip.
    SDL_Rect r = pass.bound;
    // The list's clips are logical and go through the pass; cut is already in the target's pixels
    // and is taken as it is.
    if (c.clip >= 0) r = intersect(r, to_sdl(pass.px.apply(list.clips()[static_cast<std::size_t>(c.clip)])));
    if (cut != nullptr) r = intersect(r, *cut);
    return r;
}

void Renderer::draw(const DrawList& list, const DrawCommand& c, const Pass& pass, const SDL_Rect* cut,
                    std::uint32_t first_triangle, std::uint32_t triangles) {
    set_clip_rect(clip_of(list, c, pass, cut));
    const Transform2D& px = pass.px;
    switch (c.kind) {
        case DrawKind::RECT: {
            Rect d = px.apply(c.dst);
            SDL_FRect fr{d.x, d.y, d.w, d.h};
            // An opaque fill needs no blending, and the software renderer blends pixel by pixel
            // even at full alpha: a full-screen panel cost 7 ms that way.
            bool opaque = c.color.a8() == 255;
            if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl_, c.color.r8(), c.color.g8(), c.color.b8(), c.color.a8());
            // Flooring each edge lets neighbouring bands meet without gap or overlap: 0 to 10.5
            // and 10.5 to 20 fill pixels 0 to 10 and 10 to 20. A band that holds no whole pixel
            // after that is skipped.
            if (c.snapped) {
                const SDL_Rect r = render_snap::band_pixels(d);
                if (r.w > 0 && r.h > 0) SDL_RenderFillRect(sdl_, &r);
            } else {
                SDL_RenderFillRectF(sdl_, &fr);
            }
            // Translucent fills set no mode of their own, so blending has to be back on before the
            // next command.
            if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            break;
        }
        case DrawKind::TEXTURE: {
            Rect d = px.apply(c.dst);
            SDL_FRect fr{d.x, d.y, d.w, d.h};
            snap_to_texture(c, fr);
            // Colour and alpha mods stay on the texture after the call, so they are set for each
            // copy, even for plain white.
            SDL_SetTextureColorMod(c.texture, c.color.r8(), c.color.g8(), c.color.b8());
            SDL_SetTextureAlphaMod(c.texture, c.color.a8());
            if (c.src.empty()) {
                SDL_RenderCopyF(sdl_, c.texture, nullptr, &fr);
            } else {
                SDL_Rect sr{static_cast<int>(std::lround(c.src.x)), static_cast<int>(std::lround(c.src.y)),
                            static_cast<int>(std::lround(c.src.w)), static_cast<int>(std::lround(c.src.h))};
                SDL_RenderCopyF(sdl_, c.texture, &sr, &fr);
            }
            break;
        }
        case DrawKind::GEOMETRY: {
            verts_.clear();
            // A count of 0 means all triangles. Whole geometry keeps its index list; a part is
            // unrolled into plain vertices, so 3 triangles from triangle 2 take corners 6 to 14,
            // nine vertices without indices.
            const bool whole = triangles == 0 || (first_triangle == 0 && triangles == triangle_count(c));
            auto vertex = [&](std::uint32_t i) {
                const Vertex& v = list.vertices()[c.first_vertex + i];
                Vec2 p = px.apply(v.position);
                verts_.push_back(
                    {{p.x, p.y}, {v.color.r8(), v.color.g8(), v.color.b8(), v.color.a8()}, {v.uv.x, v.uv.y}});
            };
            if (whole) {
                for (std::uint32_t i = 0; i < c.vertex_count; ++i) vertex(i);
            } else {
                // Some triangles of a large geometry, one after the other as SDL is given them.
                for (std::uint32_t k = first_triangle * 3; k < (first_triangle + triangles) * 3; ++k)
                    vertex(c.index_count ? static_cast<std::uint32_t>(list.indices()[c.first_index + k]) : k);
            }
            if (c.texture) {
                // The tint is already in the vertex colours; a mod left by an earlier copy of this
                // texture would tint it a second time.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            }
            // Indices count from the command's first vertex, which is also where verts_ starts, so
            // they go to SDL unchanged.
            const int* idx = whole && c.index_count ? list.indices().data() + c.first_index : nullptr;
            SDL_RenderGeometry(sdl_, c.texture, verts_.data(), static_cast<int>(verts_.size()), idx,
                               whole ? static_cast<int>(c.index_count) : 0);
            break;
        }
    }
}

void Renderer::render(const DrawList& list, const Canvas& canvas) {
    if (!sdl_) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    clip_set_ = false;
    SDL_Rect vp = to_sdl(canvas.viewport());
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    // The bars of a letterboxed window; when the canvas fills the window the fill below covers it all.
    if (vp.x > 0 || vp.y > 0 || vp.w < out_w || vp.h < out_h) {
        SDL_SetRenderDrawColor(sdl_, letterbox_.r8(), letterbox_.g8(), letterbox_.b8(), 255);
        SDL_RenderClear(sdl_);
    }
    const Pass screen{canvas.to_pixels(), vp};
    // A list that opens with an opaque fill of the whole canvas (the map's far sea) covers the
    // clear colour anyway: filling 2 megapixels twice cost the software renderer a millisecond.
    if (!opens_with_opaque_fill(list, screen.px, vp)) {
        // Without blending the clear colour replaces the old pixels even when it is translucent.
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, clear_.r8(), clear_.g8(), clear_.b8(), clear_.a8());
        SDL_RenderFillRect(sdl_, &vp);
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

    const auto& commands = list.commands();
    const auto& sections = list.sections();
    std::size_t next = 0;
    // next only moves forward, so sections must be sorted by their first command, and one that
    // starts inside a section already drawn is passed over. With a section from 3 to 7, commands 0
    // to 2 are drawn singly, then the section, then the loop goes on at 7.
    for (std::size_t i = 0; i < commands.size();) {
        while (next < sections.size() && sections[next].first < i) ++next;
        if (next < sections.size() && sections[next].first == i) {
            DrawSection s = sections[next++];
            s.end = std::min<std::uint32_t>(s.end, static_cast<std::uint32_t>(commands.size()));
            draw_section(list, s, canvas, screen);
            i = s.end;
            continue;
        }
        draw(list, commands[i], screen);
        ++i;
    }
    // Later drawing by others on this SDL renderer is not cut to the last command's clip.
    SDL_RenderSetClipRect(sdl_, nullptr);
    clip_set_ = false;
}

SDL_Surface* Renderer::read_pixels() const {
    if (!sdl_) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The format asked for matches the surface's, so SDL writes straight into its pixels, row by
    // row at its pitch.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::save_png(const std::string& path) const {
    SDL_Surface* s = read_pixels();
    if (!s) {
        std::fprintf(stderr, "screenshot: cannot read the window: %s\n", SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    // The error text is read before the surface is freed, which happens whether or not the write
    // worked.
    if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace hx::engine
