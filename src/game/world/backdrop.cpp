#include "game/world/backdrop.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/data.h"
#include "engine/draw_list.h"
#include "game/world/tile_view.h"

namespace hx::game {

using engine::Color;
using engine::Vec2;

namespace {

// Far out the sea fades into a cool mist; under the winter it all goes paler and colder.
constexpr Color mist = Color::rgba8(0x33, 0x4c, 0x57);
constexpr Color winter_mist = Color::rgba8(0x7d, 0x8f, 0xa0);
constexpr float WAVE_STEP_X = 300, WAVE_STEP_Y = 230;

std::uint32_t cell_hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

Vec2 to_vec(hx::Vec2 p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace

Backdrop::Backdrop(const Data& data) : data_(data) {
    set_name("backdrop");
    set_mouse_filter(engine::MouseFilter::IGNORE);
}

Color Backdrop::water(int ring, Color sea_tint, float winter_look) {
    // Shallow water by the shore takes the region's sea; each ring further out is more mist.
    const float k = ring <= 0 ? 1.0f : std::min(1.0f, 0.3f + 0.2f * static_cast<float>(ring - 1));
    const Color shore{sea_tint.r * 0.74f, sea_tint.g * 0.74f, sea_tint.b * 0.74f, 1};
    Color c = engine::lerp(shore, mist, k);
    c = engine::lerp(c, winter_mist, 0.45f * std::clamp(winter_look, 0.0f, 1.0f));
    return c.with_alpha(1);
}

void Backdrop::refresh_cells() {
    const GameRecord* game = data_.game();
    const std::size_t count = game ? game->world.size() : 0;
    if (count == counted_tiles_) return;
    counted_tiles_ = count;
    cells_.clear();
    if (game == nullptr) return;
    // Distance from the nearest tile, grown ring by ring outwards from the land's own edge.
    std::map<std::pair<int, int>, int> ring;
    std::vector<Cube> front;
    for (const auto& [v, t] : game->world) ring[{v.x, v.y}] = 0;
    for (const auto& [v, t] : game->world) front.push_back(v);
    for (int r = 1; r <= RINGS; ++r) {
        std::vector<Cube> next;
        for (const Cube& v : front)
            for (const Cube& n : Hex::neighbors(v))
                if (ring.emplace(std::pair{n.x, n.y}, r).second) {
                    next.push_back(n);
                    cells_.push_back({n, r});
                }
        front = std::move(next);
    }
}

void Backdrop::draw(engine::DrawList& list) {
    refresh_cells();
    // The view in map pixels, so only what shows is drawn; without a clip, everything.
    engine::Rect view{-1e9f, -1e9f, 2e9f, 2e9f};
    if (const engine::Rect* clip = list.canvas_clip()) {
        const Vec2 a = list.transform().inverse_apply(clip->position());
        const Vec2 b = list.transform().inverse_apply(clip->end());
        view = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    const std::vector<Vec2>& hex = tile_hexagon();
    const Vec2 centre{TileView::WIDTH / 2, TileView::HEIGHT / 2};
    std::vector<engine::Vertex> v;
    v.reserve(cells_.size() * 12);
    for (const auto& [cell, ring] : cells_) {
        const Vec2 origin = to_vec(Hex::grid_to_global(cell));
        if (origin.x > view.x + view.w || origin.y > view.y + view.h || origin.x + TileView::WIDTH < view.x ||
            origin.y + TileView::HEIGHT < view.y)
            continue;
        const Color c = water(ring, sea_tint_, winter_look_);
        // A hair larger than the cell, so neighbouring cells overlap instead of leaving a seam.
        Vec2 p[6];
        for (int i = 0; i < 6; ++i)
            p[i] = origin + centre + (hex[static_cast<std::size_t>(i)] - centre) * 1.02f;
        for (int i = 1; i < 5; ++i)
            for (const Vec2& q : {p[0], p[i], p[i + 1]}) v.push_back({q, c, {}});
    }
    if (!v.empty()) list.geometry(nullptr, v);
    if (view.w > 1e8f) return;
    // About two and a half pixels wide on screen at any zoom.
    const float width = 2.5f / std::max(list.transform().scale.x * list.pixel_scale(), 0.01f);
    // Widened to the left and up, so a stroke begun just outside the view still shows its end.
    const engine::Rect area{view.x - 100, view.y - 40, view.w + 100, view.h + 40};
    engine::DrawList::LiveScope swaying(list);
    draw_waves(list, area, time_, width, WAVE_STEP_X,
               Color::white().with_alpha(0.13f + 0.05f * winter_look_));
}

void Backdrop::draw_waves(engine::DrawList& list, const engine::Rect& area, double seconds, float width,
                          float step, Color colour) {
    // Strokes on a loose grid, each swaying a little on its own phase and begun inside the area; on
    // the map they lie under the tiles, so only the open water shows them.
    const float sx = step, sy = step * 0.77f, k = step / WAVE_STEP_X;
    const int x0 = static_cast<int>(std::floor(area.x / sx)) - 1;
    const int x1 = static_cast<int>(std::ceil((area.x + area.w) / sx));
    const int y0 = static_cast<int>(std::floor(area.y / sy)) - 1;
    const int y1 = static_cast<int>(std::ceil((area.y + area.h) / sy));
    std::vector<engine::Vertex> v;
    auto stroke = [&](Vec2 a, Vec2 b) {
        const Vec2 d = b - a;
        const Vec2 n = Vec2{-d.y, d.x} * (width / 2 / std::max(d.length(), 0.01f));
        for (const Vec2& q : {a + n, b + n, b - n, a + n, b - n, a - n}) v.push_back({q, colour, {}});
    };
    for (int gy = y0; gy <= y1; ++gy)
        for (int gx = x0; gx <= x1; ++gx) {
            const std::uint32_t h = cell_hash(gx, gy);
            const float jx = static_cast<float>(h % 200) * k, jy = static_cast<float>((h >> 8) % 150) * k;
            const float phase = static_cast<float>((h >> 16) % 628) / 100.0f;
            const float sway = 14.0f * k * static_cast<float>(std::sin(seconds * 0.35 + phase));
            const Vec2 at{gx * sx + jx + sway, gy * sy + jy};
            if (at.x < area.x || at.y < area.y || at.x > area.x + area.w || at.y > area.y + area.h) continue;
            const float len = (36.0f + static_cast<float>((h >> 4) % 30)) * k;
            // A low crest: up from the left, down to the right, sometimes a second one below.
            const Vec2 a = at, b = at + Vec2{len * 0.5f, -7 * k}, c = at + Vec2{len, 0};
            stroke(a, b);
            stroke(b, c);
            if ((h >> 24) % 3 == 0) {
                const Vec2 d = at + Vec2{len * 0.35f, 16 * k};
                stroke(d, d + Vec2{len * 0.45f, -5 * k});
                stroke(d + Vec2{len * 0.45f, -5 * k}, d + Vec2{len * 0.8f, 0});
            }
        }
    if (!v.empty()) list.geometry(nullptr, v);
}

}  // namespace hx::game
