#pragma once
// The cost widget: heart and moons, each with its icon. The heart number fades the whole widget to
// half while it is above the heart on hand; the moons part shows where the layout wants it.
#include "engine/widgets/containers.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"

namespace hx {
class Data;
}

namespace hx::game {

class CostWidget : public engine::HBoxContainer {
  public:
    static constexpr const char* HEART_ICON = "assets/icons/icon_heart.png";
    static constexpr const char* MOONS_ICON = "assets/font/icon_turn.png";

    explicit CostWidget(const Data& data);

    void set_currency(int heart);
    void set_time(int moons);
    int currency() const { return currency_; }
    int time() const { return time_; }
    void set_moons_shown(bool shown);
    bool moons_shown() const;
    engine::Label* heart_label() const { return heart_; }
    engine::Label* moons_label() const { return moons_; }

  private:
    const Data& data_;
    int currency_ = 0;
    int time_ = 0;
    engine::Label* heart_ = nullptr;
    engine::Label* moons_ = nullptr;
    engine::Control* moons_part_ = nullptr;
};

}  // namespace hx::game
