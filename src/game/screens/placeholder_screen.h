#pragma once
// A screen whose real page comes later: it says so and offers the way back. The settlement's stand-in
// saves and quits, so a continued run is kept as it was.
#include "game/screen.h"
#include "game/ui/ui_button.h"

namespace hx::game {

class PlaceholderScreen : public Screen {
  public:
    PlaceholderScreen(ScreenRouter& router, std::string key);
    UiButton* back_button() const { return back_; }
    void back();
    void unhandled_input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;

  protected:
    void on_ready() override;

  private:
    UiButton* back_ = nullptr;
    bool left_ = false;
};

}  // namespace hx::game
