/*
 * Keeps the moving dressing of one map tile and draws it: smoke, flames, boats, a banner, sheep,
 * saplings, waves, a geyser, lightning, dust and harvest hearts. The setters take in what stands
 * on the tile and roll its random looks when something appears, so repeating a call with the same
 * state changes nothing on screen. Motion is then worked out from the time passed in, and little
 * is stored per frame; advance only ends or reschedules the timed effects and should run before
 * draw with the same clock. The draw helpers share one vertex buffer, scratch_, which each clears,
 * fills and submits before another helper may use it.
 */
#include "game/world/tile_props.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/config/enums.h"
#include "core/model/records.h"
#include "core/rng.h"
#include "engine/draw_list.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace hx::game {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float tau = 2 * std::numbers::pi_v<float>;

float random_between(float a, float b) {
    return a + static_cast<float>(process_rng().randf()) * (b - a);
}

// A small integer hash, so the harvest's hearts can scatter without storing a path each.
float hashed(std::uint32_t seed, int i, int salt) {
    // The index and the salt both go into the seed, so one heart can draw several unrelated
    // numbers: harvest_heart uses salt 1 for the angle and salt 2 for the speed. The same inputs
    // give the same number on every frame.
    std::uint32_t h =
        seed ^ (static_cast<std::uint32_t>(i) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(salt) << 16);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Spots in the tile's frame (the art's pixels, 0,0 at the tile box's top-left).
constexpr Vec2 house_torch[2] = {{158, 118}, {86, 122}};
// More spots than most flocks fill; set_vacant shuffles the indices, so no two sheep stand on the
// same one.
constexpr Vec2 sheep_spot[TileProps::SHEEP_SPOTS] = {{142, 124}, {166, 128}, {186, 140}, {150, 146},
                                                     {176, 156}, {130, 138}, {202, 128}, {160, 112}};
// Indexed in step with SACRED_SITES: brazier i burns for site i, so the two lists must keep the
// same order.
constexpr Vec2 brazier[5] = {{58, 166}, {90, 178}, {128, 184}, {166, 178}, {198, 166}};
constexpr Vec2 boat_spot[2] = {{98, 178}, {190, 166}};
constexpr Vec2 banner_foot{226, 148};
constexpr Vec2 effect_spot{128, 130};
constexpr Vec2 geyser_spot{206, 162};
constexpr Vec2 strike_spot{131, 8};

const Color flame_yellow = Color::hex("#f0c768");
const Color flame_outer = Color::hex("#cb8118");
const Color smoke_grey = Color::hex("#c9c4bd");
const Color dust_brown = Color::hex("#a58a6a");
const Color wave_white = Color::hex("#f4f8f8");

// Where smoke rises from each picture that has a hearth; the homestead's by its level.
std::vector<Vec2> hearth_spots(const std::string& key, int house_picture) {
    // The two house pictures have their chimneys in different places, so the picture must be
    // chosen before this is asked.
    if (key == "house") return {house_picture == 2 ? Vec2{120, 92} : Vec2{124, 90}};
    if (key == "kiln") return {{128, 66}};
    if (key == "smithy") return {{156, 60}};
    static constexpr Vec2 homestead[] = {{118, 86}, {112, 74}, {118, 64}, {124, 48}, {132, 34}};
    if (key.starts_with("homestead_")) {
        // Only the last character is read as the level: "homestead_3" gives 3 and the spot {124,
        // 48}. The clamp keeps the index inside the five spots.
        const int level = std::clamp(key.back() - '0', 0, 4);
        return {homestead[level]};
    }
    return {};
}

// Splits the shape along a-c into two triangles, so the corners must be given in order round the
// edge. Texture coordinates stay zero, as these shapes are drawn with a null texture.
void quad(std::vector<engine::Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color colour) {
    for (Vec2 p : {a, b, c, a, c, d}) out.push_back({p, colour, {}});
}

// A puff of smoke, dust or steam: a flat octagon with a lighter cap towards the sun. Drawn as plain
// triangles rather than a picture, because a picture drawn at a new opacity each time costs the
// software renderer a fresh blit set-up per puff.
void puff(std::vector<engine::Vertex>& out, Vec2 c, float rx, float ry, Color colour) {
    static constexpr float k[8][2] = {{1, 0},  {0.71f, 0.71f},   {0, 1},  {-0.71f, 0.71f},
                                      {-1, 0}, {-0.71f, -0.71f}, {0, -1}, {0.71f, -0.71f}};
    // A fan of eight triangles round the centre; the modulo joins the last corner to the first.
    for (int i = 0; i < 8; ++i) {
        const int j = (i + 1) % 8;
        for (Vec2 p : {c, c + Vec2{k[i][0] * rx, k[i][1] * ry}, c + Vec2{k[j][0] * rx, k[j][1] * ry}})
            out.push_back({p, colour, {}});
    }
    // The cap is a little brighter than the puff, held at 1 per channel, and slightly more
    // transparent, so it fades along with the body.
    const Color cap{std::min(1.0f, colour.r * 1.08f + 0.05f), std::min(1.0f, colour.g * 1.08f + 0.05f),
                    std::min(1.0f, colour.b * 1.08f + 0.05f), colour.a * 0.8f};
    const Vec2 cc = c + Vec2{-rx * 0.25f, -ry * 0.3f};
    // Corners 4 to 7 run from the left over the top to the upper right, since y grows downwards.
    // Three triangles cover them, and j reaches 7 at most, so it needs no wrap.
    for (int i = 4; i < 7; ++i) {
        const int j = i + 1;
        for (Vec2 p : {cc, cc + Vec2{k[i][0] * rx * 0.55f, k[i][1] * ry * 0.5f},
                       cc + Vec2{k[j][0] * rx * 0.55f, k[j][1] * ry * 0.5f}})
            out.push_back({p, cap, {}});
    }
}

// A stroke from a to b as one quad (DrawList::line makes lists of its own each time).
void stroke(std::vector<engine::Vertex>& out, Vec2 a, Vec2 b, Color colour, float width) {
    const Vec2 d = b - a;
    const float len = d.length();
    // A stroke without length has no direction, and the next line would divide by zero.
    if (len <= 0) return;
    // The vector across the stroke, scaled to half the width, so the quad lies evenly on both
    // sides of the line.
    const Vec2 n = Vec2{-d.y, d.x} * (width / 2 / len);
    quad(out, a + n, b + n, b - n, a - n, colour);
}

}  // namespace

// The drawing code tests each picture for null and paints plain shapes in its place, so a tile can
// be drawn without art. An empty banner_key leaves the banner's cloth without a shield.
void PropArt::load(engine::TextureCache& cache, const std::string& banner_key) {
    flame = cache.get("assets/vfx/flame.png");
    flame_core = cache.get("assets/vfx/flame_core.png");
    sheep[0] = cache.get("assets/props/sheep_a.png");
    sheep[1] = cache.get("assets/props/sheep_b.png");
    boat = cache.get("assets/props/boat.png");
    heart = cache.get("assets/icons/icon_heart.png");
    sapling = cache.get("assets/props/sapling.png");
    if (!banner_key.empty()) banner = cache.get("assets/clans/clan_" + banner_key + ".png");
}

void TileProps::set_building(const std::string& key, const GameRecord* game, double time, bool at_set_up) {
    // Leaving early on an unchanged key keeps the looks already rolled; going on would pick a new
    // house picture and restart the clock the boats run on.
    if (key == building_) return;
    // The picture that goes leaves its dust on the map; the new one raises its own.
    const bool homestead = key.starts_with("homestead");
    // Only the new key is tested for a homestead, so a homestead going up or changing level raises
    // no dust, while one that is cleared away does.
    if (!at_set_up && (!building_.empty() || !key.empty()) && !homestead) add_burst(time);
    building_ = key;
    built_at_ = time;
    // A fire goes out here when the tile is left empty; changing one building for another keeps it
    // burning.
    if (key.empty()) burning_ = false;
    phase_ = random_between(0, tau);
    // Pictures are numbered 1 and 2, and 0 means this is not a house; the torches, picture name
    // and flame all test for that 0.
    house_picture_ = key == "house" ? process_rng().randi_range(1, 2) : 0;
    gothi_ = key == "gothi";
    // The fires are counted afresh from the buildings already in the world. gothi_ has to be set
    // first, because building_added ignores calls while it is false. With a null game they all
    // start unlit.
    sacred_lit_ = 0;
    if (gothi_ && game != nullptr)
        for (const auto& [v, t] : game->world)
            if (t.building) building_added(*t.building);
    boats_ = key == "fisherman";
    banner_ = homestead;
    banner_frame_ = process_rng().randi_range(0, 7);
    smoke_ = hearth_spots(key, house_picture_);
}

void TileProps::set_vacant(const std::vector<std::string>& props, double time) {
    // Matches on the end of the name, so a prop may carry any prefix.
    auto has = [&](std::string_view name) {
        return std::any_of(props.begin(), props.end(),
                           [&](const std::string& p) { return p.ends_with(name); });
    };
    // A prop is made once, when first needed, and keeps its looks from then on.
    if (has("vacant_hunter") && hunter_picture_ < 0) hunter_picture_ = process_rng().randi_range(0, 1);
    const bool pasture = has("vacant_pasture");
    // A count of 0 means the flock has not been made. Once made, it keeps its size, places and
    // timing even if the pasture goes and comes back.
    if (pasture && sheep_shown_ == 0) {
        std::vector<int> order(SHEEP_SPOTS);
        for (int i = 0; i < SHEEP_SPOTS; ++i) order[static_cast<std::size_t>(i)] = i;
        process_rng().shuffle(order);
        std::copy(order.begin(), order.end(), sheep_order_.begin());
        // Three and up to six more; nine would be all eight.
        sheep_shown_ = std::min(SHEEP_SPOTS, 3 + process_rng().randi_range(0, 6));
        // All eight slots get their timing, shown or not. The wait of up to a second and the
        // random starting step keep the sheep from moving in unison.
        for (int i = 0; i < SHEEP_SPOTS; ++i) {
            sheep_wait_[static_cast<std::size_t>(i)] = random_between(0, 1);
            sheep_first_[static_cast<std::size_t>(i)] = process_rng().randi_range(0, 5);
        }
        sheep_since_ = time;
    }
    pasture_ = pasture;
    const bool saplings = has("vacant_woodcutter");
    // A first size of 0 marks saplings that were never rolled; later calls only switch them on or
    // off.
    if (saplings && !saplings_ && sapling_size_[0] == 0)
        for (std::size_t i = 0; i < SAPLINGS; ++i) {
            sapling_size_[i] = random_between(SAPLING_MIN, SAPLING_MAX);
            sapling_phase_[i] = random_between(0, tau);
        }
    saplings_ = saplings;
}

// Gives the lean before scaling, at most 6.5 to either side (5 from the slow wave and 1.5 from the
// quick one). The phase set at creation keeps the two saplings out of step.
float TileProps::sapling_sway(int i, double time) const {
    const auto k = static_cast<std::size_t>(i);
    const float t = static_cast<float>(time);
    // A slow lean with the wind and a quicker shiver over it.
    return 5 * std::sin(t * 0.9f + sapling_phase_[k]) + 1.5f * std::sin(t * 2.7f + 2 * sapling_phase_[k]);
}

void TileProps::draw_saplings(engine::DrawList& list, const PropArt& art, double time) {
    static constexpr Vec2 spot[SAPLINGS] = {{154, 116}, {214, 138}};
    for (int i = 0; i < SAPLINGS; ++i) {
        // The drawing is 64 x 104 with its foot at (32, 100); scaled the same on both axes.
        const float s = sapling_size(i), w = 64 * s, h = 104 * s;
        const Vec2 foot = spot[i];
        // Only the two top corners get the lean, so the picture shears while its foot stays
        // planted. Scaling by s makes a small tree bend in proportion.
        const float lean = sapling_sway(i, time) * s * 2;
        const float x0 = foot.x - w / 2, y0 = foot.y - 100 * s, x1 = x0 + w, y1 = y0 + h;
        scratch_.clear();
        const Color tint = art.sapling ? art.tree_tint : Color::hex("#6f7a52");
        const engine::Vertex v[4] = {{{x0 + lean, y0}, tint, {0, 0}},
                                     {{x1 + lean, y0}, tint, {1, 0}},
                                     {{x1, y1}, tint, {1, 1}},
                                     {{x0, y1}, tint, {0, 1}}};
        for (int k : {0, 1, 2, 0, 2, 3}) scratch_.push_back(v[k]);
        list.geometry(art.sapling ? art.sapling->sdl() : nullptr, scratch_);
    }
}

void TileProps::set_ground(const std::string& composition, int terrain, bool explored, double time) {
    // Each effect below rolls its randomness only on the change from off to on. Calling this again
    // with the same ground leaves wave spots, eruptions and bolts as they were.
    const bool waves = explored && terrain == TERRAIN_SEA;
    if (waves && !waves_)
        for (Vec2& s : wave_spots_) s = {random_between(60, 196), random_between(70, 160)};
    waves_ = waves;
    const bool geyser = explored && composition == GEYSER_COMPOSITION;
    if (geyser && !geyser_) {
        geyser_start_ = time;  // at once, then now and then
        // The pause is counted from the end of an eruption, so two can never overlap.
        geyser_next_ = time + GEYSER_SECONDS + random_between(REPEAT_MIN, REPEAT_MAX);
    }
    geyser_ = geyser;
    const bool lightning = explored && composition == LIGHTNING_COMPOSITION;
    if (lightning && !lightning_) {
        flash_start_ = time;
        flash_next_ = time + random_between(REPEAT_MIN, REPEAT_MAX);
        for (std::size_t i = 0; i < bolt_.size(); ++i) {
            // k runs from 0 at the first point to 1 at the last, spacing the heights evenly from
            // -96, well above the tile, to 8 at the struck spot; halfway is -44. The last point
            // gets no sideways jitter, so the bolt always lands on strike_spot.
            const float k = static_cast<float>(i) / (bolt_.size() - 1);
            bolt_[i] = {strike_spot.x + (i + 1 < bolt_.size() ? random_between(-22, 22) : 0),
                        -96 + (strike_spot.y + 96) * k};
        }
    }
    lightning_ = lightning;
}

// Sets one bit per sacred site, so reporting the same building twice does no harm. Bits are not
// cleared here; set_building resets them when the tile's building changes.
void TileProps::building_added(const std::string& key) {
    if (!gothi_) return;
    for (std::size_t i = 0; i < SACRED_SITES.size(); ++i)
        if (key == SACRED_SITES[i]) sacred_lit_ |= 1u << i;
}

// Passing false leaves a fire burning; it ends in set_building, once the tile has no building.
void TileProps::set_burning(bool on) {
    if (on) burning_ = true;
}

void TileProps::harvest(int amount, double time) {
    // An empty harvest returns before touching a fountain already in flight. A real one replaces
    // it and takes a new seed, so its hearts scatter differently.
    if (amount <= 0) return;
    harvest_amount_ = amount;
    harvest_start_ = time;
    harvest_seed_ = static_cast<std::uint32_t>(process_rng().next());
}

void TileProps::add_burst(double time) {
    Burst b;
    b.start = time;
    for (Vec2& v : b.velocity) {
        // With y growing downwards, angles from -pi to 0 all point up or level, so the splinters
        // start upwards. The factor 1.4 spreads them wider than they are high.
        const float a = random_between(-std::numbers::pi_v<float>, 0);
        const float speed = random_between(30, 90);
        v = {std::cos(a) * speed * 1.4f, std::sin(a) * speed};
    }
    // At most two bursts live at once; the oldest makes way for a third.
    if (bursts_.size() >= 2) bursts_.erase(bursts_.begin());
    bursts_.push_back(b);
}

void TileProps::advance(double time) {
    if (!bursts_.empty())
        std::erase_if(bursts_, [time](const Burst& b) { return time - b.start >= BURST_SECONDS; });
    // A start of -1 means no harvest is running, which harvest_heart and draw_harvest both test.
    if (harvest_start_ >= 0 && time - harvest_start_ >= HARVEST_SECONDS) {
        harvest_start_ = -1;
        harvest_amount_ = 0;
    }
    if (geyser_ && time >= geyser_next_) {
        // Starts from the planned moment and not from the current time, so a late frame does not
        // shift the rhythm. Each call moves on by one eruption at most.
        geyser_start_ = geyser_next_;
        geyser_next_ = geyser_start_ + GEYSER_SECONDS + random_between(REPEAT_MIN, REPEAT_MAX);
    }
    if (lightning_ && time >= flash_next_) {
        flash_start_ = flash_next_;
        flash_next_ = flash_start_ + random_between(REPEAT_MIN, REPEAT_MAX);
        // The new bolt moves its points sideways only, keeping the heights from set_ground, and
        // leaves out the last point so it still lands on strike_spot.
        for (std::size_t i = 0; i + 1 < bolt_.size(); ++i)
            bolt_[i].x = strike_spot.x + random_between(-22, 22);
    }
}

std::string TileProps::building_picture(const std::string& prefab) const {
    // House picture 2 turns a prefab into its name followed by "_small_2"; any other building uses
    // the prefab as it is.
    if (house_picture_ > 0) return prefab + "_small_" + std::to_string(house_picture_);
    return prefab;
}

std::string TileProps::vacant_picture(const std::string& prop) const {
    // Until set_vacant has first seen the hunter, the choice is -1 and the plain name comes back.
    if (hunter_picture_ >= 0 && prop.ends_with("vacant_hunter"))
        return prop + (hunter_picture_ == 0 ? "_a" : "_b");
    return prop;
}

std::vector<int> TileProps::lit_torches() const {
    if (house_picture_ == 0) return {};
    // Picture 1 lights torch 0 and picture 2 lights torch 1, the same indices draw uses for
    // house_torch.
    return {house_picture_ - 1};
}

int TileProps::sheep_frame(int i, double time) const {
    const auto k = static_cast<std::size_t>(i);
    const double t = time - sheep_since_ - sheep_wait_[k];
    // Head up, down to graze a while, and up again; a sheep waits on its first frame to begin.
    static constexpr int cycle[6] = {0, 0, 1, 1, 1, 0};
    // Steps stay at 0 until the sheep's wait is over, which also keeps the index below from going
    // negative. A sheep starting at step 4 is at (4 + 3) % 6 = 1 after three steps, with its first
    // picture showing.
    const int steps = t > 0 ? static_cast<int>(t / SHEEP_FRAME_SECONDS) : 0;
    return cycle[(sheep_first_[k] + steps) % 6];
}

bool TileProps::geyser_playing(double time) const {
    // A negative start means no eruption yet. The end is exclusive, so the spout is gone exactly
    // at GEYSER_SECONDS.
    return geyser_ && geyser_start_ >= 0 && time >= geyser_start_ && time - geyser_start_ < GEYSER_SECONDS;
}

bool TileProps::flashing(double time) const {
    return lightning_ && flash_start_ >= 0 && time >= flash_start_ && time - flash_start_ < FLASH_SECONDS;
}

// Works out a heart's place from the seed and the time alone, so nothing is stored per heart.
// Callers must look at alpha first: a heart that is not in flight returns the origin with alpha 0.
Vec2 TileProps::harvest_heart(int i, double time, float* alpha) const {
    const float t = static_cast<float>(time - harvest_start_);
    if (harvest_start_ < 0 || t < 0 || t >= HARVEST_SECONDS || i >= harvest_amount_) {
        *alpha = 0;
        return {};
    }
    // A fountain from the tile's middle: up and out, slowed by the fall.
    const float a = -std::numbers::pi_v<float> / 2 + (hashed(harvest_seed_, i, 1) - 0.5f) * 1.9f;
    // Speeds run from 120 to 230, and the angle above strays up to 0.95 radians from straight up.
    const float speed = 120 + 110 * hashed(harvest_seed_, i, 2);
    // k is the share of the flight that is over. The fade keeps hearts fully opaque until k =
    // 0.375, where 1.6 x 0.625 = 1, then takes them evenly to 0.
    const float k = t / static_cast<float>(HARVEST_SECONDS);
    *alpha = std::clamp(1.6f * (1 - k), 0.0f, 1.0f);
    // The 90 t² term is the fall. A heart going straight up at 175 is at y = 96 - 87.5 + 22.5 = 31
    // when t = 0.5.
    return Vec2{128 + std::cos(a) * speed * t, 96 + std::sin(a) * speed * t + 90 * t * t};
}

Vec2 TileProps::boat_offset(int b, double time) const {
    // The shift of 2.3 seconds per boat keeps the two from bobbing together.
    const float t = static_cast<float>(time - built_at_) + b * 2.3f;
    return {5 * std::sin(t * 0.35f + b), 2.2f * std::sin(t * 1.4f)};
}

float TileProps::sail(int b, double time) const {
    const float t = static_cast<float>(time - built_at_);
    // Runs from 0 for a slack sail to 1 for a full one.
    return 0.5f + 0.5f * std::sin(t * 0.9f + b * 1.7f);
}

void TileProps::sprite(engine::DrawList& list, const engine::Texture* tex, Rect box, Color tint) {
    if (tex != nullptr) {
        list.texture(tex, box, tint);
        return;
    }
    // Headless, or a picture missing: a flat blot where the picture would be.
    scratch_.clear();
    const Vec2 c = box.position() + box.size() * 0.5f;
    quad(scratch_, {c.x, box.y}, {box.x + box.w, c.y}, {c.x, box.y + box.h}, {box.x, c.y}, tint);
    list.geometry(nullptr, scratch_);
}

void TileProps::draw_flame(engine::DrawList& list, const PropArt& art, Vec2 foot, float size, double time,
                           float phase) {
    // Two tongues of fire, each licking at its own pace; each its own picture, drawn untinted, which
    // the software renderer blits without a fresh set-up.
    const float t = static_cast<float>(time);
    for (int k = 0; k < (far_ ? 1 : 2); ++k) {
        // The height moves between 0.64 and 1 of its full value while the foot stays put. The
        // inner tongue runs at 15 against 11, so the two soon fall out of step. At size 16 the
        // outer one is 12.8 wide and 10.24 to 16 high.
        const float lick = 0.82f + 0.18f * std::sin(t * (11.0f + 4.0f * k) + phase + k * 1.3f);
        const float w = size * (k == 0 ? 0.8f : 0.5f), h = size * lick * (k == 0 ? 1.0f : 0.7f);
        const engine::Texture* tex = k == 0 ? art.flame.get() : art.flame_core.get();
        sprite(list, tex, {foot.x - w / 2, foot.y - h, w, h},
               tex ? Color::white() : (k == 0 ? flame_outer : flame_yellow));
    }
}

void TileProps::draw_smoke(engine::DrawList& list, const PropArt&, Vec2 foot, double time, float phase,
                           Color colour, float rise) {
    const int puffs = far_ ? 3 : 5;
    constexpr float period = 4.5f;
    scratch_.clear();
    for (int i = 0; i < puffs; ++i) {
        // Age runs from 0 to 1 and starts over, with the puffs spread evenly through the period:
        // 0.9 seconds apart for five, 1.5 for three.
        const float age = std::fmod(static_cast<float>(time) + phase + i * period / puffs, period) / period;
        const float r = 4 + 10 * age;
        // The wind takes the smoke to the left as it rises, as it takes the clouds.
        const Vec2 c{foot.x - 26 * age * age + 3 * std::sin(age * 7 + phase), foot.y - rise * age};
        // Opacity is 0 at both ends of a puff's life, which hides its jump from the top back to
        // the foot.
        const float a = 0.55f * std::sin(age * std::numbers::pi_v<float>);
        puff(scratch_, c, r, r * 0.85f, colour.with_alpha(a));
    }
    list.geometry(nullptr, scratch_);
}

void TileProps::draw_boats(engine::DrawList& list, const PropArt& art, double time) {
    for (int b = 0; b < 2; ++b) {
        const Vec2 p = boat_spot[b] + boat_offset(b, time);
        const float scale = b == 0 ? 1.0f : 0.8f;
        // Mast and sail first, so the hull covers their feet.
        const Vec2 mast_top{p.x, p.y - 40 * scale};
        scratch_.clear();
        stroke(scratch_, {p.x, p.y - 6 * scale}, mast_top, Color::hex("#5e4532"), 2.5f * scale);
        const float full = sail(b, time);
        const float belly = (6 + 8 * full) * scale;
        const Color cloth = Color::hex("#e8dcc4"), stripe = Color::hex("#a7423a");
        const Vec2 top_l{p.x - 15 * scale, p.y - 37 * scale}, top_r{p.x + 15 * scale, p.y - 37 * scale};
        // The wind swings the sail's lower edge left, the right corner by the whole belly and the
        // left by half. At full scale the corners lie at -17 and 8 from the mast when slack, and
        // at -21 and 0 when full.
        const Vec2 bot_l{p.x - 14 * scale - belly * 0.5f, p.y - 13 * scale},
            bot_r{p.x + 14 * scale - belly, p.y - 13 * scale};
        quad(scratch_, top_l, top_r, bot_r, bot_l, cloth);
        const Vec2 mid_l = (top_l + bot_l) * 0.5f, mid_r = (top_r + bot_r) * 0.5f;
        quad(scratch_, mid_l, mid_r, mid_r + Vec2{0, 5 * scale}, mid_l + Vec2{0, 5 * scale}, stripe);
        // Submitted before the hull, both to lie beneath it and because sprite may reuse scratch_.
        list.geometry(nullptr, scratch_);
        sprite(list, art.boat.get(), {p.x - 36 * scale, p.y - 36 * scale, 72 * scale, 72 * scale},
               art.boat ? Color::white() : Color::hex("#8a6a4c"));
    }
}

void TileProps::draw_banner(engine::DrawList& list, const PropArt& art, double time) {
    const Vec2 top{banner_foot.x, banner_foot.y - 70};
    // The flag's shadow on the ground, swaying with it.
    const float t = static_cast<float>(time) + banner_frame_ * tau / 8 / 5.0f;
    const float sway = std::sin(t * 5.0f);
    scratch_.clear();
    quad(scratch_, {banner_foot.x, banner_foot.y}, {banner_foot.x - 34, banner_foot.y + 6 + 2 * sway},
         {banner_foot.x - 32, banner_foot.y + 12 + 2 * sway}, {banner_foot.x, banner_foot.y + 4},
         Color::hex("#38130e").with_alpha(0.18f));
    stroke(scratch_, banner_foot, top + Vec2{0, -4}, Color::hex("#5e4532"), 3);
    list.geometry(nullptr, scratch_);
    // The cloth flies to the left in ripples travelling out from the pole, the clan's shield on it.
    constexpr int segments = 6;
    constexpr float length = 40, height = 30;
    // The ripple grows with u and is 0 at the pole, where the cloth must stay fixed. Subtracting
    // 7u makes the crests travel outwards.
    auto wave = [&](float u) { return 4 * u * std::sin(t * 5.0f - u * 7.0f); };
    // Uses the ripple's own phase, so light and dark move with the folds, between 0.68 and 1 of
    // the colour.
    auto shade = [&](float u) { return 0.84f + 0.16f * std::cos(t * 5.0f - u * 7.0f); };
    // u runs along the cloth from the pole, v down it; the picture spans [u0, u1] x [v0, v1] of it.
    auto mesh = [&](Color colour, float u0, float u1, float v0, float v1) {
        for (int s = 0; s < segments; ++s) {
            const float a = u0 + (u1 - u0) * s / segments, b = u0 + (u1 - u0) * (s + 1) / segments;
            // Picture coordinates count across this mesh and not the whole cloth, so the picture
            // fills whatever span is asked for. They are taken from 1 below because u grows to the
            // left; without that the shield would be mirrored.
            const float ta = static_cast<float>(s) / segments, tb = static_cast<float>(s + 1) / segments;
            const Vec2 pa{top.x - length * a, top.y + wave(a)}, pb{top.x - length * b, top.y + wave(b)};
            const Color ca{colour.r * shade(a), colour.g * shade(a), colour.b * shade(a), colour.a};
            const Color cb{colour.r * shade(b), colour.g * shade(b), colour.b * shade(b), colour.a};
            const engine::Vertex v[4] = {{pa + Vec2{0, height * v0}, ca, {1 - ta, 0}},
                                         {pb + Vec2{0, height * v0}, cb, {1 - tb, 0}},
                                         {pb + Vec2{0, height * v1}, cb, {1 - tb, 1}},
                                         {pa + Vec2{0, height * v1}, ca, {1 - ta, 1}}};
            for (int k : {0, 1, 2, 0, 2, 3}) scratch_.push_back(v[k]);
        }
    };
    scratch_.clear();
    mesh(Color::hex("#7d3b2c"), 0, 1, 0, 1);
    list.geometry(nullptr, scratch_);
    if (art.banner) {
        scratch_.clear();
        // The shield is bent by the same wave as the cloth and so lies flat on it, inset by 12%
        // along and 8% down.
        mesh(Color::white(), 0.12f, 0.88f, 0.08f, 0.92f);
        list.geometry(art.banner->sdl(), scratch_);
    }
}

void TileProps::draw_sheep(engine::DrawList& list, const PropArt& art, double time) {
    for (int i = 0; i < sheep_shown_; ++i) {
        const Vec2 foot = sheep_spot[sheep_order_[static_cast<std::size_t>(i)]];
        const int frame = sheep_frame(i, time);
        // The box puts the sheep's feet at 16 across and 24 down in its 32 x 32 picture.
        sprite(list, art.sheep[frame].get(), {foot.x - 16, foot.y - 24, 32, 32},
               art.sheep[frame] ? Color::white() : Color::hex("#e6e0d4"));
    }
}

void TileProps::draw_waves(engine::DrawList& list, double time) {
    scratch_.clear();
    const float t = static_cast<float>(time);
    for (std::size_t i = 0; i < wave_spots_.size(); ++i) {
        // Each crest swells and fades as it rolls a little way to the left.
        const float k = std::fmod(t * 0.22f + phase_ + i * 0.37f, 1.0f);
        const float a = 0.7f * std::sin(k * std::numbers::pi_v<float>);
        const Vec2 c = wave_spots_[i] + Vec2{-14 * k, 0};
        const float half = 12 + 8 * std::sin(k * std::numbers::pi_v<float>);
        const Color white = wave_white.with_alpha(a);
        // Each crest is two quads meeting at its middle, 2 thick there and 1 at the tips.
        quad(scratch_, {c.x - half, c.y + 2}, {c.x, c.y - 2}, {c.x, c.y}, {c.x - half, c.y + 3}, white);
        quad(scratch_, {c.x, c.y - 2}, {c.x + half, c.y + 2}, {c.x + half, c.y + 3}, {c.x, c.y}, white);
    }
    list.geometry(nullptr, scratch_);
}

void TileProps::draw_geyser(engine::DrawList& list, const PropArt& art, double time) {
    // Steam always breathes from the vent; the spout itself leaps, hangs and sinks back.
    draw_smoke(list, art, geyser_spot, time, phase_, Color::white(), 36);
    if (!geyser_playing(time)) return;
    const float k = static_cast<float>((time - geyser_start_) / GEYSER_SECONDS);
    // The sine lifts the spout and holds at 1 from k = 0.625, while 1 - k² draws it back down. At
    // k = 0.5 that is 150 x 0.951 x 0.75, about 107; at k = 1 it is 0.
    const float height =
        150 * std::sin(std::min(1.0f, k * 1.6f) * std::numbers::pi_v<float> / 2) * (1 - k * k);
    scratch_.clear();
    const Color water = Color::hex("#eef4f6").with_alpha(0.85f);
    const float w = 7 + 5 * k;
    quad(scratch_, {geyser_spot.x - w, geyser_spot.y}, {geyser_spot.x - 3, geyser_spot.y - height},
         {geyser_spot.x + 3, geyser_spot.y - height}, {geyser_spot.x + w, geyser_spot.y}, water);
    for (int i = 0; i < 6; ++i) {
        // Six drops, evenly staggered, each run through three falls per eruption. They leave the
        // top on alternate sides and fade to nothing before starting again.
        const float u = std::fmod(k * 3 + i / 6.0f, 1.0f);
        const float r = 5 + 8 * u;
        const Vec2 c{geyser_spot.x + (i % 2 ? 1 : -1) * 18 * u, geyser_spot.y - height + 30 * u * u};
        puff(scratch_, c, r, r * 0.85f, Color::hex("#f4f8f8").with_alpha(0.7f * (1 - u)));
    }
    list.geometry(nullptr, scratch_);
}

void TileProps::draw_lightning(engine::DrawList& list, double time) {
    if (!flashing(time)) return;
    // The stroke is at full strength below 0.15 and again between 0.3 and 0.45. Between and after
    // those it is 0.6 x (1 - k), for example 0.48 at k = 0.2.
    const float k = static_cast<float>((time - flash_start_) / FLASH_SECONDS);
    // A bright stroke that flickers twice, and the land lit pale beneath it.
    const float a = (k < 0.15f || (k > 0.3f && k < 0.45f)) ? 1.0f : std::max(0.0f, 0.6f * (1 - k));
    const Color bolt = Color::hex("#f7f4e8").with_alpha(a);
    scratch_.clear();
    for (std::size_t i = 0; i + 1 < bolt_.size(); ++i) stroke(scratch_, bolt_[i], bolt_[i + 1], bolt, 3.5f);
    const Color lit = Color::hex("#e8eef7").with_alpha(0.35f * a);
    // The lit ground is a hexagon cut down its middle, as quad takes four corners. The halves only
    // touch, so the translucent light is not doubled along the seam.
    quad(scratch_, {128, 0}, {256, 52}, {256, 156}, {128, 208}, lit);
    quad(scratch_, {128, 0}, {128, 208}, {0, 156}, {0, 52}, lit);
    list.geometry(nullptr, scratch_);
}

void TileProps::draw_bursts(engine::DrawList& list, double time) {
    for (const Burst& b : bursts_) {
        const float t = static_cast<float>(time - b.start);
        if (t < 0) continue;
        const float k = t / static_cast<float>(BURST_SECONDS);
        // Dust rolls out low and wide; splinters fly up and fall back.
        scratch_.clear();
        for (int i = 0; i < 4; ++i) {
            const float r = 10 + 22 * k;
            // The four puffs roll out to -39, -13, 13 and 39 from the middle as k nears 1.
            const Vec2 c = effect_spot + Vec2{(i - 1.5f) * 26 * k, -10 * k};
            puff(scratch_, c, r, r * 0.6f, dust_brown.with_alpha(0.6f * (1 - k)));
        }
        for (const Vec2& v : b.velocity) {
            // A splinter leaving straight up at 60 peaks about 5.6 above its start at t = 0.19,
            // then falls past it after t = 0.375.
            const Vec2 p = effect_spot + v * t + Vec2{0, 160 * t * t};
            quad(scratch_, p, p + Vec2{4, 1}, p + Vec2{3, 4}, p + Vec2{-1, 3},
                 Color::hex("#6a4f39").with_alpha(1 - k));
        }
        list.geometry(nullptr, scratch_);
    }
}

void TileProps::draw(engine::DrawList& list, const PropArt& art, double time) {
    // Far out, a tile is a quarter of its size: the wave crests are a pixel thin and the inner
    // tongue of a flame and the last puffs of smoke cannot be told apart, so they are left out.
    far_ = list.transform().scale.x * list.pixel_scale() < FAR_SCALE;
    // Later calls paint over earlier ones, so the water goes down first and the dust last. far_
    // has to be set before any of them, since the flames and smoke read it too.
    if (waves_ && !far_) draw_waves(list, time);
    if (house_picture_ > 0) draw_flame(list, art, house_torch[house_picture_ - 1], 16, time, phase_);
    if (gothi_)
        for (std::size_t i = 0; i < SACRED_SITES.size(); ++i)
            if (sacred_fire_lit(i)) draw_flame(list, art, brazier[i], 18, time, phase_ + i);
    for (const Vec2& s : smoke_) draw_smoke(list, art, s, time, phase_, smoke_grey, 70);
    if (boats_) draw_boats(list, art, time);
    if (banner_) draw_banner(list, art, time);
    if (pasture_) draw_sheep(list, art, time);
    if (saplings_) draw_saplings(list, art, time);
    if (geyser_) draw_geyser(list, art, time);
    // A fire shows only while a building stands. Its smoke is darker and rises higher than a
    // hearth's, and the middle flame is taller and set a little further back than the two beside
    // it.
    if (burning_ && !building_.empty()) {
        draw_smoke(list, art, effect_spot + Vec2{0, -30}, time, phase_, Color::hex("#5a524c"), 120);
        for (int i = 0; i < 3; ++i)
            draw_flame(list, art, effect_spot + Vec2{(i - 1) * 22.0f, i == 1 ? -4.0f : 4.0f},
                       i == 1 ? 54 : 40, time, phase_ + i * 2);
    }
    if (lightning_) draw_lightning(list, time);
    draw_bursts(list, time);
}

// Separate from draw, so the caller chooses what the hearts are laid over. It changes no state and
// does not use scratch_.
void TileProps::draw_harvest(engine::DrawList& list, const PropArt& art, double time) const {
    if (harvest_start_ < 0) return;
    for (int i = 0; i < harvest_amount_; ++i) {
        float a = 0;
        const Vec2 p = harvest_heart(i, time, &a);
        if (a <= 0) continue;
        const Rect box{p.x - 11, p.y - 11, 22, 22};
        if (art.heart)
            list.texture(art.heart.get(), box, Color::white().with_alpha(a));
        else
            list.rect(box, Color::hex("#a7423a").with_alpha(a));
    }
}

}  // namespace hx::game
