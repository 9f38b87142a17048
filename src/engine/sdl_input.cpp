/*
 * Turns SDL events, one at a time, into zero or more engine input events, mapping window
 * coordinates to the logical canvas on the way. translate is the entry point; the finger slots,
 * the list of open controllers and the last gesture's place and time persist between its calls.
 * Events must therefore be fed in the order SDL delivers them: a finger's motion or lift is
 * dropped unless its press was seen first. Controllers coming and going change the list and are
 * announced by signal after the change.
 */
#include "engine/sdl_input.h"

#include <algorithm>
#include <cmath>

namespace hx::engine {

// Closes what is still open; remove_controller erases the entries it closes, so no handle is
// closed twice. This has to run before SDL's controller subsystem shuts down.
SdlInput::~SdlInput() {
    for (auto& p : controllers_)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

// Left and right keys give the same flag, and lock states are dropped: left Shift with Num Lock on
// gives MOD_SHIFT alone.
std::uint16_t SdlInput::modifiers(std::uint16_t m) {
    std::uint16_t out = MOD_NONE;
    if (m & KMOD_SHIFT) out |= MOD_SHIFT;
    if (m & KMOD_CTRL) out |= MOD_CTRL;
    if (m & KMOD_ALT) out |= MOD_ALT;
    if (m & KMOD_GUI) out |= MOD_META;
    return out;
}

// Without create, an unknown finger gives -1. With it, the lowest free slot is taken and the list
// grows only when none is free: with A on 0 and B on 1, if A lifts and C lands, C gets 0 while B
// keeps 1.
int SdlInput::finger_index(SDL_FingerID id, bool create) {
    // A released slot keeps its old id, so the used flag has to be checked as well.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (finger_used_[i] && fingers_[i] == id) return static_cast<int>(i);
    if (!create) return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (!finger_used_[i]) {
            fingers_[i] = id;
            finger_used_[i] = true;
            return static_cast<int>(i);
        }
    fingers_.push_back(id);
    finger_used_.push_back(true);
    return static_cast<int>(fingers_.size() - 1);
}

void SdlInput::release_finger(SDL_FingerID id) {
    int i = finger_index(id, false);
    // The slot is marked free, not erased, since erasing would shift the indices of fingers still
    // down.
    if (i >= 0) finger_used_[static_cast<std::size_t>(i)] = false;
}

// SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide is 400
// before the canvas mapping.
Vec2 SdlInput::touch_point(float nx, float ny) const {
    Vec2 w = canvas_.window_size();
    return canvas_.window_to_logical({nx * w.x, ny * w.y});
}

// A device index shifts as devices come and go, so entries are matched by instance id. SDL may
// also report a controller that open_controllers already opened; the check keeps it from being
// opened and announced twice.
void SdlInput::add_controller(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (const auto& p : controllers_)
        if (p.id == id) return;
    SDL_GameController* gc = SDL_GameControllerOpen(device_index);
    if (!gc) return;
    id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    controllers_.push_back({id, gc});
    controller_connection_changed.emit(static_cast<int>(id), true);
}

// An id that was never opened is ignored. The entry is gone before the signal fires, so listeners
// already see the reduced count.
void SdlInput::remove_controller(SDL_JoystickID id) {
    auto it =
        std::find_if(controllers_.begin(), controllers_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->controller);
    controllers_.erase(it);
    controller_connection_changed.emit(static_cast<int>(id), false);
}

void SdlInput::open_controllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) add_controller(i);
}

std::string SdlInput::controller_name(std::size_t n) const {
    if (n >= controllers_.size()) return {};
    // SDL may return null here, which a std::string must not be built from.
    const char* name = SDL_GameControllerName(controllers_[n].controller);
    return name ? name : "";
}

void SdlInput::translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
    float scale = canvas_.scale() > 0 ? canvas_.scale() : 1;
    Vec2 density = canvas_.pixel_density();
    // A movement is only scaled, with no canvas offset: at density 2 and scale 4, a movement of 10
    // becomes 5.
    auto relative = [&](float dx, float dy) { return Vec2{dx * density.x / scale, dy * density.y / scale}; };
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent e = InputEvent::key(ev.key.keysym.sym, ev.key.keysym.scancode, ev.type == SDL_KEYDOWN,
                                           modifiers(ev.key.keysym.mod));
            e.echo = ev.key.repeat != 0;
            out.push_back(std::move(e));
            break;
        }
        case SDL_TEXTINPUT:
            out.push_back(InputEvent::text_input(ev.text.text));
            break;
        // Text an input method is still composing; the committed text comes separately as
        // SDL_TEXTINPUT.
        case SDL_TEXTEDITING: {
            InputEvent e;
            e.type = InputType::TEXT_EDITING;
            e.text = ev.edit.text;
            e.edit_start = ev.edit.start;
            out.push_back(std::move(e));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            int b = ev.button.button;
            // SDL numbers X1 and X2 as 4 and 5; ours keep 4 to 7 for the wheel.
            if (b == SDL_BUTTON_X1)
                b = MOUSE_BUTTON_X1;
            else if (b == SDL_BUTTON_X2)
                b = MOUSE_BUTTON_X2;
            InputEvent e =
                InputEvent::mouse_button(b, ev.type == SDL_MOUSEBUTTONDOWN,
                                         canvas_.window_to_logical({float(ev.button.x), float(ev.button.y)}));
            // The click count keeps rising in a quick run, so a third click is flagged too.
            e.double_click = ev.button.clicks >= 2;
            // SDL's button event carries no modifiers, so the keyboard state at translation time
            // is used.
            e.modifiers = modifiers(static_cast<std::uint16_t>(SDL_GetModState()));
            out.push_back(std::move(e));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            // Bit n-1 stands for engine button n, so button 2 contributes 2. Only left, middle and
            // right are reported as held.
            int mask = 0;
            if (ev.motion.state & SDL_BUTTON_LMASK) mask |= 1 << (MOUSE_BUTTON_LEFT - 1);
            if (ev.motion.state & SDL_BUTTON_MMASK) mask |= 1 << (MOUSE_BUTTON_MIDDLE - 1);
            if (ev.motion.state & SDL_BUTTON_RMASK) mask |= 1 << (MOUSE_BUTTON_RIGHT - 1);
            out.push_back(
                InputEvent::mouse_motion(canvas_.window_to_logical({float(ev.motion.x), float(ev.motion.y)}),
                                         relative(float(ev.motion.xrel), float(ev.motion.yrel)), mask));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped ("natural") scrolling SDL reports reversed amounts; this turns them
            // back.
            float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            float x = ev.wheel.preciseX * flip, y = ev.wheel.preciseY * flip;
            Vec2 at = canvas_.window_to_logical({float(ev.wheel.mouseX), float(ev.wheel.mouseY)});
            // One pair is sent per axis whatever the amount, which travels in factor: a smooth
            // scroll of 0.25 gives one pair with 0.25, three notches at once give one pair with 3.
            auto notch = [&](int button, float amount) {
                InputEvent down = InputEvent::mouse_button(button, true, at);
                down.factor = std::abs(amount);
                InputEvent up = down;
                up.pressed = false;
                out.push_back(std::move(down));
                out.push_back(std::move(up));
            };
            // A diagonal scroll sends two pairs, the vertical one first; a zero amount sends none.
            if (y > 0) notch(MOUSE_BUTTON_WHEEL_UP, y);
            if (y < 0) notch(MOUSE_BUTTON_WHEEL_DOWN, y);
            if (x > 0) notch(MOUSE_BUTTON_WHEEL_RIGHT, x);
            if (x < 0) notch(MOUSE_BUTTON_WHEEL_LEFT, x);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            bool down = ev.type == SDL_FINGERDOWN;
            // Only a press may claim a slot. On a lift the index is read before the slot is freed,
            // so the event still carries it.
            int index = finger_index(ev.tfinger.fingerId, down);
            if (index < 0) break;
            if (!down) release_finger(ev.tfinger.fingerId);
            out.push_back(InputEvent::touch(index, down, touch_point(ev.tfinger.x, ev.tfinger.y)));
            break;
        }
        case SDL_FINGERMOTION: {
            int index = finger_index(ev.tfinger.fingerId, false);
            if (index < 0) break;
            Vec2 w = canvas_.window_size();
            // The deltas are fractions of the window too, so they are brought to window units
            // before scaling.
            out.push_back(InputEvent::drag(index, touch_point(ev.tfinger.x, ev.tfinger.y),
                                           relative(ev.tfinger.dx * w.x, ev.tfinger.dy * w.y)));
            break;
        }
        case SDL_MULTIGESTURE: {
            Vec2 at = touch_point(ev.mgesture.x, ev.mgesture.y);
            // A pause of more than a tenth of a second starts a new gesture, so it does not jump.
            if (gesture_active_ && ev.mgesture.timestamp - gesture_time_ < 100) {
                Vec2 d = at - gesture_last_;
                if (d.x != 0 || d.y != 0) {
                    InputEvent pan;
                    pan.type = InputType::PAN_GESTURE;
                    pan.position = at;
                    pan.relative = d;
                    out.push_back(std::move(pan));
                }
            }
            // Stored even when no pan was sent, so the next event measures from here; a gesture's
            // first event only sets this starting point.
            gesture_active_ = true;
            gesture_last_ = at;
            gesture_time_ = ev.mgesture.timestamp;
            if (ev.mgesture.dDist != 0) {
                InputEvent mag;
                mag.type = InputType::MAGNIFY_GESTURE;
                mag.position = at;
                // A factor of 1 means no change: a dDist of 0.05 gives 1.1, and -0.05 gives 0.9.
                mag.factor = 1 + ev.mgesture.dDist * 2;
                out.push_back(std::move(mag));
            }
            break;
        }
        // SDL puts a device index in which when a controller is added, but an instance id when it
        // is removed.
        case SDL_CONTROLLERDEVICEADDED:
            add_controller(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove_controller(ev.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out.push_back(InputEvent::joy_button_event(ev.cbutton.which, ev.cbutton.button,
                                                       ev.type == SDL_CONTROLLERBUTTONDOWN));
            break;
        // The raw range is -32768 to 32767, so the lowest value would fall just below -1 without
        // the clamp.
        case SDL_CONTROLLERAXISMOTION:
            out.push_back(InputEvent::joy_motion_event(ev.caxis.which, ev.caxis.axis,
                                                       std::clamp(ev.caxis.value / 32767.0f, -1.0f, 1.0f)));
            break;
        default:
            break;
    }
}

}  // namespace hx::engine
