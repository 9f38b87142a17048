#pragma once
// What every system of the rules starts from: the hub it reports through (its signals, its hold on them
// and the other systems) and the records and preferences it reads. A system keeps its own state
// private and reaches another only through that system's public operations.
namespace hx {

class Data;
class Logic;
class Settings;
struct GameRecord;

class RuleSystem {
  public:
    RuleSystem(Logic& hub, Data& data_, Settings& settings_) : hub_(hub), data(data_), settings(settings_) {}
    RuleSystem(const RuleSystem&) = delete;
    RuleSystem& operator=(const RuleSystem&) = delete;

  protected:
    ~RuleSystem() = default;

    // The settlement in play, or null (logic_context.cpp).
    GameRecord* current_game() const;

    Logic& hub_;
    Data& data;
    Settings& settings;
};

}  // namespace hx
