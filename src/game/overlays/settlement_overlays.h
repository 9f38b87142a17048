#pragma once
// Registers the panels of the settlement's own overlays with the game screen, which shows them over
// the map: winter, homestead, event, curiosity, landmark and settlement over.
namespace hx::game {

void register_settlement_overlays();

}  // namespace hx::game
