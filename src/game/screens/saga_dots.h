#pragma once
// A row of page dots: the packaged dot pictures, or drawn octagons while they are missing. Which dot
// is filled is asked of the screen each frame.
#include <functional>

#include "engine/control.h"

namespace hx::game {

class SagaDot : public engine::Control {
  public:
    static constexpr const char* DOT = "assets/ui/dot.png";
    static constexpr const char* DOT_FILLED = "assets/ui/dot_filled.png";
    explicit SagaDot(std::function<bool()> filled, float size = 28);
    void draw(engine::DrawList& list) override;

  private:
    std::function<bool()> filled_;
};

}  // namespace hx::game
