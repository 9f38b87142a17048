/*
 * Draws flat pictures: a panel's backing and a texture fitted into a rectangle. For the latter,
 * placement() turns the stretch mode into a destination in own coordinates and a source in texels,
 * and draw() passes both to the draw list. Tiling and flipping leave that plain path: one repeats
 * the texture, the other sends its own triangles.
 */
#include "engine/widgets/panel.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"

namespace hx::engine {

void Panel::draw(DrawList& list) {
    if (texture_) {
        if (patch_margin_ > 0)
            list.nine_patch(texture_.get(), local_rect(), patch_margin_, patch_margin_, patch_margin_,
                            patch_margin_);
        else
            list.texture(texture_.get(), local_rect());
        return;
    }
    if (color_.a > 0) list.rect(local_rect(), color_);
}

Vec2 TextureRect::content_minimum_size() const {
    if (expand_ || !texture_) return {};
    return {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

void TextureRect::placement(Rect& dst, Rect& src) const {
    float tw = texture_ ? static_cast<float>(texture_->width()) : 0;
    float th = texture_ ? static_cast<float>(texture_->height()) : 0;
    Rect own = local_rect();
    src = {0, 0, tw, th};
    dst = own;
    // Leaves before the divisions by texture size below; the destination is then the whole
    // rectangle.
    if (tw <= 0 || th <= 0) return;
    switch (stretch_) {
        case StretchMode::SCALE:
        case StretchMode::TILE:
            break;
        case StretchMode::KEEP:
            dst = {0, 0, tw, th};
            break;
        case StretchMode::KEEP_CENTERED:
            dst = {(own.w - tw) / 2, (own.h - th) / 2, tw, th};
            break;
        case StretchMode::KEEP_ASPECT:
        case StretchMode::KEEP_ASPECT_CENTERED: {
            // The smaller scale keeps both sides inside: a 50 by 50 texture in 200 by 100 gets
            // scale 2, so 100 by 100, at x 50 when centred.
            float s = std::min(own.w / tw, own.h / th);
            dst = {0, 0, tw * s, th * s};
            if (stretch_ == StretchMode::KEEP_ASPECT_CENTERED) {
                dst.x = (own.w - dst.w) / 2;
                dst.y = (own.h - dst.h) / 2;
            }
            break;
        }
        case StretchMode::KEEP_ASPECT_COVERED: {
            // The larger scale covers both sides, and the excess is cut from the source: 50 by 50
            // in 200 by 100 gets scale 4 and shows 50 by 25 texels from y 12.5.
            float s = std::max(own.w / tw, own.h / th);
            float vw = own.w / s, vh = own.h / s;  // texels that show
            src = {(tw - vw) / 2, (th - vh) / 2, vw, vh};
            break;
        }
    }
}

void TextureRect::draw(DrawList& list) {
    if (!texture_ || !texture_->sdl()) return;
    Rect dst, src;
    placement(dst, src);
    if (stretch_ == StretchMode::TILE) {
        float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
        for (float y = 0; y < dst.h; y += th)
            for (float x = 0; x < dst.w; x += tw) {
                // Edge tiles are cut, not squeezed, as source and destination share one size:
                // 40-pixel tiles across 100 start at 0, 40 and 80, the last 20 wide.
                float w = std::min(tw, dst.w - x), h = std::min(th, dst.h - y);
                Rect s{0, 0, w, h};
                list.texture(texture_.get(), {x, y, w, h}, Color::white(), &s);
            }
        return;
    }
    // Flipping is a mirrored destination: the draw list keeps rectangles, so mirror the corners.
    if (flip_h_ || flip_v_) {
        // Texture coordinates run from 0 to 1, hence the division. Swapping their ends mirrors the
        // picture while the corners stay put.
        float u0 = src.x / texture_->width(), u1 = (src.x + src.w) / texture_->width();
        float v0 = src.y / texture_->height(), v1 = (src.y + src.h) / texture_->height();
        if (flip_h_) std::swap(u0, u1);
        if (flip_v_) std::swap(v0, v1);
        Color c = Color::white();
        list.geometry(texture_->sdl(),
                      {{{dst.x, dst.y}, c, {u0, v0}},
                       {{dst.x + dst.w, dst.y}, c, {u1, v0}},
                       {{dst.x + dst.w, dst.y + dst.h}, c, {u1, v1}},
                       {{dst.x, dst.y + dst.h}, c, {u0, v1}}},
                      {0, 1, 2, 0, 2, 3});
        return;
    }
    list.texture(texture_.get(), dst, Color::white(), &src);
}

}  // namespace hx::engine
