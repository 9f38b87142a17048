#pragma once
// The leaderboard transport over libcurl's multi interface. poll() runs curl_multi_perform once and
// hands finished answers to their handlers on the calling (main) thread; curl makes no threads of
// ours. Rules kept for every request: HTTPS with certificate and host-name checks, plain HTTP only to
// a loopback address, no redirects, an answer of more than 1 MiB (or the request's own bound) or
// with more than 64 KiB of headers is a failure, headers never carry CR or LF, and the time-out covers the whole exchange.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/backend/transport.h"

namespace hx {

inline constexpr std::size_t MAX_ANSWER_BYTES = 1u << 20;
inline constexpr std::size_t MAX_ANSWER_HEADER_BYTES = 64u << 10;

struct CurlTransportOptions {
    // A CA bundle to trust instead of the system's; for packagers and tests, never to turn checks off.
    std::string ca_file;
};

// Why a request may not be sent, or none when it may.
std::optional<std::string> refuse_request(const HttpRequest& request);

class CurlTransport final : public Transport {
  public:
    explicit CurlTransport(CurlTransportOptions options = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void send(HttpRequest request, AnswerHandler on_answer) override;
    void poll() override;
    std::size_t in_flight() const override { return transfers_.size() + refused_.size(); }
    void wait(int max_ms) override;

    struct Transfer;

  private:
    void finish(Transfer& t, int curl_code, std::vector<std::pair<AnswerHandler, HttpAnswer>>& done);

    CurlTransportOptions options_;
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<AnswerHandler, HttpAnswer>> refused_;
};

}  // namespace hx
