#include "game/screens/saga_map_places.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/config/terrain.h"
#include "engine/draw_list.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

std::vector<engine::Vec2> hexagon(engine::Vec2 c, float radius) {
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(M_PI / 3 * i + M_PI / 6);
        points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a) * 0.8f});
    }
    return points;
}

}  // namespace

void draw_saga_map(engine::DrawList& list, engine::Vec2 size, const std::array<float, 6>& lit) {
    const Config::RegionRecord& first = Config::regions[0];
    list.rect({0, 0, size.x, size.y},
              engine::Color::hex(std::string(first.sea_modulate).c_str()).with_alpha(0.55f));
    list.polygon(hexagon(SAGA_MAP_HOME, 40), palette::primary);
    for (std::size_t r = 0; r < SAGA_MAP_PLACES.size(); ++r) {
        const Config::RegionRecord& region = Config::regions[r];
        const engine::Vec2 c = SAGA_MAP_PLACES[r];
        if (lit[r] > 0) list.polygon(hexagon(c, 112), palette::primary.with_alpha(lit[r]));
        list.polygon(hexagon(c, 100), engine::Color::hex(std::string(region.land_modulate).c_str()));
        list.polygon(hexagon({c.x + 18, c.y + 10}, 46),
                     engine::Color::hex(std::string(region.tree_modulate).c_str()).with_alpha(0.5f));
    }
}

}  // namespace hx::game
