#include "core/model/records.h"

#include "core/config/constants.h"

namespace hx {

GlobalChanges default_globals() {
    GlobalChanges g;
    for (const auto& [key, value] : Config::globals) g.set(std::string(key), value);
    return g;
}

}  // namespace hx
