#pragma once
// The picture of the key or button that operates the control beside it, for the device in use: one
// picture per device type, switched whenever the input scheme tracker says the player changed device.
// Given an action instead of pictures, it reads the action's bindings from the window's input map and
// shows a key cap with the key's name written over it, or the controller's own button.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/input_map.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "game/controls.h"

namespace hx::game {

class InputIcon : public engine::TextureRect {
  public:
    static constexpr int TYPE_COUNT = 5;
    // What shows for one device type: a picture and the text written over it (a key's name).
    struct Glyph {
        std::string picture;
        std::string text;
        bool operator==(const Glyph&) const = default;
    };

    // Picture paths by device type: touch, keyboard, Xbox-style, PlayStation-style, Joy-Con.
    explicit InputIcon(std::array<std::string, TYPE_COUNT> pictures);
    // The key or button of this action, as bound when the icon enters the tree.
    explicit InputIcon(std::string action);

    // The glyph of an action with these bindings on that device: its first key without modifiers on
    // the keyboard, its first button on a controller, nothing on touch or without such a binding.
    static Glyph glyph_for(const std::vector<engine::Binding>& bindings, Controls::Type type);

    // Follows this tracker from now on (and shows its current type at once).
    void follow(Controls& controls);
    void update(Controls::Type type);
    // The picture path shown, empty before the first update and where nothing is shown.
    const std::string& shown() const { return shown_; }
    // The text written over it ("Esc", "LB"), or "".
    const std::string& shown_text() const { return label_->text(); }
    const std::string& action() const { return action_; }

    void layout_children() override;

  protected:
    void on_ready() override;

  private:
    void read_bindings();

    std::array<Glyph, TYPE_COUNT> glyphs_;
    std::string action_;
    std::string shown_;
    engine::Label* label_ = nullptr;
    bool following_ = false;
    Connection changed_;
};

}  // namespace hx::game
