#pragma once
// What every overlay of the root screen shares: its key and parameters, the control that had the
// focus when it opened (given back when it goes, if it still exists and shows), the animation
// "enter" that shows it and, played backwards, hides it, and a close that happens once however often
// it is asked. When the hiding has ended the overlay is removed and its modal layer lowered.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation.h"
#include "engine/control.h"

namespace hx {
class Logic;
class Session;
}  // namespace hx

namespace hx::game {

class ScreenRouter;

class OverlayView : public engine::Control {
  public:
    using Json = nlohmann::ordered_json;
    static constexpr double ENTER_SECONDS = 0.25;

    OverlayView(ScreenRouter& router, std::string key, Json params = nullptr);
    ~OverlayView() override;

    const std::string& key() const { return key_; }
    const Json& params() const { return params_; }
    bool closing() const { return closing_; }
    engine::AnimationPlayer& animations() { return *animations_; }
    bool animating() const { return animations_->is_playing(); }

    // Plays "enter" backwards, then removes the overlay, gives the focus back and lowers the layer.
    // False when it was already closing.
    bool close();
    // Whether the focus goes back to the control noted at opening (unlock notices do not).
    void set_returns_focus(bool on) { returns_focus_ = on; }
    engine::Control* noted_focus() const { return focus_before_.get(); }

  protected:
    void on_ready() override;
    // Built; runs once it is in the tree. The default plays "enter".
    virtual void opened();
    // The layer goes down: the default asks the core router to take this overlay's entry away.
    virtual void release_layer();
    // The hiding has ended; the overlay is still in the tree (the settings keep the name here).
    virtual void closed() {}
    // Removes the overlay now, gives the focus back and lowers the layer (what close() ends with).
    void finish();
    // Sound played when the overlay starts to open and to close ("page_turn" for a few).
    std::string turn_sound;

    ScreenRouter& router_;
    Session& session_;
    Logic& logic_;

  private:
    friend class ScreenRouter;

    std::string key_;
    Json params_;
    engine::AnimationPlayer* animations_ = nullptr;
    engine::Ref<engine::Control> focus_before_;
    bool closing_ = false;
    bool finished_ = false;
    bool returns_focus_ = true;
    Connection finished_connection_;
};

// Gives the focus back to a control if it still exists and is shown; false when it could not.
bool return_focus(engine::Control* control);

}  // namespace hx::game
