/*
 * Keeps a stack of attached sessions and a count of work under way for each thread; a request is
 * noted in the top session's run only at depth 0.
 */
#include "core/run/run_tap.h"

#include <algorithm>
#include <vector>

#include "core/data.h"

namespace hx::run_tap {

namespace {
// Innermost last.
thread_local std::vector<Data*> sessions;
thread_local int depth = 0;
}  // namespace

void attach(Data* data) {
    sessions.push_back(data);
}

void detach(Data* data) {
    auto it = std::find(sessions.rbegin(), sessions.rend(), data);
    // A reverse iterator's base() points one past its element, hence the std::next.
    if (it != sessions.rend()) sessions.erase(std::next(it).base());
}

Data* attached() {
    return sessions.empty() ? nullptr : sessions.back();
}

bool listening() {
    Data* data = attached();
    return depth == 0 && data != nullptr && data->recording() != nullptr;
}

Request::Request(const nlohmann::ordered_json* op) {
    // Must precede ++depth, or listening() would be false.
    if (op != nullptr && listening()) attached()->recording()->add_command(*op);
    ++depth;
}

Request::~Request() {
    --depth;
}

Busy::Busy() {
    ++depth;
}

Busy::~Busy() {
    --depth;
}

}  // namespace hx::run_tap
