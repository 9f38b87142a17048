#pragma once
// Small servers a test runs on loopback beside the code it tests.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace hx::testing {

// An httplib server on a free 127.0.0.1 port, serving from its own thread until destroyed. Set the
// routes on server() before start().
class LocalHttpServer {
  public:
    LocalHttpServer();
    // TLS with the given PEM certificate and key files.
    LocalHttpServer(const std::string& cert_file, const std::string& key_file);
    ~LocalHttpServer();

    httplib::Server& server() { return *server_; }
    bool start();
    int port() const { return port_; }
    std::string url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_);
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// A loopback port that takes connections into its backlog and never answers them.
class SilentListener {
  public:
    SilentListener();
    ~SilentListener();
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace hx::testing
