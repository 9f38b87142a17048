#pragma once
// The achievements screen without its drawing: every achievement of the table, in table order, with
// whether the profile holds it, the count held, the win statistics and the four difficulty icons lit up
// to the best won saga's level.
#include <string_view>
#include <vector>

namespace hx {

class Data;
class Logic;

class AchievementsScreen {
  public:
    AchievementsScreen(Data& data, Logic& logic);

    struct Item {
        std::string_view key;
        bool held = false;
        double opacity = 1.0;  // 0.3 when not held
    };
    const std::vector<Item>& items() const { return items_; }
    int held() const { return held_; }
    int total() const { return static_cast<int>(items_.size()); }
    int sagas_won() const;
    int settlements_won() const;
    // Normal and hagalaz 1 to 3: full opacity when the best won saga reached that level.
    double difficulty_icon_opacity(int index) const;
    // Back to the main menu, once.
    bool back();

  private:
    Data& data_;
    Logic& logic_;
    std::vector<Item> items_;
    bool enabled_ = true;
    int held_ = 0;
};

}  // namespace hx
