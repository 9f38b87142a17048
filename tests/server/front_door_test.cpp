// The running service against slow, idle and oversized clients, on loopback only, each attack
// bounded in connections and in time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/service_process.h"

namespace hx {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A connection to the service from `source` (any 127.x.y.z is this machine: another source address
// stands for another client).
int connect_from(const char* source, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

void send_text(int fd, const std::string& text) {
    [[maybe_unused]] ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// What arrives within `seconds`, until the peer closes or `enough` bytes came.
std::string read_for(int fd, double seconds, std::size_t enough = 1 << 20) {
    std::string out;
    auto start = Clock::now();
    while (out.size() < enough) {
        int left = static_cast<int>((seconds - seconds_since(start)) * 1000);
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0) break;
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

const std::string load_request =
    "GET /getDailyLeaderboard_v2 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

// A whole load from `source`: its status line and the time it took.
std::pair<std::string, double> timed_load(const char* source, int port) {
    auto start = Clock::now();
    int fd = connect_from(source, port);
    if (fd < 0) return {"no connection", 0};
    send_text(fd, load_request);
    std::string answer = read_for(fd, 5.0);
    ::close(fd);
    return {answer.substr(0, answer.find("\r\n")), seconds_since(start)};
}

struct FrontDoorTest : ::testing::Test {
    std::filesystem::path dir = testing::fresh_temp_dir("front-door");
    std::unique_ptr<testing::ServiceProcess> service;
    std::vector<int> held;

    void start(const std::string& per_address) {
        service = std::make_unique<testing::ServiceProcess>(
            dir / "boards.db",
            std::vector<std::string>{"--request-deadline", "1", "--per-address", per_address});
        ASSERT_TRUE(service->running());
    }
    void TearDown() override {
        for (int fd : held) ::close(fd);
        if (service) {
            EXPECT_EQ(service->stop(), 0);
        }
    }
};

TEST_F(FrontDoorTest, slow_headers_neither_stop_the_service_nor_outlast_their_deadline) {
    start("32");
    const std::string head = "GET /getDailyLeaderboard_v2 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    for (int i = 0; i < 16; ++i) {
        int fd = connect_from("127.0.0.1", service->port());
        ASSERT_GE(fd, 0);
        held.push_back(fd);
    }
    // One header byte from each of the sixteen every 100 ms, with loads from the same address between.
    auto started = Clock::now();
    for (std::size_t step = 0; step < 8; ++step) {
        for (int fd : held) send_text(fd, std::string(1, head[step]));
        auto [status, seconds] = timed_load("127.0.0.1", service->port());
        EXPECT_EQ(status, "HTTP/1.1 200 OK") << "load at step " << step;
        EXPECT_LT(seconds, 0.5);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The whole head was due within a second: each is answered and closed by then.
    for (int fd : held) {
        std::string answer = read_for(fd, 2.0);
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 408") << answer;
    }
    EXPECT_LT(seconds_since(started), 4.0);
}

TEST_F(FrontDoorTest, idle_connections_are_bounded_per_address_and_others_are_served_meanwhile) {
    start("8");
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        int fd = connect_from("127.0.0.1", service->port());
        ASSERT_GE(fd, 0);
        held.push_back(fd);
    }
    // Past the bound the answer comes at once, before any byte was sent.
    for (std::size_t i = 8; i < held.size(); ++i)
        if (read_for(held[i], 0.5, 12).starts_with("HTTP/1.1 503")) ++refused;
    EXPECT_EQ(refused, 192);

    auto [other, seconds] = timed_load("127.0.0.2", service->port());
    EXPECT_EQ(other, "HTTP/1.1 200 OK");
    EXPECT_LT(seconds, 0.5);

    // Once the idle ones have met their deadline, their address is served again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    auto [same, later] = timed_load("127.0.0.1", service->port());
    EXPECT_EQ(same, "HTTP/1.1 200 OK");
    EXPECT_LT(later, 0.5);
}

TEST_F(FrontDoorTest, the_headers_alone_refuse_a_body_at_once) {
    start("32");
    struct Case {
        const char* what;
        std::string head;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"oversized", "Content-Length: 100000000\r\n", "HTTP/1.1 413"},
        {"oversized, waiting for 100 Continue", "Content-Length: 100000000\r\nExpect: 100-continue\r\n",
         "HTTP/1.1 413"},
        {"a length past any number", "Content-Length: 99999999999999999999999\r\n", "HTTP/1.1 413"},
        {"chunked", "Transfer-Encoding: chunked\r\n", "HTTP/1.1 411"},
        {"two lengths", "Content-Length: 5\r\nContent-Length: 6\r\n", "HTTP/1.1 400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int fd = connect_from("127.0.0.1", service->port());
        ASSERT_GE(fd, 0);
        auto sent = Clock::now();
        send_text(fd, "POST /saveDaily_v2 HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.head + "\r\n");
        std::string answer = read_for(fd, 2.0);
        ::close(fd);
        EXPECT_EQ(answer.substr(0, 12), c.status) << answer;
        EXPECT_LT(seconds_since(sent), 0.3) << "refused from the headers, not after a read time-out";
    }
}

TEST_F(FrontDoorTest, a_body_within_bounds_gets_its_100_continue_and_then_its_answer) {
    start("32");
    int fd = connect_from("127.0.0.1", service->port());
    ASSERT_GE(fd, 0);
    const std::string body = "{}";
    send_text(
        fd, "POST /saveDaily_v2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(read_for(fd, 1.0, 25), "HTTP/1.1 100 Continue\r\n\r\n");
    send_text(fd, body);
    std::string answer = read_for(fd, 2.0);
    ::close(fd);
    // The submission itself is refused by the service's own checks, once, with no second 100.
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 400") << answer;
}

}  // namespace
}  // namespace hx
