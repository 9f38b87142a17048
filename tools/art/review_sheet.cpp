/*
 * Lays rendered picture layers out on large sheets so that the art can be looked over by region
 * and season. One path builds a sample settlement per region and shoots it at three zooms beside a
 * catalogue of the configured pictures; the other draws a few named pictures for all regions in
 * one strip. Both end in the same step, which stacks a picture's layers on a tile-sized canvas
 * before that canvas goes onto the sheet. A single cache per run is shared by the drawing calls
 * and also gathers the names of absent pictures, which decide the result. Placement comes from
 * hashed coordinates, so a given config yields the same map again.
 */
#include "review_sheet.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/config/buildings.h"
#include "core/config/curiosities.h"
#include "core/config/terrain.h"
#include "core/hex.h"
#include "image.h"

namespace hx::art {

namespace {

namespace fs = std::filesystem;
using namespace hx::Hex;

// Every layered picture shares the tile frame: 256 wide, with 96 px of headroom above the tile box
// for trees and roofs that rise over the row behind.
constexpr int headroom = 96;
constexpr std::uint32_t void_colour = 0x1c2226ff;
// The order is the stacking order, bottom to top, and snow comes last so that it covers the rest.
// The names double as file names and as the keys that draw_picture compares.
constexpr const char* tile_layers[] = {"ground", "sea", "tree", "props", "snow"};

// One region's colours, parsed from its modulate strings and applied to the ground, tree and sea
// layers.
struct Tints {
    Rgb land, tree, sea;
};

// One tile of the sample map. compose_tile draws the composition first, then the vacant props,
// then the building, and fog over the lot.
struct Placed {
    Cube at;
    std::string composition;
    std::string building;             // prefab, or empty
    std::vector<std::string> vacant;  // vacant-prop prefabs shown on this tile
    bool unexplored = false;
};

class Library {
  public:
    explicit Library(std::string root) : root_(std::move(root)) {}

    // A layer of a layered picture; an empty image when the picture lacks that layer.
    const Image& layer(const std::string& name, const std::string& layer) {
        const std::string path = root_ + "/" + name + "/" + layer + ".png";
        auto it = cache_.find(path);
        if (it != cache_.end()) return it->second;
        // Nodes of a std::map stay put on insertion, so a reference handed out earlier survives
        // later loads. An empty image is cached like a full one, which spares a second look for a
        // layer the picture does not have.
        return cache_.emplace(path, load_png(path)).first->second;
    }

    // Whether the picture exists at all (at least one layer rendered).
    bool has(const std::string& name) {
        // The test looks at the folder, not at the layers in it. The set keeps a name once,
        // however many tiles, seasons or regions ask for it.
        if (!fs::is_directory(root_ + "/" + name)) {
            missing_.insert(name);
            return false;
        }
        return true;
    }
    int missing() const { return static_cast<int>(missing_.size()); }
    const std::set<std::string>& missing_names() const { return missing_; }

  private:
    std::string root_;
    std::map<std::string, Image> cache_;
    std::set<std::string> missing_;
};

// Draws one picture with its top left corner at x, y. With `tinted` false the tint keeps its
// default value for every layer, which is how buildings and props keep their own colours while the
// terrain takes the region's.
void draw_picture(Image& canvas, Library& lib, const std::string& name, int x, int y, const Tints& t,
                  bool winter, bool tinted) {
    if (!lib.has(name)) return;
    for (const char* layer : tile_layers) {
        const std::string l = layer;
        Rgb tint;
        if (tinted && l == "ground") tint = t.land;
        if (tinted && l == "tree") tint = t.tree;
        if (tinted && l == "sea") tint = t.sea;
        // Skipped before the lookup, so a summer pass does not load snow.
        if (l == "snow" && !winter) continue;
        const Image& img = lib.layer(name, l);
        if (!img.empty()) draw_over(canvas, img, x, y, tint);
    }
}

// The whole tile with its building and vacant props, in the tile frame.
Image compose_tile(Library& lib, const Placed& p, const Tints& t, bool winter) {
    Image tile(Config::tile_width, Config::tile_height + headroom);
    // The composition alone is tinted. The building goes on after the props and so covers them
    // where they overlap.
    draw_picture(tile, lib, p.composition, 0, 0, t, winter, true);
    for (const auto& v : p.vacant) draw_picture(tile, lib, v, 0, 0, t, winter, false);
    if (!p.building.empty()) draw_picture(tile, lib, p.building, 0, 0, t, winter, false);
    // Fog comes last because it has to work on the finished tile.
    if (p.unexplored) fog(tile);
    return tile;
}

// Scrambles the bits with shifts and odd multipliers. Each step can be undone, so different inputs
// keep different results, and neighbouring tiles end up far apart even in the low bits that the
// callers take with a modulo.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// z is left out because it follows from x and y in cube coordinates. The products are formed as
// int before the cast, so arguments must stay small: with a 32-bit int, a salt of 25 gives
// 2087319775 and still fits, while 26 does not. Different salts give one tile independent choices.
std::uint32_t hash_at(const Cube& c, int salt) {
    return mix(static_cast<std::uint32_t>(c.x * 73856093) ^ static_cast<std::uint32_t>(c.y * 19349663) ^
               static_cast<std::uint32_t>(salt * 83492791));
}

// Weighted draw: the hash is reduced to 0..total-1 and the weights are subtracted until one covers
// the rest. With weights 5, 3, 2 and r = 6, the first leaves 1, which is below 3, so the second
// terrain wins.
int pick_terrain(const Config::RegionRecord& region, std::uint32_t h) {
    std::vector<std::pair<int, int>> weights;
    for (const auto& w : Config::terrain_weights) {
        int weight = w.weight;
        // Glacier ignores its configured weight and grows with difficulty, so difficulty 2 gives
        // 9. As this is tested first, a glacier biome does not get the doubling below.
        if (w.terrain == TERRAIN_GLACIER)
            weight = 3 + 3 * region.difficulty;
        else if (w.terrain == region.primary_biome)
            weight *= 2;
        weights.emplace_back(w.terrain, weight);
    }
    int total = 0;
    for (auto& [k, w] : weights) total += w;
    // The weights must add up to more than zero, since the total is the divisor. The unsigned
    // modulo keeps r from going negative.
    int r = static_cast<int>(h % static_cast<std::uint32_t>(total));
    for (auto& [k, w] : weights) {
        if (r < w) return k;
        r -= w;
    }
    return TERRAIN_GRASSLAND;
}

// A small settlement as it could look a few years in: the homestead at its region's level, buildings
// around it, vacant props next to the producers, the landmark, two curiosities and an unexplored rim.
std::vector<Placed> settlement(int region_index) {
    const Config::RegionRecord& region = *Config::region_of(region_index);
    std::map<std::pair<int, int>, int> terrain_at;
    std::vector<Placed> tiles;
    const Cube landmark{2, -1, -1};
    const Cube curiosity_a{-2, 1, 1};
    const Cube curiosity_b{0, 2, -2};
    std::vector<std::string> buildings_left;
    for (const auto& b : Config::buildings)
        if (b.key != "homestead") buildings_left.emplace_back(b.key);
    // Starts each region four buildings further along, so that the maps show different ones. With
    // 10 buildings left, region 3 starts at 12 % 10 = 2. The list must not be empty.
    std::rotate(buildings_left.begin(), buildings_left.begin() + (region_index * 4) % buildings_left.size(),
                buildings_left.end());

    for (const Cube& c : get_spiral(3)) {
        Placed p{.at = c};
        const int d = distance(c);
        int kind = d == 0 ? TERRAIN_HOMESTEAD : pick_terrain(region, hash_at(c, region_index));
        const Config::TerrainRecord* terrain = Config::terrain_of(kind);
        if (d == 0) {
            // Capped at 4, so regions with index 4 and up share the fifth homestead picture.
            p.composition = std::string(terrain->variations[std::min<std::size_t>(region_index, 4)]);
        } else if (c == landmark) {
            kind = region.landmark.terrain;
            p.composition = std::string(region.landmark.composition);
        } else if (c == curiosity_a || c == curiosity_b) {
            // Each region takes two neighbouring entries, region 1 for instance 2 and 3, and the
            // modulo wraps round at the end of the list.
            const int n = (region_index * 2 + (c == curiosity_a ? 0 : 1)) % Config::curiosity_count;
            p.composition = Config::curiosities.at(n)->composition;
            kind = -1;  // no building, no vacant props
        } else {
            const auto v = hash_at(c, 7) % terrain->variations.size();
            p.composition = std::string(terrain->variations[v]);
        }
        p.unexplored = d == 3;
        // The first ring tries for a building on every suitable tile, the second on about one in
        // three by hash. The comparison with TERRAIN_HOMESTEAD also shuts out curiosities, whose
        // kind is -1.
        if (d >= 1 && d <= 2 && kind > TERRAIN_HOMESTEAD && !(c == landmark) &&
            (d == 1 || hash_at(c, 3) % 3 == 0)) {
            // Takes the first remaining building that accepts this terrain and removes it, so it
            // stands once on the map. The erase invalidates the iterator, hence the break straight
            // after it. If nothing fits, the tile stays free.
            for (auto it = buildings_left.begin(); it != buildings_left.end(); ++it) {
                const auto* b = Config::building_of(*it);
                if (std::find(b->terrain.begin(), b->terrain.end(), kind) != b->terrain.end()) {
                    p.building = std::string(b->prefab);
                    buildings_left.erase(it);
                    break;
                }
            }
        }
        // -1 marks a tile that must not receive vacant props: built on, landmark or curiosity.
        terrain_at[{c.x, c.y}] = p.building.empty() && !(c == landmark) ? kind : -1;
        tiles.push_back(p);
    }
    // Vacant props on the explored free neighbours of each producer whose first vacant terrain they are.
    for (const auto& producer : tiles) {
        // This needs a second pass because a producer's neighbours may be placed after it. A free
        // tile between two producers can collect a prop from both.
        if (producer.building.empty()) continue;
        for (const auto& b : Config::buildings) {
            if (std::string(b.prefab) != producer.building || b.prefab_vacant.empty()) continue;
            for (auto& other : tiles) {
                if (distance(other.at, producer.at) != 1 || other.unexplored) continue;
                auto it = terrain_at.find({other.at.x, other.at.y});
                if (it != terrain_at.end() && it->second == b.yield_vacant.front())
                    other.vacant.emplace_back(b.prefab_vacant);
            }
        }
    }
    // draw_map paints in list order, so this sort decides which tile overlaps which.
    std::stable_sort(tiles.begin(), tiles.end(), [](const Placed& a, const Placed& b) {
        return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
    });
    return tiles;
}

// Sizes the canvas to the tiles plus a margin. cx and cy return the centre of the origin tile in
// canvas pixels, which the caller uses as the middle of its shots.
Image draw_map(Library& lib, const std::vector<Placed>& tiles, const Tints& t, bool winter, double& cx,
               double& cy) {
    // The limits start inverted so that the first tile sets them all. The list must therefore hold
    // at least one tile.
    double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
    for (const auto& p : tiles) {
        const Vec2 g = grid_to_global(p.at);
        min_x = std::min(min_x, g.x);
        min_y = std::min(min_y, g.y - headroom);
        max_x = std::max(max_x, g.x + Config::tile_width);
        max_y = std::max(max_y, g.y + Config::tile_height);
    }
    const int margin = 64;
    Image world(static_cast<int>(max_x - min_x) + 2 * margin, static_cast<int>(max_y - min_y) + 2 * margin,
                void_colour);
    // Back to front by row: a roof that rises over its hexagon covers the row behind it.
    for (const auto& p : tiles) {
        const Vec2 g = grid_to_global(p.at);
        const Image tile = compose_tile(lib, p, t, winter);
        // The tile image begins `headroom` above its grid position, and min_y already includes
        // that. For a top row at -300, min_y is -396 and the image lands at -300 - 96 + 396 + 64 =
        // 64, exactly the margin.
        draw_over(world, tile, static_cast<int>(g.x - min_x) + margin,
                  static_cast<int>(g.y - headroom - min_y) + margin);
    }
    const Vec2 centre = grid_to_global_center(Cube{});
    cx = centre.x - min_x + margin;
    cy = centre.y - min_y + margin;
    return world;
}

// An empty base also tells draw_catalogue that the picture is terrain and takes the tint.
struct CatalogueEntry {
    std::string picture;  // composition or prefab
    std::string base;     // composition under a building or prop, or empty
};

std::vector<CatalogueEntry> catalogue() {
    std::vector<CatalogueEntry> out;
    for (const auto& t : Config::terrains)
        for (const auto& v : t.variations) out.push_back({std::string(v), ""});
    for (const auto& r : Config::regions) out.push_back({std::string(r.landmark.composition), ""});
    for (const auto& c : Config::curiosities) out.push_back({c.composition, ""});
    for (const auto& b : Config::buildings) {
        if (b.prefab.empty()) continue;
        // A building stands on the first variation of the first terrain it accepts; a vacant prop,
        // further down, on the last variation of its first yield terrain.
        const Config::TerrainRecord* base = Config::terrain_of(b.terrain.front());
        out.push_back({std::string(b.prefab), std::string(base->variations.front())});
    }
    for (const auto& b : Config::buildings) {
        if (b.prefab_vacant.empty()) continue;
        const Config::TerrainRecord* base = Config::terrain_of(b.yield_vacant.front());
        out.push_back({std::string(b.prefab_vacant), std::string(base->variations.back())});
    }
    return out;
}

Image draw_catalogue(Library& lib, const Tints& t, bool winter) {
    const auto entries = catalogue();
    const int columns = 10, cell_w = Config::tile_width + 16, cell_h = Config::tile_height + headroom + 16;
    // Rounds up, so 43 entries make 5 rows.
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    Image sheet(columns * cell_w, rows * cell_h, void_colour);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The offset of 8 is half the cell's extra 16, which centres the tile in its cell.
        const int x = static_cast<int>(i % columns) * cell_w + 8;
        const int y = static_cast<int>(i / columns) * cell_h + 8;
        Image tile(Config::tile_width, Config::tile_height + headroom);
        const bool is_prop = !entries[i].base.empty();
        if (is_prop) draw_picture(tile, lib, entries[i].base, 0, 0, t, winter, true);
        draw_picture(tile, lib, entries[i].picture, 0, 0, t, winter, !is_prop);
        draw_over(sheet, tile, x, y);
    }
    return sheet;
}

}  // namespace

// Returns false if saving fails or a picture is absent, but the sheet is written in the second
// case too, with a gap.
bool write_strip(const std::string& assets_dir, const std::string& out_png,
                 const std::vector<std::string>& names) {
    Library lib(assets_dir);
    const int cell_w = Config::tile_width + 8, cell_h = Config::tile_height + headroom + 8;
    const int regions = static_cast<int>(Config::regions.size());
    Image sheet(cell_w * regions * 2, cell_h * static_cast<int>(names.size()), void_colour);
    for (std::size_t row = 0; row < names.size(); ++row) {
        // "picture@base": a building or prop shown on a terrain composition.
        std::string picture = names[row], base;
        if (const auto at = picture.find('@'); at != std::string::npos) {
            // The base must be read before the next line cuts the name short.
            base = picture.substr(at + 1);
            picture = picture.substr(0, at);
        }
        for (int r = 0; r < regions; ++r) {
            const auto* region = Config::region_of(r);
            const Tints t{parse_hex_color(std::string(region->land_modulate)),
                          parse_hex_color(std::string(region->tree_modulate)),
                          parse_hex_color(std::string(region->sea_modulate))};
            for (int w = 0; w < 2; ++w) {
                Image tile(Config::tile_width, Config::tile_height + headroom);
                if (!base.empty()) draw_picture(tile, lib, base, 0, 0, t, w == 1, true);
                draw_picture(tile, lib, picture, 0, 0, t, w == 1, base.empty());
                // Summer and winter alternate within a region, so region 2 in winter is column 5.
                draw_over(sheet, tile, (r * 2 + w) * cell_w + 4, static_cast<int>(row) * cell_h + 4);
            }
        }
    }
    return save_png(sheet, out_png) && lib.missing() == 0;
}

int write_review_sheets(const std::string& assets_dir, const std::string& out_dir) {
    // With an error_code the call reports failure through ec instead of throwing.
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    Library lib(assets_dir);
    const double zooms[] = {0.5, 1.0, 2.0};
    const char* zoom_names[] = {"z05", "z1", "z2"};
    for (int r = 0; r < static_cast<int>(Config::regions.size()); ++r) {
        const auto* region = Config::region_of(r);
        const Tints tints{parse_hex_color(std::string(region->land_modulate)),
                          parse_hex_color(std::string(region->tree_modulate)),
                          parse_hex_color(std::string(region->sea_modulate))};
        // Built once per region, so both seasons and all zooms show the same settlement.
        const auto tiles = settlement(r);
        for (const bool winter : {false, true}) {
            const std::string season = winter ? "winter" : "summer";
            double cx = 0, cy = 0;
            const Image world = draw_map(lib, tiles, tints, winter, cx, cy);
            for (int z = 0; z < 3; ++z) {
                const Image shot = view(world, cx, cy, zooms[z], 1280, 720, void_colour);
                // File names count regions from 1, so index 0 in summer at half zoom becomes
                // region1_summer_z05.png.
                save_png(shot, out_dir + "/region" + std::to_string(r + 1) + "_" + season + "_" +
                                   zoom_names[z] + ".png");
            }
            save_png(draw_catalogue(lib, tints, winter),
                     out_dir + "/catalogue_region" + std::to_string(r + 1) + "_" + season + ".png");
        }
    }
    for (const auto& name : lib.missing_names()) std::fprintf(stderr, "missing picture: %s\n", name.c_str());
    return lib.missing();
}

}  // namespace hx::art
