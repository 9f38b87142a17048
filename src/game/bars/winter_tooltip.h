#pragma once
// The winter tooltip of the top bar: how the coming toll's range is made up, from the years, the last
// year's production, the effects in force, and the vegvisirs left to save a winter with.
#include <array>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/widgets/label.h"
#include "game/artifacts/tooltip_panel.h"
#include "game/ui/translated.h"

namespace hx {
class Data;
class Logic;
}  // namespace hx

namespace hx::game {

class WinterTooltip : public TooltipPanel {
  public:
    enum RowIndex { YEARS, PRODUCTION, EFFECTS, SAVES };
    struct Row {
        std::string left;   // the count in parentheses, or empty
        std::string right;  // the figure
    };
    // The four rows as they read now.
    static std::array<Row, 4> rows(const Data& data);

    WinterTooltip(const Data& data, Logic& logic);
    const Row& row(int index) const { return shown_[static_cast<std::size_t>(index)]; }
    void refresh();

  private:
    const Data& data_;
    std::array<Row, 4> shown_;
    std::array<engine::Label*, 4> left_{};
    std::array<engine::Label*, 4> right_{};
    std::vector<Connection> connections_;
};

}  // namespace hx::game
