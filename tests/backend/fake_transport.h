/*
 * Keeps each sent request with its handler in a public list, where its position is the index a
 * test uses to answer it. An answer is only queued at first; polling then marks the request
 * answered and runs its handler. So no callback ever runs from inside send or answer.
 */
#pragma once
// A transport that records what is sent and answers only when the test says so, at the next poll.
#include <utility>
#include <vector>

#include "core/backend/transport.h"

namespace hx::testing {

class FakeTransport final : public Transport {
  public:
    struct Sent {
        HttpRequest request;
        AnswerHandler handler;
        bool answered = false;
    };

    void send(HttpRequest request, AnswerHandler on_answer) override {
        sent.push_back({std::move(request), std::move(on_answer)});
    }
    void poll() override {
        // The queue is taken whole before any handler runs, so an answer queued from inside a
        // handler waits for the next poll and cannot disturb this loop.
        auto due = std::exchange(queued_, {});
        for (auto& [index, answer] : due) {
            sent[index].answered = true;
            AnswerHandler handler = sent[index].handler;  // the vector may grow inside the handler
            if (handler) handler(answer);
        }
    }
    std::size_t in_flight() const override {
        std::size_t n = 0;
        for (const auto& s : sent) n += s.answered ? 0 : 1;
        return n;
    }

    void answer(std::size_t index, HttpAnswer a) { queued_.emplace_back(index, std::move(a)); }
    void answer_and_poll(std::size_t index, HttpAnswer a) {
        answer(index, std::move(a));
        poll();
    }

    std::vector<Sent> sent;

  private:
    std::vector<std::pair<std::size_t, HttpAnswer>> queued_;
};

inline HttpAnswer ok(std::string body) {
    return {true, 200, std::move(body), {}};
}
inline HttpAnswer status(int code, std::string body = {}) {
    return {true, code, std::move(body), {}};
}
inline HttpAnswer no_connection() {
    return {false, 0, {}, "connection refused"};
}

}  // namespace hx::testing
