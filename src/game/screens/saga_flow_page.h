#pragma once
// The frame shared by the saga's choice screens: a heading, a body column, and a footer with the
// back button on the left and the screen's main action on the right. The cancel action presses back
// (ignored while a page still turns), and previous/next actions the screen cares for are forwarded.
#include <functional>
#include <string>

#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "game/screen.h"
#include "game/ui/translated.h"
#include "game/ui/ui_button.h"

namespace hx::game {

class SagaFlowPage : public Screen {
  public:
    SagaFlowPage(ScreenRouter& router, std::string key, std::string heading_key);

    TrLabel* heading() const { return heading_; }
    engine::VBoxContainer* body() const { return body_; }
    engine::HBoxContainer* footer() const { return footer_; }
    UiButton* back_button() const { return back_; }
    // The screen's main action, right of back; the focus goes to it when the screen is built.
    UiButton* main_button() const { return main_; }
    engine::Control* default_focus() const override;

    void unhandled_input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;

  protected:
    void on_ready() override;
    // Adds a footer button after the main one (the menu, the leaderboard).
    UiButton* add_footer_button(const char* name, const std::string& key);
    // What back and the main button do; each screen's model refuses a second press.
    virtual void on_back() = 0;
    virtual void on_main() = 0;
    // Where the focus goes when the screen is built: the main action, or back while it is disabled.
    virtual engine::Control* first_focus() const;
    // Previous and next, by the shoulder actions or the arrows of a carousel; nothing by default.
    virtual void on_cycle(int step) { (void)step; }
    // After a model accepted a navigation: no button asks for a second one.
    void disable_navigation();

  private:
    TrLabel* heading_ = nullptr;
    engine::VBoxContainer* body_ = nullptr;
    engine::HBoxContainer* footer_ = nullptr;
    UiButton* back_ = nullptr;
    UiButton* main_ = nullptr;
};

// A picture by its packaged path, shown in a fixed box; nothing drawn while the file is missing.
engine::TextureRect* add_picture(engine::Control* parent, const std::string& path, engine::Vec2 size);

}  // namespace hx::game
