#include "core/run/run_tap.h"

#include "core/data.h"

namespace hx::run_tap {

namespace {
thread_local Data* attached = nullptr;
thread_local int depth = 0;
}  // namespace

Data* attach(Data* data) {
    Data* before = attached;
    attached = data;
    return before;
}

void detach(Data* data, Data* before) {
    if (attached == data) attached = before;
}

bool listening() {
    return depth == 0 && attached != nullptr && attached->recording() != nullptr;
}

Request::Request(const nlohmann::ordered_json* op) {
    if (op != nullptr && listening()) attached->recording()->add_command(*op);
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
