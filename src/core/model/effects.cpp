/*
 * Gives typed access to the payloads of an effect record and builds such records for content
 * tables. The views look up a kind and check which alternative is held, so a missing kind and a
 * payload of another type both come back as null or nullopt.
 */
#include "core/model/effects.h"

namespace hx {

namespace {
template <class T>
const T* payload_as(const OrderedMap<int, FxPayload>& kinds, int kind) {
    const FxPayload* p = kinds.find(kind);
    return p ? std::get_if<T>(p) : nullptr;
}
}  // namespace

const GlobalChanges* EffectRecord::globals() const { return payload_as<GlobalChanges>(kinds, FX_UPDATE_GLOBAL); }
GlobalChanges* EffectRecord::globals() {
    FxPayload* p = kinds.find(FX_UPDATE_GLOBAL);
    return p ? std::get_if<GlobalChanges>(p) : nullptr;
}
const LocalUpdate* EffectRecord::local() const { return payload_as<LocalUpdate>(kinds, FX_UPDATE_LOCAL); }
const std::vector<ConditionalEffect>* EffectRecord::required() const {
    return payload_as<std::vector<ConditionalEffect>>(kinds, FX_UPDATE_REQUIRED);
}
const Artifact* EffectRecord::artifact() const {
    const Box<Artifact>* b = payload_as<Box<Artifact>>(kinds, FX_ADD_ARTIFACT);
    // Points into the box held by the record, so it is valid only while that payload stays in
    // place.
    return b ? &**b : nullptr;
}
std::optional<double> EffectRecord::currency_change() const {
    const double* d = payload_as<double>(kinds, FX_CURRENCY_CHANGE);
    return d ? std::optional<double>(*d) : std::nullopt;
}
std::optional<int> EffectRecord::destroy_count() const {
    // The count is stored as a double, so 3.0 comes back as 3.
    const double* d = payload_as<double>(kinds, FX_DESTROY_RANDOM_BUILDINGS);
    return d ? std::optional<int>(static_cast<int>(*d)) : std::nullopt;
}

EffectRecord fx::record(std::initializer_list<std::pair<int, FxPayload>> kinds) {
    EffectRecord r;
    for (const auto& [kind, payload] : kinds) r.kinds.set(kind, payload);
    return r;
}

}  // namespace hx
