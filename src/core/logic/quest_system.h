#pragma once
// The settlement's goal: how each quest kind's progress counter moves, and the completion when it
// reaches the quest's target. Other systems call these at the moments the counters depend on.
#include <string>

#include "core/logic/rule_system.h"
#include "core/model/cube.h"

namespace hx {

class QuestSystem final : public RuleSystem {
  public:
    using RuleSystem::RuleSystem;

    void on_progress_changed();
    void count_houses();
    void check_uniques();
    void check_rainbow_production();
    void add_production_from(const std::string& building);
    void on_tile_explore(const Cube& cube);
    // The recounts after a building is added or removed.
    void after_building_change(const std::string& key);
};

}  // namespace hx
