#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace hx::engine {

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), alive_(std::make_shared<int>(0)) {}

Renderer::~Renderer() {
    alive_.reset();
}

namespace {

SDL_Rect to_sdl(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The software renderer blits a texture at its own size on a fast path but stretches pixel by pixel
// on a generic one: a picture drawn within a pixel of its size is drawn at its size, on whole pixels.
void snap_to_texture(const DrawCommand& c, SDL_FRect& fr) {
    int tw = 0, th = 0;
    if (c.src.empty()) {
        if (SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th) != 0) return;
    } else {
        tw = static_cast<int>(std::lround(c.src.w));
        th = static_cast<int>(std::lround(c.src.h));
    }
    const float w = static_cast<float>(tw), h = static_cast<float>(th);
    if (std::abs(fr.w - w) >= 1.0f || std::abs(fr.h - h) >= 1.0f) return;
    fr.x = std::round(fr.x + (fr.w - w) / 2);
    fr.y = std::round(fr.y + (fr.h - h) / 2);
    fr.w = w;
    fr.h = h;
}

// Whether the list opens with an opaque fill of the whole viewport.
bool opens_with_opaque_fill(const DrawList& list, const Transform2D& px, const SDL_Rect& viewport) {
    if (list.commands().empty()) return false;
    const DrawCommand& c = list.commands().front();
    if (c.kind != DrawKind::RECT || c.color.a8() != 255 || c.clip >= 0) return false;
    // Whole pixels as the software renderer takes them (cut towards zero): it must reach every one.
    const Rect d = px.apply(c.dst);
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    return x <= viewport.x && y <= viewport.y && x + w >= viewport.x + viewport.w &&
           y + h >= viewport.y + viewport.h;
}

}  // namespace

void Renderer::set_clip(const DrawList& list, std::int32_t clip, const Canvas& canvas,
                        std::int32_t& current) {
    if (clip == current) return;
    current = clip;
    // Nothing may spill over the bars: the canvas itself is always the outer clip.
    Rect r = canvas.viewport();
    if (clip >= 0) r = r.intersect(canvas.to_pixels().apply(list.clips()[static_cast<std::size_t>(clip)]));
    SDL_Rect sr = to_sdl(r);
    SDL_RenderSetClipRect(sdl_, &sr);
}

void Renderer::render(const DrawList& list, const Canvas& canvas) {
    if (!sdl_) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_Rect vp = to_sdl(canvas.viewport());
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    // The bars of a letterboxed window; when the canvas fills the window the fill below covers it all.
    if (vp.x > 0 || vp.y > 0 || vp.w < out_w || vp.h < out_h) {
        SDL_SetRenderDrawColor(sdl_, letterbox_.r8(), letterbox_.g8(), letterbox_.b8(), 255);
        SDL_RenderClear(sdl_);
    }
    Transform2D px = canvas.to_pixels();
    // A list that opens with an opaque fill of the whole canvas (the map's far sea) covers the
    // clear colour anyway: filling 2 megapixels twice cost the software renderer a millisecond.
    if (!opens_with_opaque_fill(list, px, vp)) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, clear_.r8(), clear_.g8(), clear_.b8(), clear_.a8());
        SDL_RenderFillRect(sdl_, &vp);
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

    std::int32_t current_clip = -2;
    std::vector<SDL_Vertex> verts;
    for (const DrawCommand& c : list.commands()) {
        set_clip(list, c.clip, canvas, current_clip);
        switch (c.kind) {
            case DrawKind::RECT: {
                Rect d = px.apply(c.dst);
                SDL_FRect fr{d.x, d.y, d.w, d.h};
                // An opaque fill needs no blending, and the software renderer blends pixel by pixel
                // even at full alpha: a full-screen panel cost 7 ms that way.
                bool opaque = c.color.a8() == 255;
                if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(sdl_, c.color.r8(), c.color.g8(), c.color.b8(), c.color.a8());
                SDL_RenderFillRectF(sdl_, &fr);
                if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
                break;
            }
            case DrawKind::TEXTURE: {
                Rect d = px.apply(c.dst);
                SDL_FRect fr{d.x, d.y, d.w, d.h};
                snap_to_texture(c, fr);
                SDL_SetTextureColorMod(c.texture, c.color.r8(), c.color.g8(), c.color.b8());
                SDL_SetTextureAlphaMod(c.texture, c.color.a8());
                if (c.src.empty()) {
                    SDL_RenderCopyF(sdl_, c.texture, nullptr, &fr);
                } else {
                    SDL_Rect sr{
                        static_cast<int>(std::lround(c.src.x)), static_cast<int>(std::lround(c.src.y)),
                        static_cast<int>(std::lround(c.src.w)), static_cast<int>(std::lround(c.src.h))};
                    SDL_RenderCopyF(sdl_, c.texture, &sr, &fr);
                }
                break;
            }
            case DrawKind::GEOMETRY: {
                verts.clear();
                for (std::uint32_t i = 0; i < c.vertex_count; ++i) {
                    const Vertex& v = list.vertices()[c.first_vertex + i];
                    Vec2 p = px.apply(v.position);
                    verts.push_back({{p.x, p.y},
                                     {v.color.r8(), v.color.g8(), v.color.b8(), v.color.a8()},
                                     {v.uv.x, v.uv.y}});
                }
                if (c.texture) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                }
                const int* idx = c.index_count ? list.indices().data() + c.first_index : nullptr;
                SDL_RenderGeometry(sdl_, c.texture, verts.data(), static_cast<int>(verts.size()), idx,
                                   static_cast<int>(c.index_count));
                break;
            }
        }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
}

SDL_Surface* Renderer::read_pixels() const {
    if (!sdl_) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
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
    if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace hx::engine
