/*
 * Loads, saves, composites and resamples pictures for the art tools. SDL surfaces appear only at
 * the edges: load_png copies one into an Image and to_surface copies back for the two save
 * functions, while draw_over, fog and view work directly on the bytes. They share one layout: R,
 * G, B, A, with no padding between rows.
 */
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace hx::art {

Rgb parse_hex_color(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return {};
    // i is where a two-digit pair starts: in "#ff8000" the pairs at 1, 3 and 5 give 1.0, about
    // 0.502 and 0.
    auto channel = [&](int i) {
        return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5)};
}

Image::Image(int w, int h, std::uint32_t rgba)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
}

Image load_png(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    // RGBA32 fixes the byte order in memory, whatever the machine's endianness, so rows can be
    // copied unchanged. A surface's pitch may exceed width * 4, hence the copy row by row.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    Image out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4, out.at(0, y));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

namespace {

// The caller owns the returned surface and has to free it.
SDL_Surface* to_surface(const Image& image) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < image.height; ++y)
        std::copy(image.at(0, y), image.at(0, y) + static_cast<std::ptrdiff_t>(image.width) * 4,
                  static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace

bool save_png(const Image& image, const std::string& path) {
    SDL_Surface* s = to_surface(image);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool save_jpeg(const Image& image, const std::string& path, int quality) {
    // JPEG has no alpha: flatten onto the picture's own dark plate colour first.
    Image flat(image.width, image.height, 0x38130eff);
    // flat starts opaque and stays so under this blending, so the RGB24 conversion can drop the
    // alpha byte without loss.
    draw_over(flat, image, 0, 0);
    SDL_Surface* rgba = to_surface(flat);
    if (!rgba) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(rgba);
    if (!rgb) return false;
    const bool ok = IMG_SaveJPG(rgb, path.c_str(), quality) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

void draw_over(Image& dst, const Image& src, int x, int y, Rgb tint, float opacity) {
    const float tints[3] = {tint.r, tint.g, tint.b};
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            const std::uint8_t* s = src.at(sx, sy);
            const float a = s[3] / 255.0f * opacity;
            // Skipping clear pixels also keeps out_a above 0 for the division below.
            if (a <= 0) continue;
            std::uint8_t* d = dst.at(dx, dy);
            const float da = d[3] / 255.0f;
            const float out_a = a + da * (1 - a);
            for (int c = 0; c < 3; ++c) {
                const float sc = s[c] / 255.0f * tints[c];
                const float dc = d[c] / 255.0f;
                // Half-clear white (a = 0.5) over opaque black gives out_a 1 and v 0.5; over a
                // fully clear pixel out_a is 0.5 and v 1, so the hidden colour there does not
                // darken it.
                const float v = (sc * a + dc * da * (1 - a)) / out_a;
                d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(out_a * 255));
        }
    }
}

void fog(Image& image) {
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        auto* p = &image.pixels[i];
        // The game's mist (TileArt::mist): most of the colour drained to grey, then a cool dimming.
        const float grey = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        // grey has to be taken before the loop overwrites the channels. Red (200, 0, 0) has grey
        // 59.8 and becomes (48, 32, 36), fractions cut off; alpha stays.
        const float cool[3] = {0.60f, 0.64f, 0.71f};
        for (int c = 0; c < 3; ++c) {
            const float mixed = (p[c] + (grey - p[c]) * 0.85f) * cool[c];
            p[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
        }
    }
}

Image view(const Image& world, double cx, double cy, double zoom, int width, int height,
           std::uint32_t background) {
    Image out(width, height, background);
    const Image bg(1, 1, background);
    // Box filter when zooming out (several world pixels per screen pixel), bilinear when zooming in.
    const int taps = zoom > 1 ? static_cast<int>(std::ceil(zoom)) : 1;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            double acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int ty = 0; ty < taps; ++ty) {
                for (int tx = 0; tx < taps; ++tx) {
                    // The last 0.5 turns a position into an index, as pixel centres lie at half
                    // coordinates. With zoom 1, width 4 and cx 2, px 0 gives 2 - 1.5 - 0.5 = 0, an
                    // exact copy.
                    const double wx = cx + (px - width / 2.0 + (tx + 0.5) / taps) * zoom - 0.5;
                    const double wy = cy + (py - height / 2.0 + (ty + 0.5) / taps) * zoom - 0.5;
                    // floor, not a plain cast: -0.3 must give -1 with fx 0.7, where a cast would
                    // give 0 and a negative weight.
                    const int x0 = static_cast<int>(std::floor(wx));
                    const int y0 = static_cast<int>(std::floor(wy));
                    const double fx = wx - x0, fy = wy - y0;
                    for (int k = 0; k < 4; ++k) {
                        // Bit 0 of k picks left or right, bit 1 upper or lower. Neighbours outside
                        // the world count as background, so its border blends into it.
                        const int sx = x0 + (k & 1), sy = y0 + (k >> 1);
                        const double w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                        const std::uint8_t* s = (sx >= 0 && sy >= 0 && sx < world.width && sy < world.height)
                                                    ? world.at(sx, sy)
                                                    : bg.at(0, 0);
                        for (int c = 0; c < 4; ++c) acc[c] += s[c] * w;
                    }
                    ++n;
                }
            }
            std::uint8_t* d = out.at(px, py);
            // The four weights of a sample add up to 1, so dividing by n keeps the result in
            // 0..255. Zoom 2.5 takes 3 taps a side, n = 9.
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(std::lround(acc[c] / n));
        }
    }
    return out;
}

}  // namespace hx::art
