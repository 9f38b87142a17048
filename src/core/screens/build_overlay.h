#pragma once
// What the build overlay decides for an explored free tile: the buildings it offers, which of them can
// be built now, the selection, the price and duration shown, the hint that says why the selected one
// cannot be built, and the key the build button starts. The buttons are computed once, when the
// overlay opens, and not refreshed while it is open; the window only draws this.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/cube.h"
#include "core/model/records.h"

namespace hx {

class Data;
class Logic;

// The title of the build and raze overlays: the tile's terrain and whether it is of high quality.
struct TileHeader {
    std::string name;   // translation key of the terrain
    std::string icon;   // terrain icon, empty when the terrain has none
    std::string color;  // its tint
    bool high_quality = false;
    friend bool operator==(const TileHeader&, const TileHeader&) = default;
};
TileHeader tile_header(const TileRecord& tile);

struct BuildButton {
    std::string key;
    std::string icon;
    std::string tint;        // the category colour
    bool available = false;  // the build test; drawn faded when false
    bool at_limit = false;   // the count limit refuses one more: the small marker
    friend bool operator==(const BuildButton&, const BuildButton&) = default;
};

// One line of the yield box's breakdown, untranslated: a heading (its key), the base yield (value),
// a rule value's line (its key, "vacant_sum" for the vacant land's, and value) or a multiplier's
// (the rule value's key and the factor).
struct YieldLine {
    enum class Kind { HEADING, BASE, RULE, MULTIPLIER };
    Kind kind = Kind::HEADING;
    std::string key;
    double value = 0;
    friend bool operator==(const YieldLine&, const YieldLine&) = default;
};

// The yield box of the building details panel, for a producer standing on a tile: the yield shown,
// whether anything changed it from the base (the breakdown marker) and the breakdown lines.
struct YieldBreakdown {
    bool shown = false;  // the tile holds the building, and the building produces
    int yield = 0;       // clamped to 0 to 99
    bool modified = false;
    std::vector<YieldLine> lines;
};
// Empty (not shown) when the tile does not hold that very building or it has no yield.
YieldBreakdown yield_breakdown(const Data& data, const Cube& cube, const std::string& key);

class BuildOverlay {
  public:
    // The tile must exist; for a missing tile the overlay offers nothing.
    BuildOverlay(const Logic& logic, const Data& data, const Cube& cube);

    const Cube& cube() const { return cube_; }
    const TileHeader& header() const { return header_; }
    const std::vector<BuildButton>& buttons() const { return buttons_; }
    std::optional<std::size_t> selected() const { return selected_; }
    const BuildButton* selected_button() const;

    // Pressing a button; false for an index or key that is not offered.
    bool select(std::size_t index);
    bool select_key(std::string_view key);
    // ui_cycle_right (+1) and ui_cycle_left (-1), wrapping; only while this is the one open overlay.
    void cycle(int step, int modal_layers);

    // The cost widget of the selection: heart, moons, and the widget's opacity (0.5 while the heart
    // shown is above the heart on hand).
    double cost() const { return cost_; }
    int moons() const { return moons_; }
    double cost_opacity() const { return cost_opacity_; }
    // Why the selection cannot be built: the key that decided it ("" when nothing stands in the way;
    // "T_UI_REQUIRES_X" for unmet requirements, whose text lists them).
    const std::string& hint_key() const { return hint_key_; }

    bool build_enabled() const;
    // The build button: disables itself and starts the construction of the selection on the tile
    // through `start` (the tile actions' build). False, and nothing started, while it is disabled.
    // Closing the overlay is the caller's.
    using StartBuild = std::function<void(const Cube&, const std::string&)>;
    bool press_build(const StartBuild& start);

    // The kinds offered on a tile, in catalogue order.
    static std::vector<std::string> offered(const Data& data, const TileRecord& tile);
    // The placement test: a free builder, the price on hand, the requirements, the count limit.
    static bool build_test(const Logic& logic, const Data& data, const std::string& key, const Cube& cube);
    // The moons shown for a construction of the key: 0 while it would complete at once.
    static int construction_moons(const Data& data, const std::string& key);

  private:
    void refresh_selection();

    const Logic& logic_;
    const Data& data_;
    Cube cube_;
    TileHeader header_;
    std::vector<BuildButton> buttons_;
    std::optional<std::size_t> selected_;
    double cost_ = 0;
    int moons_ = 0;
    double cost_opacity_ = 1;
    std::string hint_key_;
    bool pressed_ = false;
};

}  // namespace hx
