#pragma once
// The effects engine: applying and withdrawing effect records, the conditional effects held per tile,
// artifacts, requirements and the reactions to changed rule values; and what an explored tile was
// hiding (an event, a curiosity or the landmark), which comes down to effects.
#include <optional>
#include <string>

#include "core/logic/rule_system.h"
#include "core/model/cube.h"
#include "core/model/effects.h"

namespace hx {

class EffectsSystem final : public RuleSystem {
  public:
    using RuleSystem::RuleSystem;

    // --- Effects and requirements (effects.cpp, requirements.cpp) ---
    void add_fx(const EffectRecord& fx, std::optional<Cube> cube = std::nullopt);
    void remove_fx(const EffectRecord& fx, std::optional<Cube> cube = std::nullopt);
    void update_required_fx(const EffectRecord& fx, const Cube& cube);
    void remove_required_fx(const EffectRecord& fx, const Cube& cube);
    void add_artifact(const Artifact& artifact);
    void remove_artifact(const std::string& name);
    bool meets_requirements(const Requirements& requirements, std::optional<Cube> cube = std::nullopt) const;

    // --- Exploration outcomes (exploration.cpp) ---
    std::string roll_event();
    void handle_event(const std::string& key);
    // The landmark, event or curiosity found on a freshly explored tile.
    void _resolve_tile_discovery(const Cube& cube);

  private:
    void _on_global_change(const std::string& key);
    // Adds (sign +1) or withdraws (sign -1) each amount, with its reaction.
    void _change_globals(const GlobalChanges& changes, double sign);
};

}  // namespace hx
