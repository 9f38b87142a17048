#pragma once
// How the leaderboard client reaches the network. The game and the driver wire the libcurl transport;
// tests wire fakes. A request is handed over at once and its answer is delivered later, on the main
// thread, from inside poll(); never from inside send().
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hx {

enum class HttpMethod { GET, POST };

struct HttpRequest {
    HttpMethod method = HttpMethod::GET;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // For the whole exchange: connecting, TLS, sending and receiving.
    double timeout_seconds = 10.0;
    // The largest answer body taken; 0: the transport's own bound (a board's list). A run is larger.
    std::size_t max_answer_bytes = 0;
};

struct HttpAnswer {
    // True when an HTTP answer arrived in full; false for no connection, time-out, TLS failure, a
    // refused request or an oversized body. The status is then 0.
    bool completed = false;
    int status = 0;
    std::string body;
    // What went wrong, for the console; never shown to the player.
    std::string error;
};

class Transport {
  public:
    using AnswerHandler = std::function<void(const HttpAnswer&)>;

    virtual ~Transport() = default;
    virtual void send(HttpRequest request, AnswerHandler on_answer) = 0;
    // Called once a frame: moves the transfers on and runs the handlers of those that ended, in the
    // order they ended. A handler may send new requests.
    virtual void poll() = 0;
    virtual std::size_t in_flight() const = 0;
    // For callers that wait on an answer (the driver): sleeps until there is network activity or
    // max_ms have passed. It never runs handlers.
    virtual void wait(int max_ms) { (void)max_ms; }
};

// For builds and tests without a network: every request fails at the next poll.
class NullTransport final : public Transport {
  public:
    void send(HttpRequest request, AnswerHandler on_answer) override;
    void poll() override;
    std::size_t in_flight() const override { return pending_.size(); }

  private:
    std::vector<AnswerHandler> pending_;
};

}  // namespace hx
