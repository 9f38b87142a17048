#pragma once
// A push button, optionally a toggle, optionally one of a group of toggles of which one is on.
// Pointer, keyboard and controller press it alike: the left button or first finger released over
// it, or "ui_accept" released while it has the focus after being pressed there. Hovering an enabled
// button that takes the focus from every input gives it the focus, so hover and focus are one.
#include <memory>
#include <vector>

#include "engine/control.h"
#include "engine/texture.h"

namespace hx::engine {

class ButtonGroup;

struct ButtonLook {
    std::shared_ptr<Texture> normal;
    std::shared_ptr<Texture> hover;     // falls back to normal
    std::shared_ptr<Texture> held;      // while held down; falls back to hover, then normal
    std::shared_ptr<Texture> toggled;   // while toggled on; falls back to normal
    std::shared_ptr<Texture> disabled;  // falls back to normal at disabled_opacity
    std::shared_ptr<Texture> focus;     // drawn over the rest while focused
    float patch_margin = 0;             // nine-slice border in texels; 0 stretches the whole texture
    float disabled_opacity = 0.5f;
};

class Button : public Control {
  public:
    Button();
    ~Button() override;

    void set_toggle_mode(bool on) { toggle_mode_ = on; }
    bool toggle_mode() const { return toggle_mode_; }
    // The toggle state; changing it emits toggled.
    void set_toggled(bool on);
    void set_toggled_no_signal(bool on) { toggled_on_ = on; }
    bool is_toggled() const { return toggled_on_; }
    bool is_held() const { return held_ != Hold::NONE; }

    void set_button_group(const std::shared_ptr<ButtonGroup>& group);
    ButtonGroup* button_group() const { return group_.get(); }

    void set_focus_on_hover(bool on) { focus_on_hover_ = on; }
    // Presses it as the player would: emits pressed (and toggles).
    void press();

    ButtonLook& look() { return look_; }
    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

    void gui_input(InputEvent& e) override;
    void draw(DrawList& list) override;

  protected:
    void on_mouse_enter() override;
    void on_focus_exit() override;
    void on_disabled_changed() override;
    void on_exit_tree() override;
    Vec2 content_minimum_size() const override;

  private:
    enum class Hold { NONE, POINTER, ACTION };
    void let_go();

    bool toggle_mode_ = false;
    bool toggled_on_ = false;
    bool focus_on_hover_ = true;
    Hold held_ = Hold::NONE;
    std::shared_ptr<ButtonGroup> group_;
    ButtonLook look_;
};

class ButtonGroup {
  public:
    // The toggled button of the group, or nullptr.
    Button* pressed_button() const;
    std::vector<Button*> buttons() const;
    // May the player toggle off the one that is on, leaving none?
    void set_allow_unpress(bool on) { allow_unpress_ = on; }
    bool allow_unpress() const { return allow_unpress_; }

    Signal<Button*> pressed;

  private:
    friend class Button;
    void add(Button* b);
    void remove(Button* b);
    void turned_on(Button* b);

    std::vector<Ref<Button>> buttons_;
    bool allow_unpress_ = false;
};

}  // namespace hx::engine
