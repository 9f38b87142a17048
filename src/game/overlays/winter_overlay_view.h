#pragma once
// The winter overlay: the heart on hand, the toll figure that counts through the range until the
// player rolls (then pops to the rolled toll), the result or the death icon, the wharf's gains, the
// vegvisir save section and the continue button. Nothing closes it but continue. The core winter
// model decides; this draws it and forwards input.
#include "core/screens/winter_overlay.h"
#include "game/overlays/ui_overlay.h"

namespace hx::game {

class WinterOverlayView : public UiOverlay {
  public:
    // Seconds per step of the toll figure before the roll.
    static constexpr double FIGURE_STEP = 0.12;
    static constexpr const char* DEATH_ICON = "assets/icons/icon_skull.png";

    WinterOverlayView(ScreenRouter& router, Json params);

    WinterOverlay& model() const { return model_; }
    UiButton* roll_button() const { return roll_; }
    UiButton* save_button() const { return save_; }
    UiButton* continue_button() const { return continue_; }
    engine::Label* toll_figure() const { return toll_; }
    engine::Label* heart_figure() const { return heart_; }
    engine::Label* result_figure() const { return result_; }
    engine::Control* death_icon() const { return death_; }
    engine::Control* save_section() const { return save_section_; }
    engine::Control* gains_line() const { return gains_; }
    // The entry animation has ended and the roll button works.
    bool entered() const { return entered_; }

    void process(double delta) override;

  protected:
    void opened() override;
    // Already taken out of the core stack by the model's continue.
    void release_layer() override {}

  private:
    void refresh();
    void roll();
    void save();
    void go_on();

    WinterOverlay& model_;
    TrLabel* heart_ = nullptr;
    TrLabel* toll_ = nullptr;
    TrLabel* result_ = nullptr;
    engine::Control* result_box_ = nullptr;
    engine::Control* death_ = nullptr;
    TrRichLabel* gains_ = nullptr;
    TrRichLabel* save_desc_ = nullptr;
    engine::Control* save_section_ = nullptr;
    TrLabel* save_left_ = nullptr;
    UiButton* roll_ = nullptr;
    UiButton* save_ = nullptr;
    UiButton* continue_ = nullptr;
    bool entered_ = false;
    double figure_clock_ = 0;
    double pop_ = 0;
    Connection entered_connection_;
};

}  // namespace hx::game
