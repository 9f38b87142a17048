#pragma once
// Starts the local leaderboard service on a free loopback port for one test, and stops it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hx::testing {

// A fresh empty directory under the build's test-tmp (or the system's temporary directory).
std::filesystem::path fresh_temp_dir(const std::string& name);

class ServiceProcess {
  public:
    // Starts the service with --port 0 and waits (at most 5 s) for its "listening on" line.
    // `extra`: more options after --port and --db.
    explicit ServiceProcess(std::filesystem::path db_file, std::vector<std::string> extra = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool running() const { return pid_ > 0 && port_ > 0; }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& db_file() const { return db_; }
    double start_seconds() const { return start_seconds_; }

    // SIGTERM, then waits at most 5 s. Returns the exit status, or -1 when it had to be killed.
    int stop();
    // SIGKILL, as a crash or a pulled plug would end it; waits until it is gone.
    void kill_now();

  private:
    std::filesystem::path db_;
    pid_t pid_ = -1;
    int port_ = 0;
    int out_fd_ = -1;
    double start_seconds_ = 0;
};

}  // namespace hx::testing
