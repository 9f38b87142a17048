#include "game/screens/saga_map_places.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/config/terrain.h"
#include "core/hex.h"
#include "engine/draw_list.h"
#include "game/ui/palette.h"
#include "game/world/backdrop.h"
#include "game/world/tile_art.h"

namespace hx::game {

namespace {

using engine::Color;
using engine::Vec2;

// One tile of the map is this wide; its art is 256 wide, so everything scales by this over 256.
constexpr float TILE_W = 80;
constexpr float K = TILE_W / 256;

Color hex_colour(std::string_view text) {
    return Color::hex(std::string(text).c_str());
}

std::vector<Vec2> hexagon(Vec2 c, float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(M_PI / 3 * i + M_PI / 6);
        points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a) * 0.8f});
    }
    return points;
}

// Where a land's middle tile sits: on its place, moved in where the place lies near the border so
// the whole land stays on the map.
Vec2 land_centre(Vec2 place, Vec2 size) {
    const float half_w = TILE_W * 1.5f, top = 208 * K / 2 + 155 * K + 96 * K, bottom = 208 * K / 2 + 155 * K;
    return {std::clamp(place.x, half_w, size.x - half_w), std::clamp(place.y, top, size.y - bottom)};
}

// The top-left of cell `v`'s tile box, for a cluster whose centre cell sits on `centre`.
Vec2 cell_origin(Vec2 centre, const Cube& v) {
    const hx::Vec2 g = Hex::grid_to_global(v);
    return {centre.x + static_cast<float>(g.x) * K - TILE_W / 2,
            centre.y + static_cast<float>(g.y) * K - 208 * K / 2};
}

// A tile's hexagon at its place on the map, a hair larger so neighbours overlap without a seam.
std::vector<Vec2> cell_hexagon(Vec2 origin) {
    const Vec2 pts[6] = {{128, 0}, {256, 52}, {256, 156}, {128, 208}, {0, 156}, {0, 52}};
    std::vector<Vec2> out;
    for (const Vec2& p : pts) out.push_back(origin + (Vec2{128, 104} + (p - Vec2{128, 104}) * 1.03f) * K);
    return out;
}

// The land of a region: its landmark amid its own biome, the biome's variations in turn with the
// common land around it, so each region reads at a glance and none looks like another.
std::vector<std::pair<Cube, std::string>> region_cells(const Config::RegionRecord& region) {
    std::vector<std::pair<Cube, std::string>> cells{
        {Cube{0, 0, 0}, std::string(region.landmark.composition)}};
    const int primary = region.primary_biome;
    const Config::TerrainRecord* biome = Config::terrain_of(primary);
    const int variations = biome ? static_cast<int>(biome->variations.size()) : 1;
    const int others[] = {TERRAIN_GRASSLAND, TERRAIN_WOODLAND, TERRAIN_HIGHLAND};
    for (int i = 0; i < 6; ++i) {
        const Cube v = Hex::direction(i);
        const bool own = i % 3 != 1 || primary == TERRAIN_SEA;
        const int kind = own ? primary : others[(i / 3 + primary) % 3];
        const int variation = own ? (i / 2) % variations : i % 2;
        cells.push_back({v, std::string(Config::terrain_variation(kind, variation))});
    }
    return cells;
}

void draw_cells(engine::DrawList& list, TileArt& art, Vec2 centre,
                std::vector<std::pair<Cube, std::string>> cells, const TileTints& tints, float scale) {
    // Back to front, as on the map, so trees and rocks rise over the row behind.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    for (const auto& [v, comp] : cells) {
        const std::string name =
            comp.rfind("tiles/compositions/", 0) == 0 ? comp : "tiles/compositions/" + comp;
        const TilePicture pic = art.base(name, "", tints, Color::white(), scale);
        const Vec2 o = cell_origin(centre, v);
        if (pic)
            list.texture(pic.texture,
                         {o.x + pic.box.x * K, o.y + (pic.box.y - 96) * K, pic.box.w * K, pic.box.h * K});
        else
            list.polygon(cell_hexagon(o), tints.ground);
    }
}

// Cells around a cluster of the centre and its six neighbours: its shore ring.
std::vector<Cube> shore_ring() {
    return Hex::get_ring(2);
}

void draw_flat(engine::DrawList& list, Vec2 size, const std::array<float, 6>& lit) {
    // Without pictures (headless): each land a hexagon in its region's colours.
    const Config::RegionRecord& first = Config::regions[0];
    list.rect({0, 0, size.x, size.y}, hex_colour(first.sea_modulate).with_alpha(0.55f));
    list.polygon(hexagon(SAGA_MAP_HOME, 40), palette::primary);
    for (std::size_t r = 0; r < SAGA_MAP_PLACES.size(); ++r) {
        const Config::RegionRecord& region = Config::regions[r];
        const Vec2 c = SAGA_MAP_PLACES[r];
        if (lit[r] > 0) list.polygon(hexagon(c, 112), palette::primary.with_alpha(lit[r]));
        list.polygon(hexagon(c, 100), hex_colour(region.land_modulate));
        list.polygon(hexagon({c.x + 18, c.y + 10}, 46), hex_colour(region.tree_modulate).with_alpha(0.5f));
    }
}

}  // namespace

void draw_saga_map(engine::DrawList& list, Vec2 size, const std::array<float, 6>& lit, TileArt* art,
                   double seconds) {
    if (art == nullptr) {
        draw_flat(list, size, lit);
        return;
    }
    const Color sea = hex_colour(Config::regions[0].sea_modulate);
    list.rect({0, 0, size.x, size.y}, Backdrop::water(2, sea, 0));
    Backdrop::draw_waves(list, {8, 8, size.x - 90, size.y - 24}, seconds, 2.0f, 130,
                         Color::white().with_alpha(0.16f));
    // The pictures are made for the size they have on screen, never enlarged.
    const float screen = TILE_W / 256 * list.transform().scale.x * list.pixel_scale();
    const float scale = TileArt::scale_for(screen);
    // Shallows round every land, lit in the settled colour where a clan has settled it.
    auto shore = [&](Vec2 c, Color colour) {
        for (const Cube& v : shore_ring()) {
            // Kept inside the map: a ring cell past its border is left out.
            const Vec2 o = cell_origin(c, v);
            if (o.x < 0 || o.y < 0 || o.x + TILE_W > size.x || o.y + 208 * K > size.y) continue;
            list.polygon(cell_hexagon(o), colour);
        }
    };
    const Color shallow = Backdrop::water(1, sea, 0);
    for (std::size_t r = 0; r < SAGA_MAP_PLACES.size(); ++r)
        shore(land_centre(SAGA_MAP_PLACES[r], size),
              lit[r] > 0 ? engine::lerp(shallow, palette::primary, 0.75f * lit[r]) : shallow);
    shore(SAGA_MAP_HOME, shallow);
    // The home shore the routes leave from: the homestead by the sea.
    const Config::RegionRecord& home = Config::regions[0];
    const TileTints home_tints{hex_colour(home.land_modulate), hex_colour(home.tree_modulate), sea};
    // The routes leave from the homestead itself; its two neighbours are the first that fit the map.
    std::vector<std::pair<Cube, std::string>> home_cells{{Cube{0, 0, 0}, "homestead_upgrade_1"}};
    const char* neighbours[] = {"grassland_1", "sea_1"};
    for (int d = 0; d < 6 && home_cells.size() < 3; ++d) {
        const Vec2 o = cell_origin(SAGA_MAP_HOME, Hex::direction(d));
        if (o.x >= 0 && o.y - 96 * K >= 0 && o.x + TILE_W <= size.x && o.y + 208 * K <= size.y)
            home_cells.push_back({Hex::direction(d), neighbours[home_cells.size() - 1]});
    }
    draw_cells(list, *art, SAGA_MAP_HOME, home_cells, home_tints, scale);
    for (std::size_t r = 0; r < SAGA_MAP_PLACES.size(); ++r) {
        const Config::RegionRecord& region = Config::regions[r];
        const TileTints tints{hex_colour(region.land_modulate), hex_colour(region.tree_modulate),
                              hex_colour(region.sea_modulate)};
        draw_cells(list, *art, land_centre(SAGA_MAP_PLACES[r], size), region_cells(region), tints, scale);
    }
}

}  // namespace hx::game
