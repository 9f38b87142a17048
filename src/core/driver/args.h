#pragma once
// Reading a command's arguments: each getter fills its output and returns true, or records why the
// argument is missing or of the wrong type and returns false. The first failure is kept.
#include <cstdint>
#include <optional>
#include <string>

#include "core/driver/driver.h"

namespace hx::driver {

class Args {
  public:
    explicit Args(const Json& command) : command_(command) {}

    bool has(const char* key) const { return command_.contains(key); }
    bool string(const char* key, std::string& out);
    // A whole number in [min, max]; a real with no fraction counts as whole.
    bool integer(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max);
    bool boolean(const char* key, bool& out);
    // Any finite number.
    bool number(const char* key, double& out);
    const Json* value(const char* key);

    const std::string& error() const { return error_; }

  private:
    bool fail(const char* key, const char* what);
    const Json* find(const char* key);

    const Json& command_;
    std::string error_;
};

}  // namespace hx::driver
