#pragma once
// The difficulty screen ("hagalaz") of a new saga or single settlement: five levels, none locked,
// level 0 first; start stores the level through Logic, back drops the unsaved run.
#include <optional>
#include <string>
#include <string_view>

namespace hx {

class Data;
class Logic;
struct EffectRecord;

inline constexpr int DIFFICULTY_LEVELS = 5;

struct DifficultyName {
    std::string_view key;       // "T_UI_DIFFICULTY_NORMAL", or "T_UI_HAGALAZ" followed by the number
    std::optional<int> number;  // the level, shown after the translated key and a space
    friend bool operator==(const DifficultyName&, const DifficultyName&) = default;
};

class DifficultyScreen {
  public:
    DifficultyScreen(Data& data, Logic& logic);

    int level() const { return level_; }
    // False for a level outside 0 to 4.
    bool select(int level);
    void previous();
    void next();

    static DifficultyName name(int level);
    const std::string& icon() const;
    const EffectRecord& effects() const;
    // "T_UI_SAGA_NEW" for a saga, "T_UI_EXPEDITION_NEW" for a single settlement.
    std::string_view start_label() const;
    // The screen's heading, naming the saga or the single settlement (an expedition) it starts.
    std::string_view heading() const;

    // Each disables both buttons first, so a second press does nothing.
    bool start();
    bool back();
    bool buttons_enabled() const { return enabled_; }

  private:
    bool single() const;

    Data& data_;
    Logic& logic_;
    int level_ = 0;
    bool enabled_ = true;
};

}  // namespace hx
