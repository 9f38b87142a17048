#include "core/run/run_tap.h"

#include <iterator>
#include <vector>

#include "core/data.h"

namespace hx::run_tap {

namespace {
// The live sessions in the order they came, the latest listening. Sessions may go in any order (a
// test replaces one while it still stands): each takes only itself off.
thread_local std::vector<Data*> attached;
thread_local int depth = 0;

Data* latest() {
    return attached.empty() ? nullptr : attached.back();
}
}  // namespace

Data* attach(Data* data) {
    Data* before = latest();
    attached.push_back(data);
    return before;
}

void detach(Data* data, Data*) {
    for (auto it = attached.rbegin(); it != attached.rend(); ++it)
        if (*it == data) {
            attached.erase(std::next(it).base());
            return;
        }
}

bool listening() {
    Data* data = latest();
    return depth == 0 && data != nullptr && data->recording() != nullptr;
}

Request::Request(const nlohmann::ordered_json* op) {
    if (op != nullptr && listening()) latest()->recording()->add_command(*op);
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
