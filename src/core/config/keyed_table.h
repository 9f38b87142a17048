#pragma once
// A read-only view of a content table keyed by string (events, achievements), built on first use like
// TableView: rules write `Config::events.find(key)` and walk it in table order.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/model/ordered_map.h"

namespace hx::Config {

template <class T, const OrderedMap<std::string, T>& (*Get)()>
struct KeyedTableView {
    using value_type = T;
    const OrderedMap<std::string, T>& all() const { return Get(); }
    auto begin() const { return Get().begin(); }
    auto end() const { return Get().end(); }
    std::size_t size() const { return Get().size(); }
    const auto& at_index(std::size_t i) const { return Get().at_index(i); }
    bool contains(std::string_view key) const { return Get().contains(std::string(key)); }
    // nullptr for an unknown key.
    const T* find(std::string_view key) const { return Get().find(std::string(key)); }
};

}  // namespace hx::Config
