#pragma once
// The service's own accept layer, in front of cpp-httplib. httplib gives each connection a worker
// thread for as long as the client likes to take sending its request, so a few slow or idle clients
// stopped all service. Here one thread reads every request head and body at once with poll, each
// under one deadline for the whole request, at most a bound of connections per address; the
// headers alone decide a refusal (an oversized body, a body of unknown length) before any body is
// read. Only a whole request goes on to httplib, on a loopback port of its own, through a few workers.
#include <atomic>
#include <cstddef>
#include <string>

namespace hx::service {

struct FrontDoorOptions {
    double request_deadline = 10.0;  // seconds from the connection to the last byte of its body
    int per_address = 32;            // connections of one address being read or answered at once
    std::size_t max_head = 16 * 1024;
    std::size_t max_body = 64 * 1024;
    int workers = 8;
    // A whole request that finds every worker busy for this long is answered 503 with Retry-After
    // instead of being handed on late: its client is about to give up on it.
    double queue_wait = 3.0;
    double backend_timeout = 10.0;  // seconds for httplib's answer and for the client to take it
    // Requests one address may make a second, sustained, and at once above that; 0: no limit. Over
    // the limit a request is answered 429 with Retry-After before its body is read. The counts are
    // this instance's own: behind the proxy, which limits each address across all instances, they
    // are a second guard and need no sharing.
    double rate_per_address = 0;
    double burst_per_address = 0;
    // The proxy's address. Only its connections name their client in X-Forwarded-For (anyone else's
    // header is ignored), and they are not counted against per_address: the proxy bounds its own.
    std::string trusted_proxy;
};

class FrontDoor {
  public:
    // `listen_fd`: a listening socket, owned from now on. Requests go on to 127.0.0.1:backend_port.
    FrontDoor(int listen_fd, int backend_port, FrontDoorOptions options);
    FrontDoor(const FrontDoor&) = delete;
    FrontDoor& operator=(const FrontDoor&) = delete;
    ~FrontDoor();

    // Serves until stop(); false when it could not start.
    bool run();
    // From any thread.
    void stop();

  private:
    int listen_fd_;
    int backend_port_;
    FrontDoorOptions options_;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
};

// A listening TCP socket on host:port (port 0: any free one); -1 when it fails. `bound` gets the port.
int listen_on(const std::string& host, int port, int& bound);

}  // namespace hx::service
