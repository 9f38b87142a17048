/*
 * Runs the service binary as a child process for a test. The constructor forks it with standard
 * output on a pipe and reads its port from the first line printed there. stop() and kill_now()
 * both reap the child and reset the pid and descriptor, so a second call, such as the destructor's
 * stop(), does nothing.
 */
#include "support/service_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifndef HEXSTEAD_LEADERBOARD_BIN
#error "HEXSTEAD_LEADERBOARD_BIN must name the service binary"
#endif

namespace hx::testing {

namespace {
double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

std::filesystem::path fresh_temp_dir(const std::string& name) {
    const char* base = std::getenv("HEXSTEAD_TEST_TMP");
    std::filesystem::path root = base ? base : std::filesystem::temp_directory_path() / "hexstead-tests";
    std::filesystem::create_directories(root);
    // mkdtemp overwrites the X's in place, so it needs a writable string, which then holds the new
    // directory's path.
    std::string pattern = (root / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return root / name;
    return pattern;
}

ServiceProcess::ServiceProcess(std::filesystem::path db_file, std::vector<std::string> extra)
    : db_(std::move(db_file)) {
    std::vector<std::string> args{HEXSTEAD_LEADERBOARD_BIN, "--port", "0", "--db", db_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers refer into the strings of args, which must not change before execv has used
    // them.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return;
    auto started = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        execv(HEXSTEAD_LEADERBOARD_BIN, argv.data());
        _exit(127);
    }
    // With the parent's write end closed, read returns 0 once the child is gone, which ends the
    // wait below early.
    close(pipe_fds[1]);
    out_fd_ = pipe_fds[0];
    if (pid_ < 0) return;

    std::string line;
    while (line.find('\n') == std::string::npos && seconds_since(started) < 5.0) {
        pollfd p{out_fd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        ssize_t n = read(out_fd_, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    start_seconds_ = seconds_since(started);
    // A line ending in ":40123" gives port 40123. Without the expected opening text port_ stays 0
    // and running() is false.
    auto colon = line.rfind(':');
    if (line.rfind("listening on http://127.0.0.1:", 0) == 0 && colon != std::string::npos)
        port_ = std::atoi(line.c_str() + colon + 1);
}

int ServiceProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    auto asked = std::chrono::steady_clock::now();
    int result = -1;
    while (seconds_since(asked) < 5.0) {
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // result is also -1 when a signal ended the child, but that child is already reaped and
    // waitpid gives -1, not 0; only one still running is killed.
    if (result == -1 && waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    if (out_fd_ >= 0) close(out_fd_);
    out_fd_ = -1;
    return result;
}

void ServiceProcess::kill_now() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (out_fd_ >= 0) close(out_fd_);
    out_fd_ = -1;
}

ServiceProcess::~ServiceProcess() {
    stop();
}

}  // namespace hx::testing
