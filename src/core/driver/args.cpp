/*
 * Turns one JSON command object into typed values for the command handlers. Each typed getter asks
 * find for the key, which reports a missing one, then tests the JSON type and writes its output
 * only after the last test. A failed call therefore leaves the caller's variable as it was, and
 * the reason waits in error().
 */
#include "core/driver/args.h"

#include <cmath>

namespace hx::driver {

// Its result is false on every path, so a getter can record the reason and leave in one statement.
bool Args::fail(const char* key, const char* what) {
    if (error_.empty()) error_ = std::string("argument ") + key + " " + what;
    return false;
}

const Json* Args::find(const char* key) {
    auto it = command_.find(key);
    if (it == command_.end()) {
        fail(key, "is missing");
        return nullptr;
    }
    return &*it;
}

const Json* Args::value(const char* key) {
    return find(key);
}

bool Args::string(const char* key, std::string& out) {
    const Json* v = find(key);
    if (v == nullptr) return false;
    if (!v->is_string()) return fail(key, "must be a string");
    out = v->get<std::string>();
    return true;
}

bool Args::integer(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max) {
    const Json* v = find(key);
    if (v == nullptr) return false;
    std::int64_t n = 0;
    // An unsigned number above INT64_MAX would not fit the signed result; it skips both number
    // branches and is refused.
    if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX)) {
        n = v->get<std::int64_t>();
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        // Beyond 2^53 a real no longer names one whole number.
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9007199254740992.0)
            return fail(key, "must be a whole number");
        // 5.0 gives 5 and 5.5 was refused above; within 2^53 the cast is exact.
        n = static_cast<std::int64_t>(d);
    } else {
        return fail(key, "must be a whole number");
    }
    if (n < min || n > max)
        return fail(key, ("must be from " + std::to_string(min) + " to " + std::to_string(max)).c_str());
    out = n;
    return true;
}

bool Args::boolean(const char* key, bool& out) {
    const Json* v = find(key);
    if (v == nullptr) return false;
    if (!v->is_boolean()) return fail(key, "must be true or false");
    out = v->get<bool>();
    return true;
}

bool Args::number(const char* key, double& out) {
    const Json* v = find(key);
    if (v == nullptr) return false;
    if (!v->is_number()) return fail(key, "must be a number");
    double d = v->get<double>();
    if (!std::isfinite(d)) return fail(key, "must be a finite number");
    out = d;
    return true;
}

}  // namespace hx::driver
