/*
 * Converts the records whose JSON shape the generic field templates can't produce: cubes, effect
 * records, conditional effects and local entries. An effect record can hold conditional effects,
 * which hold effect records again, so these functions call each other through the list templates
 * to whatever depth the data has. Each read fills a local value and assigns it to the caller's
 * only once everything has passed, so a failed read leaves the target unchanged.
 */
#include "core/model/notation.h"

namespace hx::notation {

bool read(const Json& j, Cube& c) {
    if (!j.is_array() || j.size() != 3) return false;
    int v[3];
    for (int i = 0; i < 3; ++i)
        if (!read(j[i], v[i])) return false;
    Cube out{v[0], v[1], v[2]};
    // Three integers aren't enough: [1, 1, 0] is refused because its sum isn't 0.
    if (!out.bounded() || !out.valid()) return false;
    c = out;
    return true;
}

Json write(const EffectRecord& r) {
    Json j = Json::object();
    // Named copies rather than structured bindings: clang 14 (the fuzz build) cannot capture those.
    for (const auto& entry : r.kinds) {
        const int kind = entry.first;
        const auto& payload = entry.second;
        std::visit(
            [&](const auto& p) {
                using P = std::decay_t<decltype(p)>;
                // Two kinds share the double alternative, so the kind decides the notation: a
                // destroy count of 3.0 is written as 3, while a currency change stays a real.
                if constexpr (std::is_same_v<P, double>) {
                    if (kind == FX_DESTROY_RANDOM_BUILDINGS)
                        j[std::to_string(kind)] = static_cast<std::int64_t>(p);
                    else
                        j[std::to_string(kind)] = write(p);
                } else {
                    j[std::to_string(kind)] = write(p);
                }
            },
            payload);
    }
    return j;
}

// The key text picks the payload type to read, which keeps the held alternative in step with the
// kind, as the typed views of the record expect.
bool read(const Json& j, EffectRecord& r) {
    if (!j.is_object()) return false;
    EffectRecord out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        int kind;
        if (!parse_key(it.key(), kind)) return false;
        const Json& v = it.value();
        bool ok = false;
        switch (kind) {
            case FX_CURRENCY_CHANGE: {
                double d;
                ok = read(v, d);
                if (ok) out.kinds.set(kind, d);
                break;
            }
            case FX_DESTROY_RANDOM_BUILDINGS: {
                // A count: written as an integer, so only a whole number in range reads back the same.
                int n;
                // Reading as int accepts 2 and 2.0 but fails on 2.5.
                ok = read(v, n);
                if (ok) out.kinds.set(kind, static_cast<double>(n));
                break;
            }
            case FX_ADD_ARTIFACT: {
                Box<Artifact> a;
                ok = read(v, a);
                if (ok) out.kinds.set(kind, std::move(a));
                break;
            }
            case FX_UPDATE_GLOBAL: {
                GlobalChanges g;
                ok = read(v, g);
                if (ok) out.kinds.set(kind, std::move(g));
                break;
            }
            case FX_UPDATE_LOCAL: {
                LocalUpdate l;
                ok = read(v, l);
                if (ok) out.kinds.set(kind, std::move(l));
                break;
            }
            case FX_UPDATE_REQUIRED: {
                std::vector<ConditionalEffect> list;
                ok = read(v, list);
                if (ok) out.kinds.set(kind, std::move(list));
                break;
            }
            default:
                ok = false;  // an unknown kind means this is not one of our records
        }
        // One bad entry fails the whole record, so no effect is dropped silently.
        if (!ok) return false;
    }
    r = std::move(out);
    return true;
}

Json write(const ConditionalEffect& c) {
    Json j = Json::object();
    j["requirements"] = write(c.requirements);
    j["effects"] = write(c.effects);
    // Left out when false, since a missing key reads back as false.
    if (c.hidden) j["hidden"] = true;
    return j;
}

bool read(const Json& j, ConditionalEffect& c) {
    if (!j.is_object()) return false;
    ConditionalEffect out;
    // A missing key is fine and leaves the part empty, which for requirements means they always
    // pass; a key with a malformed value fails the read.
    if (auto it = j.find("requirements"); it != j.end() && !read(*it, out.requirements)) return false;
    if (auto it = j.find("effects"); it != j.end() && !read(*it, out.effects)) return false;
    // Null and false leave the entry shown, while other values such as 0 hide it.
    if (auto it = j.find("hidden"); it != j.end()) {
        // Any value marks the entry hidden; only its presence matters.
        out.hidden = !it->is_null() && !(it->is_boolean() && !it->get<bool>());
    }
    c = std::move(out);
    return true;
}

Json write(const LocalEntry& e) {
    Json j = Json::object();
    j["source"] = write(e.source);
    // The amounts sit beside "source" in the same object rather than in a nested one.
    for (const auto& [k, v] : e.values) j[k] = write(v);
    return j;
}

bool read(const Json& j, LocalEntry& e) {
    if (!j.is_object()) return false;
    LocalEntry out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "source") {
            if (!read(it.value(), out.source)) return false;
        } else {
            // Each key other than "source" is taken as an amount, so a value that isn't a number
            // fails the entry.
            double d;
            if (!read(it.value(), d)) return false;
            out.values.set(it.key(), d);
        }
    }
    e = std::move(out);
    return true;
}

}  // namespace hx::notation
