#pragma once
// The homestead's four upgrades and the masteries their points buy.
#include "core/logic/rule_system.h"

namespace hx {

class HomesteadSystem final : public RuleSystem {
  public:
    using RuleSystem::RuleSystem;

    double upgrade_get_threshold(int index) const;
    void upgrade_trigger();
    void upgrade_complete();
    void upgrade_homestead();
    void choose_mastery(int index);
};

}  // namespace hx
