#pragma once
// Runs the real hexstead-sim as a child process with pipes on both ends, for the driver's tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace hx::test {

using Json = nlohmann::ordered_json;

inline const std::string sim_path = HEXSTEAD_SIM;
inline const std::string scenarios_dir = HEXSTEAD_SCENARIOS;
// A fixed instant for every run: 30 December 2026, noon UTC.
inline const std::string fixed_now = "2026-12-30T12:00:00Z";

// A fresh, empty directory removed again when the test ends.
class TempDir {
  public:
    TempDir() {
        std::string base = std::filesystem::temp_directory_path() / "hexstead-driver-XXXXXX";
        std::vector<char> buf(base.begin(), base.end());
        buf.push_back('\0');
        char* made = mkdtemp(buf.data());
        path_ = made != nullptr ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class SimProcess {
  public:
    explicit SimProcess(std::vector<std::string> args) {
        signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not kill it
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The driver's diagnostics are for people; the tests read only its answers.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        // Every answer then names the texts it showed with a placeholder unfilled; any such fails.
        args.insert(args.begin(), "--text-faults");
        args.insert(args.begin(), sim_path);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, sim_path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        to_child_ = in[1];
        from_child_ = out[0];
    }
    ~SimProcess() {
        close_input();
        if (from_child_ >= 0) close(from_child_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return pid_ > 0; }

    bool send(const std::string& line) {
        std::string data = line + "\n";
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = write(to_child_, data.data() + done, data.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // One answer line, or nullopt at end of output or after the time-out.
    std::optional<std::string> read_line(int timeout_ms = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{from_child_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char chunk[65536];
            ssize_t n = read(from_child_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Sends one command and parses its answer (discarded JSON when there is none).
    Json ask(const Json& command) { return ask_text(command.dump()); }
    Json ask_text(const std::string& line) {
        if (!send(line)) return Json::value_t::discarded;
        auto answer = read_line();
        if (!answer) return Json::value_t::discarded;
        Json parsed = Json::parse(*answer, nullptr, false);
        check_texts(parsed, line);
        return parsed;
    }
    static void check_texts(const Json& answer, const std::string& command) {
        if (answer.is_object() && answer.contains("text_faults"))
            ADD_FAILURE() << "texts shown unfilled while answering " << command << ": "
                          << answer["text_faults"].dump();
    }

    void close_input() {
        if (to_child_ >= 0) close(to_child_);
        to_child_ = -1;
    }
    // Closes standard input and waits for the exit code (-1 when killed by a signal).
    int finish() {
        close_input();
        return wait_exit();
    }
    int wait_exit() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill_now() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            reaped_ = true;
        }
    }
    // Everything still on standard output, up to end of output.
    std::vector<std::string> rest_lines() {
        std::vector<std::string> out;
        while (auto line = read_line()) {
            check_texts(Json::parse(*line, nullptr, false), "a replay");
            out.push_back(*line);
        }
        return out;
    }

  private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool reaped_ = false;
    std::string buffer_;
};

inline std::vector<std::string> sim_args(const std::string& data_dir, const std::string& now = fixed_now) {
    return {"--data-dir", data_dir, "--now", now, "--local-time", "13:05:09"};
}

}  // namespace hx::test
