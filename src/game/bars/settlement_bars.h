#pragma once
// The two bars that frame the map of a settlement, added to the layer the game screen keeps for them.
namespace hx {
class Session;
}
namespace hx::engine {
class Control;
}

namespace hx::game {

class TopBar;
class BottomBar;

struct SettlementBars {
    TopBar* top = nullptr;
    BottomBar* bottom = nullptr;
};

SettlementBars attach_settlement_bars(engine::Control* layer, Session& session);

}  // namespace hx::game
