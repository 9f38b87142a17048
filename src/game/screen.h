#pragma once
// A full-window page of the screen layer, with the page animation contract: `enter` shows it
// arriving (the new screen of a PAGE_BACK change), `leave` shows it departing (the old screen of a
// PAGE_NEXT change). Either ends by calling its continuation; the router removes the old screen.
#include <functional>
#include <string>

#include "engine/animation.h"
#include "engine/control.h"

namespace hx {
class Logic;
class Session;
}  // namespace hx

namespace hx::game {

class ScreenRouter;

// How a screen shows its arrival and departure.
enum class PageStyle {
    PAGE,       // animations "enter" and "leave" with the page-turn sounds
    ONE_FRAME,  // waits one frame (the settlement)
    NONE,       // nothing to show (renown, achievements)
};

PageStyle page_style_of(const std::string& key);

class Screen : public engine::Control {
  public:
    static constexpr double PAGE_SECONDS = 0.45;

    Screen(ScreenRouter& router, std::string key);

    const std::string& key() const { return key_; }
    PageStyle style() const { return style_; }
    engine::AnimationPlayer& animations() { return *animations_; }

    void enter(std::function<void()> done);
    void leave(std::function<void()> done);
    // While an "enter" or "leave" runs.
    bool turning() const { return turning_; }
    // The control that takes the focus when nothing else holds it (a notice went): the page's main
    // action; null lets the first control of the page take it.
    virtual engine::Control* default_focus() const { return nullptr; }

  protected:
    // The menu ignores input while it arrives.
    virtual void entering(bool on) { (void)on; }
    // Back actions wait while a page animation still holds two screens in the layer.
    bool page_animation_running() const;

    ScreenRouter& router_;
    Session& session_;
    Logic& logic_;

  private:
    void run(const std::string& animation, const char* sound, std::function<void()> done);

    std::string key_;
    PageStyle style_;
    engine::AnimationPlayer* animations_ = nullptr;
    std::function<void()> done_;
    bool turning_ = false;
    Connection finished_;
};

}  // namespace hx::game
