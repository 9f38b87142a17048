/*
 * Turns the globals table into two arrays indexed by enumerator, each built on the first call and
 * then only read. Both lookups index without a range check, so the id must lie below
 * RULE_VALUE_COUNT.
 */
#include "core/config/rule_values.h"

#include <string>

#include "core/config/buildings.h"

namespace hx::Config {

RuleReaction reaction_of(RuleValue id) {
    static const std::array<RuleReaction, RULE_VALUE_COUNT> reactions = [] {
        std::array<RuleReaction, RULE_VALUE_COUNT> r{};
        for (const RuleValueRow& row : globals) r[static_cast<std::size_t>(row.id)] = row.reaction;
        // A producer's yield and multiplier change what every harvest brings.
        for (const BuildingRecord& b : buildings) {
            if (!b.yield) continue;
            // Runs after the rows are copied, so it overrides their reaction. A yielding building
            // keyed hunter marks RULE_HUNTER and RULE_HUNTER_MULTIPLIER; a key without a row is
            // skipped.
            for (const std::string& key : {std::string(b.key), std::string(b.key) + "_multiplier"})
                if (auto v = rule_value_of(key)) r[static_cast<std::size_t>(*v)] = REACTION_PRODUCTION;
        }
        return r;
    }();
    return reactions[static_cast<std::size_t>(id)];
}

const std::string& key_text_of(RuleValue id) {
    static const std::array<std::string, RULE_VALUE_COUNT> keys = [] {
        std::array<std::string, RULE_VALUE_COUNT> k;
        for (const RuleValueRow& row : globals) k[static_cast<std::size_t>(row.id)] = std::string(row.key);
        return k;
    }();
    return keys[static_cast<std::size_t>(id)];
}

}  // namespace hx::Config
