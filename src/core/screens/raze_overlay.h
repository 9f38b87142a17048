#pragma once
// What the raze overlay decides for a tile holding a building: the refund it promises, whether the raze
// button works (a builder must be free), the busy and disabled notices, and the one press of the raze
// button. Starting the razing and closing the overlay are the caller's; the window only draws this.
#include <functional>
#include <string>

#include "core/model/cube.h"
#include "core/screens/build_overlay.h"

namespace hx {

class Data;
class Logic;

class RazeOverlay {
  public:
    RazeOverlay(Logic& logic, const Data& data, const Cube& cube);

    const Cube& cube() const { return cube_; }
    const TileHeader& header() const { return header_; }
    // The building of the tile, empty when it holds none.
    const std::string& building() const { return building_; }
    // Half the tile's cost rounded down, 0 when that is not positive: "T_ACTION_RAZE_RETURN".
    int refund() const { return refund_; }
    // Every builder is busy: the button is disabled, the busy notice shown, the refund line faded.
    bool builders_busy() const { return busy_; }
    double refund_opacity() const { return busy_ ? 0.5 : 1.0; }
    bool disabled_notice() const { return disabled_; }

    bool raze_enabled() const { return !pressed_ && !busy_ && !building_.empty(); }
    // The raze button: disables itself, starts the razing through `start` (the tile actions' raze) and
    // plays "raze"; closing the overlay is the caller's. A second press, or one while every builder is
    // busy, does nothing and gives false.
    using StartRaze = std::function<void(const Cube&)>;
    bool press_raze(const StartRaze& start);

    // Half a tile's price, rounded down, never below 0.
    static int refund_of(const TileRecord& tile);

  private:
    Logic& logic_;
    Cube cube_;
    TileHeader header_;
    std::string building_;
    int refund_ = 0;
    bool busy_ = false;
    bool disabled_ = false;
    bool pressed_ = false;
};

}  // namespace hx
