#pragma once
// Test helpers over the effect records of the content tables: every rule-value key they touch, and
// whether a record survives the save notation unchanged.
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/model/notation.h"

namespace hx::testing_support {

// Keys of every FX_UPDATE_GLOBAL and FX_UPDATE_LOCAL payload, also inside artifacts and conditional
// effects, in record order.
inline void collect_rule_keys(const EffectRecord& r, std::vector<std::string>& out) {
    if (const GlobalChanges* g = r.globals())
        for (const auto& [k, v] : *g) out.push_back(k);
    if (const LocalUpdate* l = r.local())
        for (const auto& [k, v] : l->change) out.push_back(k);
    if (const Artifact* a = r.artifact(); a && a->effects) collect_rule_keys(*a->effects, out);
    if (const auto* list = r.required())
        for (const auto& c : *list) collect_rule_keys(c.effects, out);
}

inline bool is_global_key(const std::string& key) {
    for (const auto& g : Config::globals)
        if (g.key == key) return true;
    return false;
}

// notation::write then notation::read gives back an equal record, and the text is stable.
inline bool survives_notation(const EffectRecord& r) {
    notation::Json j = notation::write(r);
    EffectRecord back;
    if (!notation::read(j, back)) return false;
    return back == r && notation::write(back) == j;
}

}  // namespace hx::testing_support
