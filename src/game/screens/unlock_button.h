#pragma once
// The renown screen's item: a toggle button with a picture and a row of dots beneath it, the first
// `ranks` of five shown and the first `filled` of those filled. The items of a page form one group.
#include <string>

#include "game/ui/ui_button.h"

namespace hx::game {

class UnlockButton : public UiButton {
  public:
    static constexpr int DOTS = 5;

    UnlockButton(std::string icon, int ranks, int filled);

    int ranks() const { return ranks_; }
    int filled() const { return filled_; }
    void set_filled(int filled) { filled_ = filled; }
    const std::string& icon() const { return icon_; }

    void draw(engine::DrawList& list) override;

  private:
    std::string icon_;
    int ranks_ = 1;
    int filled_ = 0;
};

}  // namespace hx::game
