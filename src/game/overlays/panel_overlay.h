#pragma once
// The common look of the router's panels: the dimmed backdrop over everything below, a parchment
// page in the middle with a heading, a body and a back button that gets the focus when it opens.
// While open it takes every input event that no control used.
#include <string>

#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "game/overlay_view.h"
#include "game/ui/input_icon.h"
#include "game/ui/translated.h"
#include "game/ui/ui_button.h"

namespace hx::game {

class PanelOverlay : public OverlayView {
  public:
    PanelOverlay(ScreenRouter& router, std::string key, Json params, std::string heading_key,
                 engine::Vec2 page_size);

    engine::Panel* page() const { return page_; }
    engine::VBoxContainer* body() const { return body_; }
    engine::HBoxContainer* footer() const { return footer_; }
    UiButton* back_button() const { return back_; }
    InputIcon* back_input() const { return back_input_; }
    TrLabel* heading() const { return heading_; }
    engine::Vec2 page_size() const { return page_size_; }

    void layout_children() override;
    void draw(engine::DrawList& list) override;
    void gui_input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void opened() override;
    // Where the page's top edge sits for a canvas of this height: centred unless a panel slides.
    virtual float page_top(float canvas_height) const;
    // The back button, and by default a press of "ui_cancel" that nothing took.
    virtual void back_action() { close(); }
    // A left-button release on the backdrop (outside the page).
    virtual void backdrop_released() {}
    // How much of the backdrop's dimming shows (the map peek lightens it).
    virtual float backdrop_share() const { return 1; }

  private:
    engine::Vec2 page_size_;
    engine::Panel* page_ = nullptr;
    engine::VBoxContainer* body_ = nullptr;
    engine::HBoxContainer* footer_ = nullptr;
    TrLabel* heading_ = nullptr;
    UiButton* back_ = nullptr;
    InputIcon* back_input_ = nullptr;
};

// A label for a panel's body: brown text, wrapped to the page.
TrLabel* add_text(engine::Control* parent, const std::string& key, int size = 30, TextArgs args = {});

}  // namespace hx::game
