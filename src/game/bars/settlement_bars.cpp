#include "game/bars/settlement_bars.h"

#include "core/session.h"
#include "game/bars/bottom_bar.h"
#include "game/bars/top_bar.h"

namespace hx::game {

SettlementBars attach_settlement_bars(engine::Control* layer, Session& session) {
    SettlementBars bars;
    if (layer == nullptr) return bars;
    // The bottom bar first: the top bar's tooltips hang down over the map and draw above it.
    bars.bottom = layer->make_child<BottomBar>(session.data, session.logic, session.settings);
    bars.top = layer->make_child<TopBar>(session.data, session.logic);
    return bars;
}

}  // namespace hx::game
