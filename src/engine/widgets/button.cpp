/*
 * Turns pointer and "ui_accept" input into presses, keeps the toggle state and draws the texture
 * that fits it. gui_input() records in held_ which kind of input went down, and the matching
 * release goes through let_go() and then press(). press() flips the toggle, where the mode asks
 * for it, before emitting pressed on the button and then on its group. Signal handlers may destroy
 * the button, so a Ref to itself is tested before it is used again.
 */
#include "engine/widgets/button.h"

#include <algorithm>

#include "engine/draw_list.h"

namespace hx::engine {

Button::Button() {
    set_focus_mode(FocusMode::ALL);
}

Button::~Button() {
    if (group_) group_->remove(this);
}

void Button::set_toggled(bool on) {
    // Setting the same state again emits nothing.
    if (toggled_on_ == on) return;
    toggled_on_ = on;
    // The group switches the others off first, so their toggled(false) comes before this button's
    // toggled(true).
    if (on && group_) group_->turned_on(this);
    toggled.emit(on);
}

void Button::set_button_group(const std::shared_ptr<ButtonGroup>& group) {
    if (group_) group_->remove(this);
    group_ = group;
    if (group_) {
        // Joining a group forces toggle mode, and leaving it does not turn the mode off again.
        toggle_mode_ = true;
        group_->add(this);
        if (toggled_on_) group_->turned_on(this);
    }
}

void Button::press() {
    if (is_disabled()) return;
    Ref<Button> self(this);
    if (toggle_mode_) {
        // Pressing the button that is already on leaves it on unless the group allows none, yet
        // pressed is still emitted.
        bool keep_on = toggled_on_ && group_ && !group_->allow_unpress();
        if (!keep_on) set_toggled(!toggled_on_);
    }
    if (self) pressed.emit();
    if (self && group_) group_->pressed.emit(this);
}

void Button::let_go() {
    if (held_ == Hold::NONE) return;
    // Cleared before the signal, so a button_up handler already sees the button as not held, and a
    // second let_go() does nothing.
    held_ = Hold::NONE;
    button_up.emit();
}

namespace {
bool primary(const InputEvent& e) {
    return (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) ||
           (e.type == InputType::TOUCH && e.index == 0);
}
}  // namespace

void Button::gui_input(InputEvent& e) {
    if (is_disabled()) return;
    if (primary(e)) {
        e.accept();
        if (e.pressed) {
            held_ = Hold::POINTER;
            button_down.emit();
            return;
        }
        // A release counts only if the pointer went down on this button; one that began elsewhere
        // is accepted but presses nothing.
        if (held_ != Hold::POINTER) return;
        Ref<Button> self(this);
        let_go();
        // Letting go outside the button emits button_up without a press, which lets the player
        // back out.
        if (self && has_point(to_local(e.position))) press();
        return;
    }
    // Other pointer input, such as a second finger, stops here and is not accepted.
    if (e.is_pointer()) return;
    if (e.is_action_pressed("ui_accept")) {
        e.accept();
        held_ = Hold::ACTION;
        button_down.emit();
    } else if (e.is_action_released("ui_accept") && held_ == Hold::ACTION) {
        e.accept();
        Ref<Button> self(this);
        let_go();
        if (self) press();
    }
}

void Button::on_mouse_enter() {
    if (focus_on_hover_ && !is_disabled() && focus_mode() == FocusMode::ALL && !has_focus()) grab_focus();
}

void Button::on_focus_exit() {
    // A key held on a button that loses the focus presses nothing when it comes up elsewhere.
    if (held_ == Hold::ACTION) let_go();
}

void Button::on_disabled_changed() {
    if (is_disabled()) let_go();
}

void Button::on_exit_tree() {
    // Leaving the tree drops the hold silently, without button_up.
    held_ = Hold::NONE;
    Control::on_exit_tree();
}

Vec2 Button::content_minimum_size() const {
    // Leaves room for the borders on both sides: a margin of 8 gives at least 16 by 16.
    if (look_.normal && look_.patch_margin > 0) return {2 * look_.patch_margin, 2 * look_.patch_margin};
    return {};
}

void Button::draw(DrawList& list) {
    auto pick = [](std::initializer_list<const std::shared_ptr<Texture>*> options) -> const Texture* {
        for (auto* o : options)
            if (*o) return o->get();
        return nullptr;
    };
    const Texture* tex = nullptr;
    Color tint = Color::white();
    if (is_disabled()) {
        tex = pick({&look_.disabled, toggled_on_ ? &look_.toggled : &look_.normal, &look_.normal});
        // Fading stands in for a missing disabled texture; a supplied one is drawn at full
        // strength.
        if (!look_.disabled) tint.a = look_.disabled_opacity;
    } else if (held_ != Hold::NONE) {
        // Being held wins over being toggled on, so a toggled button still shows that it is pushed
        // down.
        tex = pick({&look_.held, &look_.hover, &look_.normal});
    } else if (toggled_on_) {
        tex = pick({&look_.toggled, &look_.normal});
    } else if (is_hovered() || has_focus()) {
        tex = pick({&look_.hover, &look_.normal});
    } else {
        tex = pick({&look_.normal});
    }
    auto paint = [&](const Texture* t, Color c) {
        if (!t) return;
        float m = look_.patch_margin;
        if (m > 0)
            list.nine_patch(t, local_rect(), m, m, m, m, c);
        else
            list.texture(t, local_rect(), c);
    };
    paint(tex, tint);
    if (has_focus()) paint(look_.focus.get(), Color::white());
}

Button* ButtonGroup::pressed_button() const {
    // Entries whose button is gone give null and are passed over.
    for (const auto& r : buttons_)
        if (Button* b = r.get(); b && b->is_toggled()) return b;
    return nullptr;
}

std::vector<Button*> ButtonGroup::buttons() const {
    std::vector<Button*> out;
    for (const auto& r : buttons_)
        if (Button* b = r.get()) out.push_back(b);
    return out;
}

void ButtonGroup::add(Button* b) {
    buttons_.emplace_back(b);
}

void ButtonGroup::remove(Button* b) {
    // Also sweeps out entries whose button no longer exists.
    std::erase_if(buttons_, [b](const Ref<Button>& r) { return !r || r.get() == b; });
}

void ButtonGroup::turned_on(Button* on) {
    // Walks a copy of the list. Switching a button off does not lead back here, since
    // set_toggled() tells the group only about turning on.
    for (Button* b : buttons())
        if (b != on && b->is_toggled()) b->set_toggled(false);
}

}  // namespace hx::engine
