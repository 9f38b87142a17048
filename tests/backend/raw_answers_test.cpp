// The client over libcurl against a server that writes whatever bytes a test gives it: broken status
// lines, lying lengths, endless headers, bodies that trickle or arrive after the client has gone.
// Each one ends in data_failed or a list within the time-out, and the client goes on working.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/backend/backend.h"
#include "core/backend/wait.h"
#include "platform/curl_transport.h"

namespace hx {
namespace {

// One answer, as pieces written with a pause between them; the connection is closed after the last.
struct RawAnswer {
    // Sent in order. An empty piece puts no bytes on the wire, so a single empty piece means the
    // connection just closes.
    std::vector<std::string> pieces;
    int pause_ms = 0;
};

// Serves every connection on a loopback port with the same raw answer, from its own thread.
class RawServer {
  public:
    // The port is left at zero in the address, so the system picks a free one and getsockname
    // reads it back. If any step fails, no thread starts and port() stays 0, which a test can
    // check before it connects.
    explicit RawServer(RawAnswer answer) : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawServer() {
        // The order matters: the thread still polls and accepts on the listening socket until it
        // is joined, so the socket is closed last.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

  private:
    bool wait_readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void serve() {
        while (!stop_) {
            // The short wait lets the loop look at the stop flag about every 20 ms, so the
            // destructor is not held up when no client connects.
            if (!wait_readable(fd_, 20)) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // The request's head, so that the answer does not cross an unread request.
            std::string head;
            char buf[4096];
            // The head may arrive over several reads, so it is gathered until the blank line that
            // ends it. A client that stays silent for a second, or closes, ends the wait and the
            // answer is written anyway.
            while (!stop_ && head.find("\r\n\r\n") == std::string::npos && wait_readable(c, 1000)) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<std::size_t>(n));
            }
            for (std::size_t i = 0; i < answer_.pieces.size() && !stop_; ++i) {
                // The pause comes before every piece but the first, so n pieces take n - 1 pauses.
                if (i > 0 && answer_.pause_ms > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(answer_.pause_ms));
                const std::string& piece = answer_.pieces[i];
                // A client that timed out may have closed its end already. MSG_NOSIGNAL turns that
                // into an error return, where a SIGPIPE would by default end the whole test
                // process.
                if (::send(c, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;
            }
            ::close(c);
        }
    }

    RawAnswer answer_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A backend over the real transport, with its outcomes counted. The hooks and signal handlers
// capture this object's address, so it must stay where it was built. Members are destroyed in
// reverse order: the connections go first, then the backend, then the transport it was built on,
// then the profile its hook points to.
struct Client {
    ProfileRecord profile;
    CurlTransport transport;
    std::unique_ptr<Backend> backend;
    std::vector<BoardList> loaded;
    int failed = 0;
    int retries = 0;
    Connection c1, c2;

    Client(const std::string& url, double timeout_seconds) {
        profile.uuid = "11111111-2222-4333-8444-555555555555";
        profile.name = "Sigrid";
        LeaderboardSettings settings = default_leaderboard_settings();
        settings.base_url = url;
        settings.timeout_seconds = timeout_seconds;
        BackendHooks hooks;
        hooks.profile = [this] { return &profile; };
        // The day and the random choice are fixed, so that every run asks for the same thing.
        hooks.day_string = [] { return std::string("2026-12-30"); };
        hooks.randi_range = [](int lo, int) { return lo; };
        // Only counts the question. A retry happens when a test calls send_data itself.
        hooks.confirm_retry = [this](const std::string&) { ++retries; };
        backend = std::make_unique<Backend>(transport, settings, hooks);
        c1 = backend->data_loaded.connect([this](const BoardList& l) { loaded.push_back(l); });
        c2 = backend->data_failed.connect([this] { ++failed; });
    }
    bool pump(double seconds) {
        // Either outcome ends the wait. Both records are kept from earlier requests, so once one
        // has ended this returns without waiting for the next.
        return pump_until(
            transport, [&] { return !loaded.empty() || failed > 0; }, seconds);
    }
};

std::string http_200(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string LIST = R"([{"name":"Sigrid","won":true,"score":17}])";

TEST(RawAnswers, whatever_the_server_writes_ends_in_a_failure_or_a_list_within_the_time_out) {
    // One line far longer than a normal header, while the next case reaches a similar total from
    // lines of 8 to 12 bytes. Together they cover a limit on one header and a limit on all of
    // them.
    const std::string big_header = "X-Filler: " + std::string(200 * 1024, 'a') + "\r\n";
    std::string many_headers;
    for (int i = 0; i < 20000; ++i) many_headers += "X-" + std::to_string(i) + ": b\r\n";
    // Chunk sizes are written in hex: 400 is 1024 bytes, matching the spaces that follow.
    const std::string chunk_1k = "400\r\n" + std::string(1024, ' ') + "\r\n";
    std::string endless_chunks = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // 1100 chunks of 1024 bytes make 1,126,400 bytes of body, just over the 1,048,576 of 1 MiB.
    // The closing zero chunk is never sent.
    for (int i = 0; i < 1100; ++i) endless_chunks += chunk_1k;

    // Two cases depend on their pauses. The trickling list has eleven pieces 150 ms apart, so it
    // needs 1.5 s against a time-out of 1 s, and it sends only 10 of the 40 bytes it promised. The
    // list in pieces has three pauses of 30 ms, about 90 ms in all, and splits a header name and
    // the JSON on the way.
    const struct {
        const char* what;
        RawAnswer answer;
        bool list;  // true: the answer is taken as a list; false: data_failed
    } cases[] = {
        {"no answer at all", {{""}}, false},
        {"not HTTP", {{"[{\"name\":\"Sigrid\"}]\r\n\r\n"}}, false},
        {"a status line without a code", {{"HTTP/1.1 OK\r\nContent-Length: 2\r\n\r\n[]"}}, false},
        {"an absurd status code", {{"HTTP/1.1 999999999999 Wow\r\nContent-Length: 2\r\n\r\n[]"}}, false},
        {"a status that is not 200", {{"HTTP/1.1 203 Maybe\r\nContent-Length: 2\r\n\r\n[]"}}, false},
        {"a body shorter than its length", {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[]"}}, false},
        {"a length of 100 GB", {{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n[]"}}, false},
        {"a negative length", {{"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n[]"}}, false},
        {"a length beyond any integer",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999999\r\n\r\n[]"}},
         false},
        {"one header of 200 KiB",
         {{"HTTP/1.1 200 OK\r\n" + big_header + "Content-Length: 2\r\n\r\n[]"}},
         false},
        {"twenty thousand headers, 220 KB of them",
         {{"HTTP/1.1 200 OK\r\n" + many_headers + "Content-Length: 2\r\n\r\n[]"}},
         false},
        {"a broken chunk size",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n[]\r\n0\r\n\r\n"}},
         false},
        {"chunks beyond 1 MiB", {{endless_chunks}}, false},
        {"a compressed body never asked for",
         {{"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\n\x1f\x8b\x08\x08"}},
         false},
        {"a list that trickles past the time-out",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n", "[", "{", "\"", "n", "a", "m", "e", "\"", ":",
           "1"},
          150},
         false},
        {"an interim answer before the list", {{"HTTP/1.1 100 Continue\r\n\r\n" + http_200(LIST)}}, true},
        {"a list read until the connection closes", {{"HTTP/1.0 200 OK\r\n\r\n" + LIST}}, true},
        {"a list followed by bytes nobody asked for",
         {{http_200(LIST) + "HTTP/1.1 500 No\r\n\r\ntrailing junk"}},
         true},
        {"a list in pieces",
         {{"HTTP/1.1 200 OK\r\nContent-", "Length: " + std::to_string(LIST.size()) + "\r\n\r\n",
           LIST.substr(0, 9), LIST.substr(9)},
          30},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer server(c.answer);
        ASSERT_GT(server.port(), 0);
        // A new server and client for each case, so the counts below start at zero and no cached
        // list carries over.
        Client client(server.url(), 1.0);
        auto started = std::chrono::steady_clock::now();
        client.backend->get_daily();
        // The wait is longer than the bound checked below, so a late outcome is reported as slow
        // and not as missing.
        ASSERT_TRUE(client.pump(5.0)) << "no outcome";
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The time-out is 1 s; the rest is room for a busy machine.
        EXPECT_LT(took, 2.0);
        if (c.list) {
            ASSERT_EQ(client.loaded.size(), 1u);
            ASSERT_EQ(client.loaded[0].size(), 1u);
            EXPECT_EQ(client.loaded[0][0].score, 17);
            EXPECT_EQ(client.failed, 0);
        } else {
            EXPECT_TRUE(client.loaded.empty());
            EXPECT_EQ(client.failed, 1);
            // A failed answer must not leave a list behind for later reads either.
            EXPECT_FALSE(client.backend->cached(Board::DAILY));
        }
        EXPECT_EQ(client.transport.in_flight(), 0u);
    }
}

TEST(RawAnswers, a_failed_submission_keeps_its_body_and_the_client_stays_usable) {
    // Promises 100 bytes and closes after 2, so the submission reaches the server but its answer
    // counts as a failure.
    RawServer broken({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[]"}});
    Client client(broken.url(), 1.0);
    client.backend->submit_daily(17, true);
    ASSERT_TRUE(client.pump(5.0));
    EXPECT_EQ(client.failed, 1);
    EXPECT_EQ(client.retries, 1);
    // The body has to survive the failure, as send_data below is given nothing to send.
    ASSERT_TRUE(client.backend->unsent());

    // The retry, once a working service answers, ends the submission.
    RawServer working({{http_200(LIST)}});
    // The second server has a port of its own, so the same backend is pointed at it.
    client.backend->set_base_url(working.url());
    client.backend->send_data();
    // This waits for the list alone: failed is still 1 from the first attempt, so the client's own
    // pump would return at once.
    ASSERT_TRUE(pump_until(
        client.transport, [&] { return !client.loaded.empty(); }, 5.0));
    EXPECT_FALSE(client.backend->unsent());
    // The answer to a submission is itself a list, and it is cached like one that was asked for.
    EXPECT_EQ(client.backend->cached(Board::DAILY)->at(0).name, "Sigrid");
}

TEST(RawAnswers, an_answer_that_lands_after_the_client_is_gone_reaches_nobody) {
    // The list comes 300 ms after the request; by then the client is gone, the transport is not.
    RawServer slow(
        {{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(LIST.size()) + "\r\n\r\n", LIST}, 300});
    // The time-out is well beyond the 300 ms pause, so the request ends with the answer and not
    // with a time-out.
    auto client = std::make_unique<Client>(slow.url(), 5.0);
    client->backend->get_daily();
    client->transport.poll();
    // Only the backend goes. The transport and the counters stay alive, so the transfer can finish
    // and its effect can still be read.
    client->backend.reset();
    ASSERT_EQ(client->transport.in_flight(), 1u);
    // Polling goes on until the transfer ends, which is when a handler still tied to the destroyed
    // backend would do its harm.
    EXPECT_TRUE(pump_until(
        client->transport, [&] { return client->transport.in_flight() == 0; }, 5.0));
    EXPECT_TRUE(client->loaded.empty());
    EXPECT_EQ(client->failed, 0);
}

}  // namespace
}  // namespace hx
