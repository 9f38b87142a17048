#pragma once
// The save notation: JSON written from the typed records, in field order. Integers stay integers,
// reals read back bit for bit, maps keyed by a cube are objects keyed "x,y,z", maps keyed by an integer
// are objects keyed by its decimal text, a cube as a value is [x, y, z], none is null.
// Reading is tolerant of missing fields (they keep their defaults) and strict about types: a value of
// the wrong type fails the whole read, so a damaged file counts as absent rather than half-loaded.
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/model/box.h"
#include "core/model/cube.h"
#include "core/model/effects.h"
#include "core/model/ordered_map.h"
#include "core/model/records.h"

namespace hx::notation {

using Json = nlohmann::ordered_json;

template <class T>
concept HasFields = requires(T& t) {
    t.fields([](const char*, auto&) {});
};

// Records whose absent optional fields are left out rather than written as null (content-shaped
// records such as requirements, where "absent" and "null" mean the same and tables stay short).
template <class T>
inline constexpr bool omit_none = false;
template <>
inline constexpr bool omit_none<Requirements> = true;
template <>
inline constexpr bool omit_none<Artifact> = true;

// Every overload is declared before any is defined, so that nested containers find each other.
template <class T>
Json write(const std::optional<T>& o);
template <class T>
Json write(const Box<T>& b);
template <class T>
Json write(const std::vector<T>& list);
template <class K, class V>
Json write(const OrderedMap<K, V>& map);
template <HasFields T>
Json write(const T& record);
template <class T>
bool read(const Json& j, std::optional<T>& o);
template <class T>
bool read(const Json& j, Box<T>& b);
template <class T>
bool read(const Json& j, std::vector<T>& list);
template <class K, class V>
bool read(const Json& j, OrderedMap<K, V>& map);
template <HasFields T>
bool read(const Json& j, T& record);

Json write(const EffectRecord& r);
Json write(const ConditionalEffect& c);
Json write(const LocalEntry& e);
bool read(const Json& j, EffectRecord& r);
bool read(const Json& j, ConditionalEffect& c);
bool read(const Json& j, LocalEntry& e);

inline Json write(const Cube& c) {
    return Json::array({c.x, c.y, c.z});
}
bool read(const Json& j, Cube& c);

inline Json write(bool b) {
    return b;
}
inline Json write(const std::string& s) {
    return s;
}
inline Json write(double d) {
    return std::isfinite(d) ? Json(d) : Json(0.0);
}
template <std::integral T>
requires(!std::same_as<T, bool>) Json write(T i) {
    return static_cast<std::int64_t>(i);
}

template <class T>
Json write(const std::optional<T>& o) {
    return o ? write(*o) : Json(nullptr);
}
template <class T>
Json write(const Box<T>& b) {
    return write(*b);
}
template <class T>
Json write(const std::vector<T>& list) {
    Json j = Json::array();
    for (const auto& item : list) j.push_back(write(item));
    return j;
}

inline std::string key_text(const std::string& k) {
    return k;
}
inline std::string key_text(const Cube& k) {
    return cube_key(k);
}
inline std::string key_text(int k) {
    return std::to_string(k);
}

template <class K, class V>
Json write(const OrderedMap<K, V>& map) {
    Json j = Json::object();
    for (const auto& [k, v] : map) j[key_text(k)] = write(v);
    return j;
}

template <HasFields T>
Json write(const T& record) {
    Json j = Json::object();
    const_cast<T&>(record).fields([&](const char* name, auto& field) {
        if constexpr (omit_none<T>) {
            if constexpr (requires { field.has_value(); }) {
                if (!field.has_value()) return;
            }
        }
        j[name] = write(field);
    });
    return j;
}

// Reading.
inline bool read(const Json& j, bool& b) {
    if (!j.is_boolean()) return false;
    b = j.get<bool>();
    return true;
}
inline bool read(const Json& j, std::string& s) {
    if (!j.is_string()) return false;
    s = j.get<std::string>();
    return true;
}
// Reals in a file stay within what an int holds: the rules turn many of them into whole numbers
// (a toll, a cap), and a conversion out of range is undefined.
inline constexpr double max_file_real = 2147483647.0;
inline bool read(const Json& j, double& d) {
    if (!j.is_number()) return false;
    d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= max_file_real;
}
template <std::integral T>
requires(!std::same_as<T, bool>) bool read(const Json& j, T& out) {
    std::int64_t v;
    if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        // A whole number written as a real still counts; anything with a fraction does not.
        double d = j.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e18) return false;
        v = static_cast<std::int64_t>(d);
    } else {
        return false;
    }
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(v);
    return true;
}

template <class T>
bool read(const Json& j, std::optional<T>& o) {
    if (j.is_null()) {
        o.reset();
        return true;
    }
    T value{};
    if (!read(j, value)) return false;
    o = std::move(value);
    return true;
}
template <class T>
bool read(const Json& j, Box<T>& b) {
    return read(j, *b);
}
template <class T>
bool read(const Json& j, std::vector<T>& list) {
    if (!j.is_array()) return false;
    std::vector<T> out;
    out.reserve(j.size());
    for (const auto& item : j) {
        T value{};
        if (!read(item, value)) return false;
        out.push_back(std::move(value));
    }
    list = std::move(out);
    return true;
}

inline bool parse_key(const std::string& text, std::string& k) {
    k = text;
    return true;
}
inline bool parse_key(const std::string& text, Cube& k) {
    auto c = parse_cube_key(text);
    if (!c) return false;
    k = *c;
    return true;
}
inline bool parse_key(const std::string& text, int& k) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), k);
    return ec == std::errc{} && p == text.data() + text.size();
}

template <class K, class V>
bool read(const Json& j, OrderedMap<K, V>& map) {
    if (!j.is_object()) return false;
    OrderedMap<K, V> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        K key{};
        V value{};
        if (!parse_key(it.key(), key) || !read(it.value(), value)) return false;
        out.set(key, std::move(value));
    }
    map = std::move(out);
    return true;
}

template <HasFields T>
bool read(const Json& j, T& record) {
    if (!j.is_object()) return false;
    bool ok = true;
    record.fields([&](const char* name, auto& field) {
        if (!ok) return;
        auto it = j.find(name);
        if (it == j.end()) return;  // missing: keep the default
        ok = read(*it, field);
    });
    return ok;
}

// Whole records to and from text, for the save files and the driver.
template <class T>
std::string to_text(const T& record) {
    return write(record).dump();
}
template <class T>
std::optional<T> from_text(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    T record{};
    if (!read(j, record)) return std::nullopt;
    return record;
}

}  // namespace hx::notation
