#pragma once
// Where a run is recorded from: every request the player makes is told here once, whoever makes it
// (a window's view, the driver, the bench's player). The thread's session says which run listens. A
// request made by the rules themselves while a frame or another request is under way is part of what
// that frame or request does, so only the outermost one is recorded.
#include <nlohmann/json.hpp>

namespace hx {

class Data;

namespace run_tap {

// The session whose runs record this thread's requests, until it is detached; the latest attached of
// those still attached is the one. Sessions may go in any order (a test's fixture makes its next one
// before the last is gone), and one that went is never named again.
void attach(Data* data);
void detach(Data* data);
// The session recording this thread's requests, or null.
Data* attached();
// True when a run is being recorded and nothing is under way: a request now is the player's own.
bool listening();

// Notes `op` (when listening) and marks the request under way until it is destroyed.
class Request {
  public:
    explicit Request(const nlohmann::ordered_json* op);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};

// Marks rules at work (a frame) without noting anything.
class Busy {
  public:
    Busy();
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

}  // namespace run_tap
}  // namespace hx
