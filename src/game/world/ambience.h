#pragma once
// Life over the map that belongs to no one tile: birds flying over now and then, and the stars behind
// the land. Everything here runs on the real seconds of unpaused play (the clock's paused_time), so it
// stands still while the game is paused, and draws from the process-wide random source only.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/cube.h"
#include "engine/control.h"
#include "engine/draw_list.h"

namespace hx {
struct GameRecord;
}

namespace hx::game {

// Picks when and where the next ambient animation plays. The only animation is a flight of birds.
class AmbientSpawner {
  public:
    static constexpr double WAIT_MIN = 10;
    static constexpr double WAIT_MAX = 30;

    // Birds keep to the homestead, highland, sea, woodland and bog; never grassland or glaciers.
    static bool birds_allowed(int terrain);

    // The next start, counted from `time`.
    void set_up(double time);
    double next_start() const { return next_; }
    // Once `time` has passed the next start: the explored tile the animation plays over (in world
    // order, one random pick among those the birds allow), and the next start is set. None otherwise.
    std::optional<Cube> tick(double time, const GameRecord& game);

  private:
    double next_ = 0;
    bool set_ = false;
};

// A flight of three birds across the map, placed over one tile.
struct BirdFlight {
    static constexpr double SECONDS = 9;
    // The flight passes over the tile halfway through, from the upper left to the lower right.
    static constexpr float REACH_X = 760, REACH_Y = 300;
    engine::Vec2 over;  // the tile's centre, world pixels
    double start = 0;   // paused time
    float flap_phase[3] = {0, 0, 0};
    // Where bird `i` (0..2) is at `time`, and how far its wings are raised (-1..1).
    engine::Vec2 position(int i, double time) const;
    float wings(int i, double time) const;
    bool done(double time) const { return time - start >= SECONDS; }
};

// Birds above the tiles, in world pixels (a layer of the camera).
class BirdLayer : public engine::Control {
  public:
    static constexpr std::size_t MAX_FLIGHTS = 4;
    BirdLayer();

    void start(engine::Vec2 over, double time);
    // Flights that have ended go; nothing moves unless `time` does.
    void advance(double time);
    double time() const { return time_; }
    const std::vector<BirdFlight>& flights() const { return flights_; }

    void draw(engine::DrawList& list) override;

  private:
    std::vector<BirdFlight> flights_;
    std::vector<engine::Vertex> scratch_;
    double time_ = 0;
};

// The stars behind the map, in the view's own pixels, each flickering at its own pace.
class StarField {
  public:
    static constexpr int COUNT = 90;
    static constexpr float SPEED_MIN = 0.2f, SPEED_MAX = 3.0f;
    struct Star {
        float x = 0, y = 0;  // 0..1 of the view
        float size = 1;
        float speed = 1;  // times the normal flicker
        float phase = 0;
    };
    StarField();
    const std::vector<Star>& stars() const { return stars_; }
    // 0..1 at `time`: how bright star `i` shines.
    float brightness(std::size_t i, double time) const;
    void draw(engine::DrawList& list, const engine::Rect& area, double time);

  private:
    std::vector<Star> stars_;
    std::vector<engine::Vertex> scratch_;
};

}  // namespace hx::game
