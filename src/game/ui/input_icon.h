#pragma once
// The picture of the key or button that operates the control beside it, for the device in use: one
// picture per device type, switched whenever the input scheme tracker says the player changed device.
#include <array>
#include <memory>
#include <string>

#include "core/signal.h"
#include "engine/widgets/panel.h"
#include "game/controls.h"

namespace hx::game {

class InputIcon : public engine::TextureRect {
  public:
    static constexpr int TYPE_COUNT = 5;
    // Picture paths by device type: touch, keyboard, Xbox-style, PlayStation-style, Joy-Con.
    explicit InputIcon(std::array<std::string, TYPE_COUNT> pictures);

    // Follows this tracker from now on (and shows its current type at once).
    void follow(Controls& controls);
    void update(Controls::Type type);
    // The picture path shown, empty before the first update.
    const std::string& shown() const { return shown_; }

  private:
    std::array<std::string, TYPE_COUNT> pictures_;
    std::string shown_;
    Connection changed_;
};

}  // namespace hx::game
