#pragma once
// The title over the main menu at start: a short intro, then the title, then a fade into the menu.
// It takes every input; a release of accept or cancel moves it on one step.
#include "engine/widgets/panel.h"
#include "game/overlay_view.h"
#include "game/ui/translated.h"

namespace hx::game {

class TitleOverlay : public OverlayView {
  public:
    static constexpr double INTRO_SECONDS = 0.1;
    static constexpr double TITLE_SECONDS = 0.6;
    static constexpr double FADE_SECONDS = 0.5;
    // Where the band under the intro and the prompt begins, as a share of the height.
    static constexpr float BAND_TOP = 0.72f;
    // The intro's and then the title's room in the band, the prompt under it: the title and the
    // prompt together stand in the band's middle.
    static constexpr float WORDS_TOP = 0.76f;
    static constexpr float WORDS_BOTTOM = 0.915f;

    explicit TitleOverlay(ScreenRouter& router);

    int step() const { return step_; }
    float intro_opacity() const { return intro_alpha_; }
    // The intro tile's draws from the process-wide source.
    int region() const { return region_; }
    int banner() const { return banner_; }

    void advance();
    const TrLabel* title_label() const { return title_; }
    const TrLabel* prompt_label() const { return prompt_; }
    void gui_input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;

  protected:
    void opened() override;

  private:
    void handle(engine::InputEvent& event);
    int step_ = 0;
    int region_ = 0;
    int banner_ = 2;
    float intro_alpha_ = 0;
    float title_alpha_ = 0;
    TrLabel* intro_ = nullptr;
    TrLabel* title_ = nullptr;
    TrLabel* prompt_ = nullptr;
    Connection fade_done_;
};

}  // namespace hx::game
