/*
 * Drops each request but keeps its handler, which the next poll answers with a failure.
 */
#include "core/backend/transport.h"

namespace hx {

void NullTransport::send(HttpRequest request, AnswerHandler on_answer) {
    (void)request;
    if (on_answer) pending_.push_back(std::move(on_answer));
}

void NullTransport::poll() {
    // Emptied before the loop, so a handler that sends again is queued for the following poll.
    auto due = std::exchange(pending_, {});
    HttpAnswer failed;
    failed.error = "no network in this build";
    for (auto& handler : due) handler(failed);
}

}  // namespace hx
