#pragma once
// The common look of the router's panels: the dimmed backdrop over everything below, a parchment
// page in the middle with a heading, a body and a back button that gets the focus when it opens.
// While open it takes every input event that no control used. The page is as large as its content
// needs (at least its design size) up to the safe window less a margin; beyond that the body
// scrolls, by the wheel, its bar, a finger and the keyboard or controller focus.
#include <string>

#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"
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
    engine::ScrollContainer* body_scroll() const { return body_scroll_; }
    engine::HBoxContainer* footer() const { return footer_; }
    UiButton* back_button() const { return back_; }
    InputIcon* back_input() const { return back_input_; }
    TrLabel* heading() const { return heading_; }
    engine::Vec2 page_size() const { return page_size_; }
    // The room a page may take on this overlay: the safe window less SAFE_MARGIN on each side.
    engine::Rect page_room() const;
    static constexpr float SAFE_MARGIN = 24;
    // From the page's edge to its heading, body and footer.
    static constexpr float PAGE_MARGIN = 48;

    void layout_children() override;
    void draw(engine::DrawList& list) override;
    void gui_input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void opened() override;
    // The action whose key the back button shows ("ui_cancel" unless the panel closes otherwise).
    void set_back_key(const std::string& action);
    // Where the page's top edge sits for a page of this height: centred in the room unless a panel
    // slides.
    virtual float page_top(const engine::Rect& room, float page_height) const;
    // The back button, and by default a press of "ui_cancel" that nothing took.
    virtual void back_action() { close(); }
    // A left-button release on the backdrop (outside the page).
    virtual void backdrop_released() {}
    // How much of the backdrop's dimming shows (the map peek lightens it).
    virtual float backdrop_share() const { return 1; }

  private:
    engine::Vec2 page_size_;
    engine::Panel* page_ = nullptr;
    engine::ScrollContainer* body_scroll_ = nullptr;
    engine::VBoxContainer* body_ = nullptr;
    engine::HBoxContainer* footer_ = nullptr;
    TrLabel* heading_ = nullptr;
    UiButton* back_ = nullptr;
    InputIcon* back_input_ = nullptr;
};

// A label for a panel's body: brown text, wrapped to the page.
TrLabel* add_text(engine::Control* parent, const std::string& key, int size = 30, TextArgs args = {});

}  // namespace hx::game
