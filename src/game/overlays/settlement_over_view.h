#pragma once
// The settlement-over overlay: won or failed, the moons the settlement lasted and, for a win, the
// renown that counts up from the difficulty's base to the award with the saga's multiplier. It is
// never closed: once its animations are over, releasing the accept action (a click, a key, a
// button) ends the settlement. The core model decides; this draws it and forwards input.
#include "core/screens/settlement_over.h"
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class SettlementOverView : public PanelOverlay {
  public:
    static constexpr double RENOWN_SECONDS = 1.0;

    SettlementOverView(ScreenRouter& router, Json params);

    SettlementOverOverlay& model() const { return model_; }
    TrLabel* score_figure() const { return score_; }
    TrLabel* renown_figure() const { return renown_; }
    TrLabel* multiplier_line() const { return multiplier_; }
    // The entry and the renown count are over: the accept action is heard.
    bool settled() const { return !animating() && renown_time_ >= renown_seconds_; }
    bool accepted() const { return accepted_; }

    void process(double delta) override;
    void gui_input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void opened() override;
    void release_layer() override {}
    // The focused button is the accept action too.
    void back_action() override { accept(); }

  private:
    void accept();

    SettlementOverOverlay& model_;
    TrLabel* score_ = nullptr;
    TrLabel* renown_ = nullptr;
    TrLabel* multiplier_ = nullptr;
    double renown_time_ = 0;
    double renown_seconds_ = 0;
    bool accepted_ = false;
    bool armed_ = false;
};

}  // namespace hx::game
