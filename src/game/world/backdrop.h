#pragma once
// What lies around the known land: the sea, shallow along the shore and deepening into mist away
// from it, with a few slow wave strokes. Flat triangles in one batch and a handful of lines, so it
// costs next to nothing beside the tiles it lies under.
#include <cstddef>
#include <utility>
#include <vector>

#include "core/hex.h"
#include "engine/control.h"

namespace hx {
class Data;
}

namespace hx::game {

class Backdrop : public engine::Control {
  public:
    // Rings of water around the land, from the shore outwards; beyond them lies the far colour.
    static constexpr int RINGS = 4;

    explicit Backdrop(const Data& data);

    // The colour of the sea `ring` cells from the land (0 for none: far out), for a region's sea tint
    // and the winter's look (0..1).
    static engine::Color water(int ring, engine::Color sea_tint, float winter_look);

    void set_sea_tint(engine::Color c) { sea_tint_ = c; }
    void set_winter_look(float look) { winter_look_ = look; }
    void set_time(double seconds) { time_ = seconds; }

    // The cells of the rings and their distance from the land, as last worked out.
    const std::vector<std::pair<Cube, int>>& cells() const { return cells_; }

    void draw(engine::DrawList& list) override;

    // Slow wave strokes on a loose grid over `area` (in the list's coordinates), about `width` wide
    // and `step` apart, swaying with `seconds`.
    static void draw_waves(engine::DrawList& list, const engine::Rect& area, double seconds, float width,
                           float step, engine::Color colour);

  private:
    void refresh_cells();

    const Data& data_;
    engine::Color sea_tint_ = engine::Color::hex("#5aafa2");
    float winter_look_ = 0;
    double time_ = 0;
    std::size_t counted_tiles_ = static_cast<std::size_t>(-1);
    std::vector<std::pair<Cube, int>> cells_;
};

}  // namespace hx::game
