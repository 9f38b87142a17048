#pragma once
// A map that remembers insertion order. Every walk over records in this game follows insertion
// order (tiles in creation order, effects in record order), so std::map/unordered_map are never used
// for anything that is walked. Lookups go through a hash index; erase is O(n) and rare.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hx {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init) set(kv.first, kv.second);
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const value_type& at_index(std::size_t i) const { return items_[i]; }
    value_type& at_index(std::size_t i) { return items_[i]; }

    bool contains(const K& key) const { return index_.count(key) != 0; }

    // The key's place in the insertion order.
    std::optional<std::size_t> index_of(const K& key) const {
        auto it = index_.find(key);
        if (it == index_.end()) return std::nullopt;
        return it->second;
    }

    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }

    // Inserts at the end when missing; a replaced value keeps its place in the order.
    V& set(const K& key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        index_.emplace(key, items_.size());
        items_.emplace_back(key, std::move(value));
        return items_.back().second;
    }

    // The value under key, default-constructed and appended when missing.
    V& operator[](const K& key) {
        if (V* existing = find(key)) return *existing;
        return set(key, V{});
    }

    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        std::size_t pos = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (std::size_t i = pos; i < items_.size(); ++i) index_[items_[i].first] = i;
        return true;
    }

    void clear() {
        items_.clear();
        index_.clear();
    }

    // Equal when the same keys hold the same values in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

private:
    std::vector<value_type> items_;
    std::unordered_map<K, std::size_t> index_;
};

}  // namespace hx
