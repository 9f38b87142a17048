#pragma once
// The curiosities world generation hides on the map; a tile's `unique` stores the index.
#include <string>
#include <vector>

#include "core/config/table.h"
#include "core/model/effects.h"

namespace hx {

struct Curiosity {
    std::string name;
    std::string composition;  // what the tile shows instead of its terrain
    EffectRecord effects;     // one FX_ADD_ARTIFACT: a settlement artifact named like the curiosity

    friend bool operator==(const Curiosity&, const Curiosity&) = default;
    template <class V>
    void fields(V&& v) {
        v("name", name);
        v("composition", composition);
        v("effects", effects);
    }
};

namespace Config {

inline constexpr int curiosity_count = 8;

const std::vector<Curiosity>& curiosity_table();
inline constexpr TableView<Curiosity, &curiosity_table> curiosities{};

}  // namespace Config
}  // namespace hx
