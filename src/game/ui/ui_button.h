#pragma once
// The game's one push button: a highlight behind it (the button picture, the active one while
// toggled on), a focus ring that turns in step with every other ring, hover that gives the focus, a
// half-faded highlight while disabled and the click sound on every press. Its text is a translation
// key, looked up again when the language changes.
#include <memory>
#include <string>

#include "engine/widgets/button.h"
#include "game/ui/frames.h"
#include "game/ui/translated.h"

namespace hx::game {

class UiButton : public engine::Button {
  public:
    // Buttons narrower than this shrink their highlight and ring in proportion.
    static constexpr float DECORATION_WIDTH = 50;
    // Room between the text and each end of the button.
    static constexpr float TEXT_INSET = 24;
    static constexpr const char* HIGHLIGHT = frames::BUTTON.picture;
    static constexpr const char* HIGHLIGHT_ACTIVE = frames::BUTTON_ACTIVE.picture;
    // The focus ring stands this far outside the board.
    static constexpr float RING_GAP = 10;
    static constexpr float DISABLED_TEXT_OPACITY = 0.55f;

    explicit UiButton(std::string text_key = {});

    void set_text_key(std::string key, TextArgs args = {});
    TrLabel* label() const { return label_; }

    // Disabled buttons keep their place and show their highlight at half opacity.
    void disable(bool disabled);
    float highlight_opacity() const { return is_disabled() ? 0.5f : 1.0f; }
    bool shows_highlight() const { return focus_mode() != engine::FocusMode::NONE; }
    // The picture the highlight shows now: the board, the board pressed in while held, the amber
    // board while toggled on.
    const frames::Frame& board() const;
    // Scale of the highlight and ring (1 from 50 wide up).
    float decoration_scale() const;
    bool ring_visible() const { return ring_visible_; }
    // The ring's animation time, the seconds since start while focused.
    double ring_time() const { return ring_time_; }

    void draw(engine::DrawList& list) override;
    void process(double delta) override;

  protected:
    // The focus ring RING_GAP outside `box`, with its running mark, while the button has the focus.
    void draw_ring(engine::DrawList& list, const engine::Rect& box, float scale) const;
    void on_focus_enter() override;
    void on_focus_exit() override;
    engine::Vec2 content_minimum_size() const override;

  private:
    void sync_ring();
    TrLabel* label_ = nullptr;
    bool ring_visible_ = false;
    double ring_time_ = 0;
    Connection click_;
};

// An item that can or cannot be chosen (a building, a mastery): still pressable when unavailable,
// only faded to 0.3.
class UiButtonToggle : public UiButton {
  public:
    explicit UiButtonToggle(std::string text_key = {}) : UiButton(std::move(text_key)) {
        set_toggle_mode(true);
        set_available(false);
    }
    std::string key;
    void set_available(bool available);
    bool available() const { return available_; }

  private:
    bool available_ = false;
};

}  // namespace hx::game
