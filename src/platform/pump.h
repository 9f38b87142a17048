#pragma once
// For callers that block on an answer (the driver's leaderboard command): polls the transport until
// done() holds or max_seconds have passed. Returns done().
#include <functional>

#include "core/backend/transport.h"

namespace hx {

bool pump_until(Transport& transport, const std::function<bool()>& done, double max_seconds);

}  // namespace hx
