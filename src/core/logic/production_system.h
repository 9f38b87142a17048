#pragma once
// Production and heart: the yield of every tile, the harvest and the one gate through which heart on
// hand changes (cap and excess); and the buildings that stand: their limits and costs, the effects they
// hold, their neighbours' conditional effects, the vacant land they count and their disabled state.
// Whatever changes a yield marks production stale; the next frame recomputes it once.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/logic/rule_system.h"
#include "core/model/cube.h"

namespace hx {

class ProductionSystem final : public RuleSystem {
  public:
    using RuleSystem::RuleSystem;

    // --- Yields and heart (production.cpp) ---
    void calculate_currency_gain();
    void _gain_currency();
    void currency_change(double amount);
    // The yields want recomputing at the next frame.
    void mark_dirty() { is_dirty_ = true; }
    bool is_dirty() const { return is_dirty_; }
    // The frame's step: stale yields recomputed (by `recalculate`, the clock's hook), then heart above
    // a lowered cap taken away.
    void refresh(const std::function<void()>& recalculate);
    void refresh() {
        refresh([this] { calculate_currency_gain(); });
    }

    // --- Buildings (buildings.cpp) ---
    bool building_can_build(const std::string& key) const;
    void building_add(const std::string& key, const Cube& cube);
    void building_remove(const std::string& key, const Cube& cube);
    void _recount_vacant_bonus();
    bool is_building_disabled(const Cube& cube) const;
    bool has_neighbouring_passable_tile(const Cube& cube) const;
    // What a construction of the key costs now: its base cost, `construction_cost`, and its price per
    // copy for every copy finished or under construction. Not floored; nullopt for a kind that is never
    // constructed (or without a game).
    std::optional<double> building_cost(const std::string& key) const;

  private:
    void _handle_building_change(const Cube& cube);
    void trim_currency_to_cap();

    bool is_dirty_ = false;
    std::size_t cap_index_ = static_cast<std::size_t>(-1);  // where "currency_cap" sat in the rule values
};

}  // namespace hx
