#pragma once
// A leaderboard network that keeps the bodies the game posts and never answers, so nothing is retried.
#include <string>
#include <vector>

#include "core/backend/transport.h"

namespace hx::testing {

class KeepsBodies final : public Transport {
  public:
    explicit KeepsBodies(std::vector<std::string>& bodies) : bodies_(bodies) {}
    void send(HttpRequest request, AnswerHandler) override {
        if (request.method == HttpMethod::POST) bodies_.push_back(request.body);
    }
    void poll() override {}
    std::size_t in_flight() const override { return 0; }

  private:
    std::vector<std::string>& bodies_;
};

}  // namespace hx::testing
