#pragma once
// SDL events to our input events, on the logical canvas. SDL's copies of touches as mouse events
// (which == SDL_TOUCH_MOUSEID) are dropped: touches arrive once, as touches. Fingers get indices
// 0, 1, ... in the order they went down, reused once lifted. Controllers are opened as they appear
// and their comings and goings are announced.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/canvas.h"
#include "engine/input_event.h"

namespace hx::engine {

class SdlInput {
  public:
    explicit SdlInput(const Canvas& canvas) : canvas_(canvas) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Appends what the SDL event means for the tree (nothing, one event, or a wheel's press and
    // release). Controller connections are handled here and announced, not appended.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    // Opens every controller already plugged in (each announced as connected).
    void open_controllers();
    std::size_t controller_count() const { return controllers_.size(); }
    // Name of the n-th open controller, in connection order; empty if none.
    std::string controller_name(std::size_t n = 0) const;
    // device instance id, connected
    Signal<int, bool> controller_connection_changed;

    static std::uint16_t modifiers(std::uint16_t sdl_mod);

  private:
    int finger_index(SDL_FingerID id, bool create);
    void release_finger(SDL_FingerID id);
    Vec2 touch_point(float nx, float ny) const;
    void add_controller(int device_index);
    void remove_controller(SDL_JoystickID id);

    const Canvas& canvas_;
    std::vector<SDL_FingerID> fingers_;  // slot = index; 0 = free
    std::vector<bool> finger_used_;
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<Pad> controllers_;
    bool gesture_active_ = false;
    Vec2 gesture_last_;
    std::uint32_t gesture_time_ = 0;
};

}  // namespace hx::engine
