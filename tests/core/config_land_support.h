#pragma once
// Checks shared by the terrain and buildings table tests: the rule-value keys an effect record touches
// (inside artifacts and conditional effects too) and the save notation round trip.
#include <string>
#include <string_view>
#include <vector>

#include "core/config/constants.h"
#include "core/model/notation.h"

namespace hx::land_support {

inline void rule_keys(const EffectRecord& r, std::vector<std::string>& out) {
    for (const auto& [kind, payload] : r.kinds) {
        if (const auto* g = std::get_if<GlobalChanges>(&payload))
            for (const auto& [k, v] : *g) out.push_back(k);
        if (const auto* l = std::get_if<LocalUpdate>(&payload))
            for (const auto& [k, v] : l->change) out.push_back(k);
        if (const auto* a = std::get_if<Box<Artifact>>(&payload); a && (*a)->effects)
            rule_keys(*(*a)->effects, out);
        if (const auto* list = std::get_if<std::vector<ConditionalEffect>>(&payload))
            for (const auto& c : *list) {
                if (c.requirements.has_flag) out.push_back(*c.requirements.has_flag);
                rule_keys(c.effects, out);
            }
    }
}

inline std::vector<std::string> rule_keys(const EffectRecord& r) {
    std::vector<std::string> out;
    rule_keys(r, out);
    return out;
}

inline bool is_global_key(std::string_view key) {
    for (const auto& g : Config::globals)
        if (g.key == key) return true;
    return false;
}

// write then read gives an equal record, and writing that again gives the same JSON.
inline bool survives_notation(const EffectRecord& r) {
    notation::Json j = notation::write(r);
    EffectRecord back;
    if (!notation::read(notation::Json::parse(j.dump()), back)) return false;
    return back == r && notation::write(back) == j;
}

}  // namespace hx::land_support
