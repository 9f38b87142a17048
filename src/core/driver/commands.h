#pragma once
// The driver's commands: one table row per op, so adding one is one row and one handler.
#include <string>
#include <string_view>
#include <vector>

#include "core/driver/driver.h"

namespace hx::driver {

struct Reply {
    bool ok = true;
    Json fields = Json::object();  // the answer's own fields, after "ok"
    std::string error;
};
inline Reply refuse(std::string error) {
    return Reply{false, Json::object(), std::move(error)};
}

using Handler = Reply (*)(Driver& driver, const Json& command);

// Whether an accepted op may change the session: those that may are written to the replay log.
enum class Effect { CHANGES, READS };

struct Command {
    std::string_view op;
    Handler handler;  // nullptr: known op, not available yet
    Effect effect = Effect::CHANGES;
};

// Every op of the protocol, in the order the protocol lists them.
const std::vector<Command>& commands();
const Command* find_command(std::string_view op);

// An overlay as the answers list it, [key, params...]. A confirmation's label is written out in the
// driver's language where it is a keyed text or a list of them; a bare key stays the key.
Json overlay_answer(const std::string& key, const Json& params);
Json overlay_params_answer(const std::string& key, Json params);

}  // namespace hx::driver
