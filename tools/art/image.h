#pragma once
// A small RGBA image in straight (not premultiplied) 8-bit channels, with the few operations the
// art tools need: load and save through SDL_image, tinted "over" compositing and resampling.
#include <cstdint>
#include <string>
#include <vector>

namespace hx::art {

struct Rgb {
    float r = 1, g = 1, b = 1;
};

// "#rrggbb" to channels in 0..1; white for anything else.
Rgb parse_hex_color(const std::string& text);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, row-major

    Image() = default;
    Image(int w, int h, std::uint32_t rgba = 0);
    bool empty() const { return width == 0 || height == 0; }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// An empty image when the file is missing or unreadable.
Image load_png(const std::string& path);
bool save_png(const Image& image, const std::string& path);
bool save_jpeg(const Image& image, const std::string& path, int quality);

// Draws `src` over `dst` with its top-left corner at (x, y); colour channels are multiplied by `tint`
// (the region modulate) and alpha by `opacity`.
void draw_over(Image& dst, const Image& src, int x, int y, Rgb tint = {}, float opacity = 1.0f);

// Unexplored land: darker, cooler and less saturated, as the map shows it.
void fog(Image& image);

// The view of a camera: `zoom` world pixels per screen pixel, centred on (cx, cy) of `world`.
Image view(const Image& world, double cx, double cy, double zoom, int width, int height,
           std::uint32_t background);

}  // namespace hx::art
