#pragma once
// Where the settlement's own overlays are shown over the map: winter, homestead, event (after its
// flourish when a tile held it), curiosity, landmark and settlement over. The game screen keeps one
// of these above the map; it builds a view for every such request of the core router, in order, and
// lets a view that is closing finish its hiding after the core entry has gone.
#include <memory>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/control.h"
#include "game/overlay_view.h"

namespace hx::game {

class ScreenRouter;
class EventFlourish;

class SettlementOverlayLayer : public engine::Control {
  public:
    explicit SettlementOverlayLayer(ScreenRouter& router);

    static bool shows(const std::string& key);
    // The view for one request; nullptr for a key this layer does not show.
    static std::unique_ptr<OverlayView> make(ScreenRouter& router, const std::string& key,
                                             const nlohmann::ordered_json& params);

    // The views, bottom to top, closing ones included; and the flourish that runs, if any.
    std::vector<OverlayView*> views() const;
    OverlayView* top() const;
    EventFlourish* flourish() const;

    void sync();
    void process(double delta) override;

  private:
    struct Entry {
        std::string key;
        engine::Ref<OverlayView> view;
        engine::Ref<EventFlourish> flourish;
    };
    ScreenRouter& router_;
    std::vector<Entry> entries_;
    bool syncing_ = false;
    Connection opened_;
    Connection screen_;
};

}  // namespace hx::game
