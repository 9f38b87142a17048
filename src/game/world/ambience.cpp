/*
 * Decides when and over which tile birds fly, and works out their motion and the flicker of the
 * stars from the time passed in. The spawner only returns a tile; a flight begins when a position
 * is handed to the bird layer, which then needs advance() to move it and drop it at its end. Birds
 * and stars each gather their triangles in a reused buffer and send them in a single draw call.
 */
#include "game/world/ambience.h"

#include <cmath>
#include <numbers>

#include "core/config/enums.h"
#include "core/hex.h"
#include "core/model/records.h"
#include "core/rng.h"
#include "engine/draw_list.h"

namespace hx::game {

using engine::Color;
using engine::Vec2;

namespace {

float random_between(float a, float b) {
    return a + static_cast<float>(process_rng().randf()) * (b - a);
}

void quad(std::vector<engine::Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color colour) {
    // Two triangles that share the diagonal from a to c, so the corners must be given in order
    // around the outline.
    for (Vec2 p : {a, b, c, a, c, d}) out.push_back({p, colour, {}});
}

}  // namespace

bool AmbientSpawner::birds_allowed(int terrain) {
    switch (terrain) {
        case TERRAIN_HOMESTEAD:
        case TERRAIN_HIGHLAND:
        case TERRAIN_SEA:
        case TERRAIN_WOODLAND:
        case TERRAIN_BOG:
            return true;
        default:
            return false;
    }
}

void AmbientSpawner::set_up(double time) {
    next_ = time + random_between(static_cast<float>(WAIT_MIN), static_cast<float>(WAIT_MAX));
    set_ = true;
}

std::optional<Cube> AmbientSpawner::tick(double time, const GameRecord& game) {
    // The first call only starts the wait, so no flight can come sooner than WAIT_MIN after it.
    if (!set_) set_up(time);
    if (time < next_) return std::nullopt;
    // The next wait is set before a tile is sought, so a map with no fitting tile is tried again
    // after a full wait, not on every call. A long jump in time also yields one flight, not
    // several.
    set_up(time);
    // One entry in the table, so the pick of the entry is the birds; then a tile they may fly over.
    std::vector<Cube> allowed;
    // The comparison relies on the explored states being numbered above STATE_UNEXPLORED.
    for (const auto& [v, t] : game.world)
        if (t.state > STATE_UNEXPLORED && birds_allowed(t.terrain)) allowed.push_back(v);
    if (allowed.empty()) return std::nullopt;
    return allowed[static_cast<std::size_t>(
        process_rng().randi_range(0, static_cast<int>(allowed.size()) - 1))];
}

Vec2 BirdFlight::position(int i, double time) const {
    const float k = static_cast<float>((time - start) / SECONDS);
    // A loose wedge: the leader ahead, the two others behind and to either side.
    static const Vec2 wedge[3] = {{0, 0}, {-46, -22}, {-38, 26}};
    const float bob = 6 * std::sin(static_cast<float>(time) * 1.7f + i * 2.1f);
    // The factor runs from -1 to 1, so the leader goes from 760 left to 760 right of the tile.
    // Halfway, at 4.5 seconds, it is 180 above the centre, give or take the bob of 6.
    return over + Vec2{REACH_X * (k - 0.5f) * 2, REACH_Y * (k - 0.5f) * 2 - 180} + wedge[i] + Vec2{0, bob};
}

float BirdFlight::wings(int i, double time) const {
    return std::sin(static_cast<float>(time - start) * 9.0f + flap_phase[i]);
}

BirdLayer::BirdLayer() {
    set_name("birds");
    set_mouse_filter(engine::MouseFilter::IGNORE);
    flights_.reserve(MAX_FLIGHTS);
    scratch_.reserve(MAX_FLIGHTS * 3 * 12);
}

void BirdLayer::start(Vec2 over, double time) {
    // With four flights in the air a further one is dropped, not queued.
    if (flights_.size() >= MAX_FLIGHTS) return;
    BirdFlight f;
    f.over = over;
    f.start = time;
    for (float& p : f.flap_phase) p = random_between(0, 2 * std::numbers::pi_v<float>);
    flights_.push_back(f);
}

void BirdLayer::advance(double time) {
    // draw() takes its time from here, so the birds hold still between calls.
    time_ = time;
    std::erase_if(flights_, [time](const BirdFlight& f) { return f.done(time); });
}

void BirdLayer::draw(engine::DrawList& list) {
    if (flights_.empty()) return;
    scratch_.clear();
    const Color body = Color::hex("#38130e").with_alpha(0.85f);
    const Color shadow = Color::hex("#38130e").with_alpha(0.16f);
    for (const BirdFlight& f : flights_)
        for (int i = 0; i < 3; ++i) {
            const Vec2 p = f.position(i, time_);
            const float w = f.wings(i, time_);
            // Two swept wings from the body; their tips rise and fall with the beat.
            const Vec2 tip_l{p.x - 15, p.y - 9 * w}, tip_r{p.x + 15, p.y - 9 * w};
            quad(scratch_, {p.x - 2, p.y}, tip_l, {p.x - 7, p.y - 3 * w + 2}, {p.x, p.y + 3}, body);
            quad(scratch_, {p.x + 2, p.y}, tip_r, {p.x + 7, p.y - 3 * w + 2}, {p.x, p.y + 3}, body);
            // Its shadow on the land far below.
            const Vec2 s = p + Vec2{40, 190};
            quad(scratch_, {s.x - 12, s.y}, {s.x, s.y - 3}, {s.x + 12, s.y}, {s.x, s.y + 3}, shadow);
        }
    list.geometry(nullptr, scratch_);
}

StarField::StarField() {
    Rng& rng = process_rng();
    stars_.resize(COUNT);
    for (Star& s : stars_) {
        s.x = static_cast<float>(rng.randf());
        s.y = static_cast<float>(rng.randf());
        s.size = random_between(1.5f, 3.5f);
        s.speed = random_between(SPEED_MIN, SPEED_MAX);
        s.phase = random_between(0, 2 * std::numbers::pi_v<float>);
    }
    scratch_.reserve(COUNT * 6);
}

float StarField::brightness(std::size_t i, double time) const {
    const Star& s = stars_[i];
    // Swings between 0.1 and 1, so a star never goes out; draw() turns that into an alpha of 0.26
    // to 0.8.
    return 0.55f + 0.45f * std::sin(static_cast<float>(time) * 2.2f * s.speed + s.phase);
}

void StarField::draw(engine::DrawList& list, const engine::Rect& area, double time) {
    scratch_.clear();
    for (std::size_t i = 0; i < stars_.size(); ++i) {
        const Star& s = stars_[i];
        // Places are fractions of the area, so the same stars spread out again when its size
        // changes.
        const Vec2 c{area.x + s.x * area.w, area.y + s.y * area.h};
        const Color colour = Color{0.86f, 0.9f, 1.0f, 0.2f + 0.6f * brightness(i, time)};
        const float r = s.size;
        quad(scratch_, {c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, colour);
    }
    list.geometry(nullptr, scratch_);
}

}  // namespace hx::game
