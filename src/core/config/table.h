#pragma once
// A read-only view of a content table that is built on first use. Content records hold effect records,
// which cannot be constexpr, so each table lives in a function-local static; the view lets rules write
// `Config::buildings` like a plain constant while staying safe to read from any static initialiser.
#include <cstddef>
#include <vector>

namespace hx::Config {

template <class T, const std::vector<T>& (*Get)()>
struct TableView {
    using value_type = T;
    const std::vector<T>& all() const { return Get(); }
    auto begin() const { return Get().begin(); }
    auto end() const { return Get().end(); }
    std::size_t size() const { return Get().size(); }
    const T& operator[](std::size_t i) const { return Get()[i]; }
    // nullptr when i is out of range, so a damaged saved index never reads past the table.
    const T* at(long long i) const {
        return i >= 0 && static_cast<std::size_t>(i) < size() ? &Get()[static_cast<std::size_t>(i)] : nullptr;
    }
};

}  // namespace hx::Config
