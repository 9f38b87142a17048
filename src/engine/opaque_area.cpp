/*
 * For each row, the scan updates a count of opaque pixels reaching up from it in every column,
 * then measures the rectangles whose bottom edge is that row. The best over all rows is returned.
 */
#include "engine/opaque_area.h"

#include <SDL.h>

#include <vector>

namespace hx::engine {

Rect largest_opaque_rect(const SDL_Surface* s) {
    if (s == nullptr || s->format->BytesPerPixel != 4 || s->format->Amask == 0) return {};
    const Uint32 amask = s->format->Amask;
    // Row by row, how many opaque pixels stand above each one; the largest rectangle under that
    // skyline, found with a stack of rising heights.
    const int w = s->w;
    // The extra column stays 0, so it empties the stack at each row's end and bars reaching the
    // right edge are measured too.
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(w) + 1);
    long best = 0;
    Rect out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            height[static_cast<std::size_t>(x)] =
                (row[x] & amask) == amask ? height[static_cast<std::size_t>(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int hx = height[static_cast<std::size_t>(x)];  // the last is always 0
            // Equal heights are popped as well; the last of them gets the full width. With heights
            // 2, 2, 1, the second bar goes at x = 2 with left 0, giving 2 * 2 = 4.
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= hx) {
                const int top = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                if (area > best) {
                    best = area;
                    out = {static_cast<float>(left), static_cast<float>(y - top + 1),
                           static_cast<float>(x - left), static_cast<float>(top)};
                }
            }
            stack.push_back(x);
        }
    }
    return out;
}

}  // namespace hx::engine
