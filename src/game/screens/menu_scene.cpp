/*
 * Paints a layered landscape whose moving parts are all computed from one clock value, so no
 * position is stored between frames. process advances that clock at most once per frame number,
 * whichever instance gets there first, and draw then paints the layers over one another. The
 * clock, the region and the banner live in file-level variables, so the static setters act on all
 * instances at once. Repeatable numbers from scatter give the clouds, birds and wave strokes their
 * own speeds and places.
 */
#include "game/screens/menu_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/config/terrain.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/text/text_system.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Color;
using engine::DrawList;
using engine::Rect;
using engine::Vec2;

namespace {
double scene_clock = 0;
// The largest 64-bit value means that no frame has been counted yet, so a first frame numbered 0
// still counts as new.
std::uint64_t advanced_frame = ~std::uint64_t{0};
int scene_region = 0;
int scene_banner = 2;
std::array<int, 3> scene_flag_frames{0, 3, 6};

constexpr float TAU = 6.2831853f;
// The horizon, as a share of the height; the sea below it, the sky above.
constexpr float HORIZON = 0.6f;
constexpr int CLOUDS = 5;
constexpr int BIRDS = 3;

// A fixed scatter, so the sky is the same from start to start and between the title and the menu.
float scatter(int i, int salt) {
    // The fraction of a large scaled sine gives a repeatable number between 0 and 1 for each pair
    // of index and salt. Salts 1 to 9 are in use below, one per property; reusing one would tie
    // two properties together.
    const float v = std::sin(static_cast<float>(i * 127 + salt * 311) * 12.9898f) * 43758.5453f;
    // floor, unlike truncation, keeps the result from going negative: -2.3 becomes 0.7.
    return v - std::floor(v);
}

// Approximates an ellipse by a polygon with a corner every 18 degrees; rx and ry are half its
// width and half its height.
void disc(DrawList& list, Vec2 c, float rx, float ry, Color colour) {
    std::vector<Vec2> points;
    constexpr int sides = 20;
    points.reserve(sides);
    for (int i = 0; i < sides; ++i) {
        const float a = TAU * static_cast<float>(i) / sides;
        points.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    list.polygon(points, colour);
}

// A band from colour a at y0 to colour b at y1.
void gradient(DrawList& list, float x, float w, float y0, float y1, Color a, Color b) {
    // The corners run top left, top right, bottom right, bottom left, and the six indices cut the
    // rectangle into two triangles along the diagonal from corner 0 to corner 2.
    const std::vector<engine::Vertex> v = {
        {{x, y0}, a, {}}, {{x + w, y0}, a, {}}, {{x + w, y1}, b, {}}, {{x, y1}, b, {}}};
    list.geometry(nullptr, v, {0, 1, 2, 0, 2, 3});
}

Color tint_of(std::string_view hex) {
    // A string_view need not end in a null character, so its text is copied into a string that
    // lives until the call has returned.
    return Color::hex(std::string(hex).c_str());
}

// One tile of the island: its composition, the layers that composition has, and a building on it.
enum Layers { GROUND = 1, SEA = 2, TREE = 4, PROPS = 8 };
// layers combines bits of Layers, and each bit set stands for one picture in the composition's
// folder. A null building means that none is drawn.
struct IslandTile {
    int col, row;
    const char* composition;
    int layers;
    const char* building;
};
// Back to front, row by row, as the map draws.
constexpr IslandTile island[] = {
    {1, 0, "woodland_2", GROUND | TREE, nullptr},
    {2, 0, "highland_1", GROUND | PROPS, nullptr},
    {3, 0, "woodland_1", GROUND | TREE, nullptr},
    {0, 1, "sea_1", SEA, nullptr},
    {1, 1, "grassland_2", GROUND | TREE | PROPS, "building_house"},
    {2, 1, "homestead_upgrade_2", GROUND | TREE | PROPS, nullptr},
    {3, 1, "woodland_3", GROUND | TREE, nullptr},
    {1, 2, "sea_2", SEA | PROPS, "building_fisherman"},
    {2, 2, "grassland_1", GROUND | PROPS, "building_pasture"},
    {3, 2, "sea_1", SEA, nullptr},
};
// Brings the 256 x 304 tile art down to about 154 x 182 canvas pixels.
constexpr float TILE_SCALE = 0.6f;
// Where the island's first column and row sit on the 1920 x 1080 canvas.
constexpr Vec2 ISLAND_ORIGIN{1010, 430};

// Odd rows are shifted right by half a tile, so neighbouring rows interlock. Column 2, row 1 gives
// x = 512 + 128 = 640 and y = 155, scaled to 384 and 93, and so lands at (1394, 523).
Vec2 tile_origin(int col, int row) {
    const float x = static_cast<float>(col) * 256 + (row % 2 == 1 ? 128.0f : 0.0f);
    const float y = static_cast<float>(row) * 155;
    return {ISLAND_ORIGIN.x + x * TILE_SCALE, ISLAND_ORIGIN.y + y * TILE_SCALE};
}

// The texture cache keeps what it loaded for the life of the window.
const engine::Texture* layer(const std::string& path) {
    return engine::text::text_system().image(path).get();
}
}  // namespace

// With no function given, the scene moves whenever it is processed.
MenuScene::MenuScene(std::function<bool()> moving) : moving_(std::move(moving)) {
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_process(true);
}

double MenuScene::clock() {
    return scene_clock;
}

void MenuScene::reset_clock() {
    scene_clock = 0;
    // Clearing the marker too lets the next process call advance the clock even within a frame
    // that was already counted.
    advanced_frame = ~std::uint64_t{0};
}

void MenuScene::set_region(int region) {
    // Stored unchecked; the drawing code wraps it by the number of regions before using it as an
    // index.
    scene_region = region;
}

int MenuScene::region() {
    return scene_region;
}

// Drawing looks only at whether the banner is even or odd, which picks one of two flag colours.
void MenuScene::set_banner(int banner, std::array<int, 3> frames) {
    scene_banner = banner;
    scene_flag_frames = frames;
}

int MenuScene::flag_frame(int flag) {
    // The index wraps, so flag 3 reads the same entry as flag 0.
    return scene_flag_frames[static_cast<std::size_t>(flag) % scene_flag_frames.size()];
}

void MenuScene::process(double delta) {
    // This must come before the frame is marked: an instance that may not move leaves the frame
    // free, and another one that may can still advance the clock.
    if (moving_ && !moving_()) return;
    // Two scenes on screen at once (the title over the menu) share one clock: it advances once a frame.
    const std::uint64_t frame = tree() != nullptr ? tree()->frame_count() : advanced_frame + 1;
    // Without a tree the number is one past the last, so each call then counts as a new frame.
    if (frame == advanced_frame) return;
    advanced_frame = frame;
    // A NaN, infinite, zero or negative delta is dropped; a single NaN in the sum would stay there
    // until the clock is reset.
    if (std::isfinite(delta) && delta > 0) scene_clock += delta;
}

// Clouds travel right at 8 to 18 pixels a second. At a width of 1920 the span is 2520 and x runs
// from -400 to 2120, so even the widest cloud, about 270 pixels, jumps back while it is out of
// sight.
float MenuScene::cloud_x(double t, int index, float width) {
    const float speed = 8 + 10 * scatter(index, 1);
    const float span = width + 600;
    const float x = scatter(index, 2) * span + static_cast<float>(t) * speed;
    return std::fmod(x, span) - 400;
}

// Birds fly left at 30 to 44 pixels a second, because the wrapped distance is subtracted from the
// span. At a width of 1920 the span is 2220: distance 0 gives x = 2070 and distance 2000 gives x =
// 70. The index shifts the phase of the 10 pixel swing, so the birds do not rise and fall
// together.
Vec2 MenuScene::bird_at(double t, int index, Vec2 size) {
    const float speed = 30 + 14 * scatter(index, 3);
    const float span = size.x + 300;
    const float x = span - std::fmod(scatter(index, 4) * span + static_cast<float>(t) * speed, span) - 150;
    const float y = size.y * (0.3f + 0.12f * scatter(index, 5)) +
                    10 * std::sin(static_cast<float>(t) * 0.7f + static_cast<float>(index));
    return {x, y};
}

void MenuScene::draw_sky(DrawList& list) const {
    const Vec2 s = size();
    const float horizon = s.y * HORIZON;
    // Night slate overhead, warming to the dusk at the horizon.
    gradient(list, 0, s.x, 0, horizon * 0.55f, palette::page, Color::rgba8(0x33, 0x4a, 0x5c));
    // Begins at the height and in the colour where the first band ends, so the two join without a
    // seam.
    gradient(list, 0, s.x, horizon * 0.55f, horizon, Color::rgba8(0x33, 0x4a, 0x5c),
             Color::rgba8(0xc9, 0x93, 0x6a));
    // The disc reaches 28 pixels below the horizon, where the sea, drawn later, covers it.
    disc(list, {s.x * 0.83f, horizon - 18}, 46, 46, Color::rgba8(0xf3, 0xd2, 0x8e, 230));
    // Far hills on the horizon, in the highland's stone.
    list.polygon({{0, horizon},
                  {0, horizon - 40},
                  {s.x * 0.12f, horizon - 70},
                  {s.x * 0.26f, horizon - 30},
                  {s.x * 0.4f, horizon - 55},
                  {s.x * 0.55f, horizon}},
                 Color::rgba8(0x4d, 0x55, 0x5e));
    // This ridge starts at half the width, before the first one ends at 0.55, so the hills overlap
    // without a gap.
    list.polygon({{s.x * 0.5f, horizon},
                  {s.x * 0.62f, horizon - 36},
                  {s.x * 0.7f, horizon - 22},
                  {s.x * 0.78f, horizon - 48},
                  {s.x * 0.9f, horizon - 20},
                  {s.x, horizon - 34},
                  {s.x, horizon}},
                 Color::rgba8(0x5c, 0x61, 0x67));
    for (int i = 0; i < CLOUDS; ++i) {
        const float x = cloud_x(scene_clock, i, s.x);
        const float y = s.y * (0.26f + 0.2f * scatter(i, 6));
        const float w = 150 + 120 * scatter(i, 7);
        const Color lit = Color::rgba8(0xf1, 0xe6, 0xcc, 150), shade = Color::rgba8(0xb8, 0xa6, 0x9a, 150);
        // The shaded disc goes down first and reaches lower than the two lit ones, so its bottom
        // edge stays visible as the cloud's shadow.
        disc(list, {x + w * 0.5f, y + 10}, w * 0.55f, 26, shade);
        disc(list, {x + w * 0.35f, y - 4}, w * 0.3f, 28, lit);
        disc(list, {x + w * 0.62f, y - 12}, w * 0.28f, 34, lit);
    }
}

void MenuScene::draw_sea(DrawList& list) const {
    const Vec2 s = size();
    const float horizon = s.y * HORIZON;
    const auto& region = Config::regions[static_cast<std::size_t>(scene_region) % Config::regions.size()];
    const Color sea = Color::rgba8(0x83, 0xac, 0xc2) * tint_of(region.sea_modulate);
    // The factors darken the tinted sea from the horizon toward the viewer and take the least from
    // the blue.
    gradient(list, 0, s.x, horizon, s.y, sea * Color{0.85f, 0.85f, 0.88f, 1},
             sea * Color{0.5f, 0.55f, 0.6f, 1});
    // The sun's path on the water, and the wave strokes glinting in turn.
    const float t = static_cast<float>(scene_clock);
    for (int i = 0; i < 40; ++i) {
        // depth is near 0 at the horizon and near 1 at the front. Squaring it crowds the strokes
        // toward the horizon: on a 1080 high canvas the sea is 432 high, and depth 0.5 puts a
        // stroke 8 + 0.25 * 416 = 112 pixels down instead of about halfway.
        const float depth = scatter(i, 8);
        const float y = horizon + 8 + depth * depth * (s.y - horizon - 16);
        // Nearer strokes drift faster, from 6 up to 16 pixels a second, which adds to the sense of
        // distance.
        const float drift = std::fmod(scatter(i, 9) * s.x + t * (6 + 10 * depth), s.x + 80) - 40;
        // Moves the sine into the range 0 to 1, so the opacity below stays between 0.15 and 0.5
        // and no stroke vanishes.
        const float glint = 0.5f + 0.5f * std::sin(t * 1.3f + static_cast<float>(i) * 1.7f);
        const float w = 18 + 40 * depth;
        list.rect({drift, y, w, 2 + 2 * depth},
                  Color::rgba8(0xf4, 0xf6, 0xf7).with_alpha(0.15f + 0.35f * glint));
    }
}

// Builds its paths from the same table as draw_island, so a change to the folders or layer names
// has to be made in both. Repeats are kept: sea_1 stands in the table twice, and so does its
// picture in the result.
std::vector<std::string> MenuScene::pictures() {
    std::vector<std::string> out;
    const std::pair<int, const char*> names[] = {
        {GROUND, "ground"}, {SEA, "sea"}, {TREE, "tree"}, {PROPS, "props"}};
    for (const IslandTile& tile : island) {
        for (const auto& [flag, name] : names)
            if ((tile.layers & flag) != 0)
                out.push_back(std::string("assets/tiles/compositions/") + tile.composition + "/" + name +
                              ".png");
        if (tile.building != nullptr)
            out.push_back(std::string("assets/tiles/prefab_buildings/") + tile.building + "/props.png");
    }
    return out;
}

void MenuScene::draw_island(DrawList& list) const {
    const auto& region = Config::regions[static_cast<std::size_t>(scene_region) % Config::regions.size()];
    const Color land = tint_of(region.land_modulate), trees = tint_of(region.tree_modulate),
                sea = tint_of(region.sea_modulate);
    const float w = 256 * TILE_SCALE, h = 304 * TILE_SCALE;
    for (const IslandTile& tile : island) {
        const Vec2 o = tile_origin(tile.col, tile.row);
        // The art begins 96 source pixels above the tile's origin and is 304 high, while rows are
        // only 155 apart. Each row therefore overlaps the one behind it, and the table's order
        // decides what is covered.
        const Rect art{o.x, o.y - 96 * TILE_SCALE, w, h};
        const std::string base = std::string("assets/tiles/compositions/") + tile.composition + "/";
        struct Layer {
            int flag;
            const char* name;
            Color tint;
        };
        // The order is the painting order: ground or sea first, then trees, then props. White
        // leaves the props in their own colours.
        const Layer layers[] = {{GROUND, "ground", land},
                                {SEA, "sea", sea},
                                {TREE, "tree", trees},
                                {PROPS, "props", Color::white()}};
        for (const Layer& l : layers)
            if ((tile.layers & l.flag) != 0)
                if (const engine::Texture* tex = layer(base + l.name + ".png"))
                    list.texture(tex, art, l.tint);
        // The building fills the same rectangle as its tile, so its place on the tile comes from
        // the picture itself.
        if (tile.building != nullptr)
            if (const engine::Texture* tex =
                    layer(std::string("assets/tiles/prefab_buildings/") + tile.building + "/props.png"))
                list.texture(tex, art);
    }
}

void MenuScene::draw_smoke(DrawList& list) const {
    // From the homestead's roof, drifting with the wind toward the open sea.
    const Vec2 roof = tile_origin(2, 1) + Vec2{150 * TILE_SCALE, 20 * TILE_SCALE};
    for (int i = 0; i < 6; ++i) {
        // Puffs are a sixth of a cycle apart, and a cycle lasts 1 / 0.18, about 5.6 seconds. At
        // clock 0 the ages are 0, 0.17, 0.33, 0.5, 0.67 and 0.83. The remainder is taken in
        // double, before narrowing, so the motion stays smooth when the clock is large.
        const float age = static_cast<float>(std::fmod(scene_clock * 0.18 + i / 6.0, 1.0));
        const Vec2 c{roof.x + age * 70 + 6 * std::sin(age * TAU), roof.y - age * 150};
        const float r = 8 + age * 24;
        // The opacity falls to nothing as age nears 1, which hides the jump back to the roof.
        disc(list, c, r, r * 0.85f, Color::rgba8(0xe6, 0xe0, 0xd6).with_alpha(0.55f * (1 - age)));
    }
}

void MenuScene::draw_birds(DrawList& list) const {
    const float t = static_cast<float>(scene_clock);
    for (int i = 0; i < BIRDS; ++i) {
        const Vec2 p = bird_at(scene_clock, i, size());
        // Both wing tips share this value and swing from 11 pixels above the body to 3 below it.
        const float flap = 7 * std::sin(t * 6 + static_cast<float>(i) * 2.1f);
        const Color ink = Color::rgba8(0x2a, 0x22, 0x22, 220);
        list.line(p, {p.x - 13, p.y - 4 - flap}, ink, 3);
        list.line(p, {p.x + 13, p.y - 4 - flap}, ink, 3);
    }
}

void MenuScene::draw_flags(DrawList& list) const {
    // Three poles before the homestead, the clan's banner on each.
    const Color flag = scene_banner % 2 == 0 ? palette::heart : palette::primary;
    const Vec2 base = tile_origin(2, 1) + Vec2{58 * TILE_SCALE, 150 * TILE_SCALE};
    const float t = static_cast<float>(scene_clock);
    for (int i = 0; i < 3; ++i) {
        // Each pole stands further right and a little lower than the last, so later ones are drawn
        // in front.
        const Vec2 foot = base + Vec2{static_cast<float>(i) * 26, static_cast<float>(i) * 8};
        const Vec2 top = foot - Vec2{0, 58};
        list.line(foot, top, palette::brown, 3);
        // Eight frames to a wave, each flag from its own.
        const float wave = 4 * std::sin(t * 4 + TAU * static_cast<float>(flag_frame(i)) / 8);
        // Only the free tip follows the wave; the two corners at the pole stay fixed.
        list.polygon({top + Vec2{1, 0}, top + Vec2{24, 6 + wave}, top + Vec2{1, 16}}, flag);
    }
}

// The order matters: the sea must cover the sun's lower edge, and the flags and smoke must come
// after the tiles they rise from.
void MenuScene::draw(DrawList& list) {
    draw_sky(list);
    draw_sea(list);
    draw_island(list);
    draw_flags(list);
    draw_smoke(list);
    draw_birds(list);
}

}  // namespace hx::game
