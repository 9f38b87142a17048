/*
 * Collects whole HTTP requests from many clients in one poll loop and relays each to httplib over
 * loopback through a small thread pool. run() owns the connections still being read: it judges and
 * rewrites a head once, charges the rate limiter and, when the body is complete, turns the
 * Connection into a Job, whose socket belongs to a worker from the push on. The per-address counts
 * are shared by both sides: run() raises one on accept, and drop or the worker's done_ callback
 * lowers it through release. stop() may come from another thread and wakes the poll through a
 * pipe.
 */
#include "front_door.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace hx::service {

namespace {

using Clock = std::chrono::steady_clock;

// A client whose request is still being read. Nothing here closes fd on destruction: drop closes
// it, or it passes to a Job, or the end of run() closes it.
struct Connection {
    int fd = -1;
    std::string address;
    // Set once at accept; later bytes do not push it back, so sending slowly gains no time.
    Clock::time_point deadline;
    // Everything received so far. Once the head is accepted, it begins with the rewritten head
    // rather than the client's own, and head_end is moved to match.
    std::string bytes;
    std::size_t head_end = 0;  // one past the blank line; 0 while the head is incomplete
    std::size_t body = 0;      // Content-Length
    bool continue_sent = false;
    // The raw header value; when the header is repeated, the last line wins. run() reads it only
    // for connections of the trusted proxy.
    std::string forwarded_for;
};

// Token buckets per address: `rate` tokens a second up to `burst`; a request takes one.
class RateLimiter {
  public:
    // The burst is at least 1: in a smaller bucket the tokens could never reach the one that a
    // request costs, and every request would be refused.
    RateLimiter(double rate, double burst) : rate_(rate), burst_(std::max(1.0, burst)) {}
    // True when the request may go on; else `wait` gets the seconds until it could.
    bool take(const std::string& address, Clock::time_point now, double& wait) {
        if (rate_ <= 0) return true;
        // Swept before try_emplace, so the iterator used below cannot be one that the sweep
        // erased. It walks the whole map, hence the threshold.
        if (buckets_.size() > 100000) forget_full(now);
        auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
        Bucket& b = it->second;
        if (!fresh) {
            // Tokens are added lazily from the time since the last visit. At rate 20 and burst
            // 100, a bucket left with 10 tokens holds 50 after 2 s and 100, not 210, after 10 s.
            b.tokens = std::min(burst_, b.tokens + rate_ * std::chrono::duration<double>(now - b.at).count());
            b.at = now;
        }
        if (b.tokens >= 1) {
            b.tokens -= 1;
            return true;
        }
        // The time until the missing part of a token has grown: with 0.5 tokens at rate 20, 0.5 /
        // 20 = 0.025 s. rate_ is above 0 here because of the early return.
        wait = (1 - b.tokens) / rate_;
        return false;
    }

  private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    // A full bucket is the same as none: dropping those bounds the memory a scan of addresses takes.
    void forget_full(Clock::time_point now) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            double t = it->second.tokens + rate_ * std::chrono::duration<double>(now - it->second.at).count();
            // erase hands back the next iterator, so the walk goes on after a removal. The bucket
            // itself is not updated: its tokens still belong to its old time stamp.
            it = t >= burst_ ? buckets_.erase(it) : std::next(it);
        }
    }
    double rate_, burst_;
    std::map<std::string, Bucket> buckets_;
};

// The client a proxy names: the last address of X-Forwarded-For, the one our proxy wrote.
std::string forwarded_client(std::string_view header) {
    std::size_t comma = header.rfind(',');
    // For "a, b" this leaves " b", which the trimming below turns into "b"; a value without a
    // comma is taken whole.
    if (comma != std::string_view::npos) header.remove_prefix(comma + 1);
    while (!header.empty() && (header.front() == ' ' || header.front() == '\t')) header.remove_prefix(1);
    while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) header.remove_suffix(1);
    return std::string(header);
}

// A request ready for httplib.
struct Job {
    // Owned by the queue and then by the worker, which closes it after the answer.
    int fd;
    // The peer's address, not the client a proxy names: it is the key under which the connection
    // was counted and must be released.
    std::string address;
    std::string request;
    // When the request was complete; the worker measures queue_wait from here.
    Clock::time_point queued;
};

// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The casts matter: tolower is undefined for negative values, which a plain char above 127 may
// have.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The reason serves as both status phrase and JSON text and is not escaped, so it must hold no
// quotes or line breaks. Each extra header must end with its own CRLF, or it would run into
// Content-Type.
std::string status_answer(int status, const char* reason, const std::string& extra_header = {}) {
    std::string body = std::string("{\"error\":\"") + reason + "\"}";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra_header +
           "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Best effort on a socket that may be non-blocking: a refusal is a courtesy, never a wait.
void send_quietly(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_DONTWAIT keeps the poll thread from blocking on a client that does not read, and
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. Whatever does not fit
        // the socket buffer is dropped.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Splits the seconds for the kernel: 2.5 becomes 2 s and 500000 us. The limit applies to each
// blocking call, not to a whole transfer, and a zero timeval would mean no limit.
void set_timeouts(int fd, double seconds) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(tv.tv_sec)) * 1e6);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Needs a blocking socket: on a non-blocking one a full buffer would count as failure. A send
// timeout also ends here as false, with part of the bytes possibly sent.
bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The text is the key of the per-address counts and is compared as text with trusted_proxy, so
// that option must be spelled as inet_ntop prints it. Peers that cannot be named share the key
// "?".
std::string peer_address(int fd) {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return "?";
    char text[INET6_ADDRSTRLEN] = "?";
    if (ss.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&ss)->sin_addr, text, sizeof text);
    else if (ss.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&ss)->sin6_addr, text, sizeof text);
    return text;
}

enum class HeadVerdict { OK, TOO_LARGE, NO_LENGTH, BAD };

// Reads what the head says about the body; the head is bytes[0, head_end). The head sent on has no
// Expect (the 100 Continue was ours to give) and asks httplib to close after its answer.
HeadVerdict examine_head(Connection& c, std::size_t max_body, bool& expects_continue, std::string& head_out) {
    // A view into c.bytes, so c.bytes must stay unchanged until this returns; the caller swaps in
    // head_out afterwards.
    std::string_view head(c.bytes.data(), c.head_end);
    std::size_t line_end = head.find("\r\n");
    if (line_end == std::string_view::npos || line_end == 0) return HeadVerdict::BAD;
    // The request line goes on untouched, with its CRLF; the headers are then added one by one.
    head_out.assign(head.substr(0, line_end + 2));
    std::optional<unsigned long long> length;
    expects_continue = false;
    std::size_t pos = line_end + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos || end == pos) break;
        std::string_view line = head.substr(pos, end - pos);
        pos = end + 2;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return HeadVerdict::BAD;
        std::string_view name = trim(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        if (iequals(name, "Content-Length")) {
            unsigned long long n = 0;
            // Nineteen digits at most stay below 2^64, so the sum below cannot overflow; a longer
            // value is treated as too large without being computed.
            if (value.empty() || value.size() > 19)
                return value.empty() ? HeadVerdict::BAD : HeadVerdict::TOO_LARGE;
            for (char ch : value) {
                if (ch < '0' || ch > '9') return HeadVerdict::BAD;
                n = n * 10 + static_cast<unsigned>(ch - '0');
            }
            // Repeated lengths must agree, and only the first is passed on: two lines of 5 become
            // one, while 5 and 6 are refused, as the end of the body would be ambiguous.
            if (length && *length != n) return HeadVerdict::BAD;
            if (!length) head_out.append("Content-Length: ").append(value).append("\r\n");
            length = n;
            continue;
        }
        // run() finds the end of a body by counting bytes, which a transfer coding does not allow.
        if (iequals(name, "Transfer-Encoding")) return HeadVerdict::NO_LENGTH;
        if (iequals(name, "Expect")) {
            if (!iequals(value, "100-continue")) return HeadVerdict::BAD;
            expects_continue = true;
            continue;
        }
        // The client's wish is left out because this function appends its own Connection: close.
        if (iequals(name, "Connection")) continue;
        if (iequals(name, "X-Forwarded-For")) {
            c.forwarded_for.assign(value);
            continue;
        }
        head_out.append(line).append("\r\n");
    }
    if (length && *length > max_body) return HeadVerdict::TOO_LARGE;
    // No length means no body, so such a request is complete with its head.
    c.body = length ? static_cast<std::size_t>(*length) : 0;
    head_out.append("Connection: close\r\n\r\n");
    return HeadVerdict::OK;
}

// A fixed set of threads that take Jobs in order of arrival and answer them with blocking sockets,
// away from the poll loop. The queue has no length limit of its own; its jobs stay within the
// per-address counts, except those of the trusted proxy.
class Workers {
  public:
    Workers(int count, int backend_port, double timeout, double queue_wait,
            std::function<void(const std::string&)> done)
        : backend_port_(backend_port),
          timeout_(timeout),
          queue_wait_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(queue_wait))),
          done_(std::move(done)) {
        // Started in the body, when all members are initialised: work() reads stopping_, which is
        // declared after threads_.
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
    }
    // A worker in the middle of a request finishes it before its join returns. Jobs still queued
    // are closed without an answer and without calling done_.
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that a worker between testing the condition and going to
            // sleep cannot miss the wake-up.
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
        for (auto& job : jobs_) ::close(job.fd);
    }
    void push(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

  private:
    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Stopping comes before the queue: the jobs left are for the destructor to close.
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Checked when a worker takes the job, so an overdue client gets its 503 only then. A
            // turned-away job costs no backend request, which lets a backlog clear quickly.
            if (Clock::now() - job.queued > queue_wait_)
                turn_away(job);
            else
                serve(job);
            ::close(job.fd);
            // Called after the close, from a worker thread and without mutex_ held, so the
            // callback does its own locking.
            done_(job.address);
        }
    }

    static void turn_away(const Job& job) {
        send_quietly(job.fd, status_answer(503, "Service Unavailable", "Retry-After: 1\r\n"));
        ::shutdown(job.fd, SHUT_WR);
    }

    void serve(const Job& job) {
        // The socket was accepted non-blocking for the poll loop; recv and send timeouts and
        // send_all need it blocking.
        int flags = ::fcntl(job.fd, F_GETFL);
        ::fcntl(job.fd, F_SETFL, flags & ~O_NONBLOCK);
        set_timeouts(job.fd, timeout_);
        int backend = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(backend_port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = backend >= 0;
        if (ok) set_timeouts(backend, timeout_);
        ok = ok && ::connect(backend, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
             send_all(backend, job.request);
        std::string answer;
        char buf[16384];
        // Reads until httplib closes the connection, which the Connection: close put into the head
        // asks for; the answer's own length is not parsed.
        while (ok) {
            ssize_t n = ::recv(backend, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            // An error or a timeout discards what has arrived. The client has seen nothing yet, so
            // it can still get a clean 502 instead of half an answer.
            if (n < 0) ok = false;
            if (n <= 0) break;
            answer.append(buf, static_cast<std::size_t>(n));
        }
        // Closed before the client is written to, so a slow reader holds this worker but no longer
        // the backend connection.
        if (backend >= 0) ::close(backend);
        if (!ok || answer.empty()) answer = status_answer(502, "Bad Gateway");
        send_all(job.fd, answer);
        ::shutdown(job.fd, SHUT_WR);
    }

    int backend_port_;
    double timeout_;
    Clock::duration queue_wait_;
    std::function<void(const std::string&)> done_;
    // Guards jobs_ and stopping_; the other members do not change after construction, apart from
    // the joins.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace

int listen_on(const std::string& host, int port, int& bound) {
    sockaddr_storage ss{};
    socklen_t len = 0;
    // A colon marks an IPv6 literal. Names are not resolved: inet_pton refuses them and the result
    // is -1.
    const bool v6 = host.find(':') != std::string::npos;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<std::uint16_t>(port));
        if (::inet_pton(AF_INET6, host.c_str(), &a->sin6_addr) != 1) return -1;
        len = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<std::uint16_t>(port));
        if (::inet_pton(AF_INET, host.c_str(), &a->sin_addr) != 1) return -1;
        len = sizeof *a;
    }
    // Non-blocking, because run() accepts in a loop until accept4 finds nothing more; a blocking
    // socket would hang there.
    int fd = ::socket(ss.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&ss), len) != 0 || ::listen(fd, 1024) != 0) {
        ::close(fd);
        return -1;
    }
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
    // Read back from the socket, so that port 0 yields the port the system chose.
    bound = v6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port)
               : ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    return fd;
}

FrontDoor::FrontDoor(int listen_fd, int backend_port, FrontDoorOptions options)
    : listen_fd_(listen_fd), backend_port_(backend_port), options_(options) {
    // Both ends are non-blocking: stop() cannot hang on a full pipe, and run() can drain until
    // read fails. Without a pipe, run() refuses to start.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

FrontDoor::~FrontDoor() {
    if (listen_fd_ >= 0) ::close(listen_fd_);
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

void FrontDoor::stop() {
    // Set before the write, so the loop woken by the byte already sees it. It is not reset: a
    // run() started afterwards ends without serving.
    stopping_ = true;
    if (wake_[1] >= 0) {
        char c = 0;
        // A failed write is harmless: a full pipe wakes the poll anyway, and the poll sleeps a
        // second at most.
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
    }
}

bool FrontDoor::run() {
    if (listen_fd_ < 0 || wake_[0] < 0) return false;
    // Connections per address, counted until their answer is sent; the workers lower the count.
    std::mutex count_mutex;
    std::map<std::string, int> per_address;
    RateLimiter limiter(options_.rate_per_address, options_.burst_per_address);
    auto release = [&](const std::string& address) {
        // Mirrors the admission below, which does not count the trusted proxy; lowering here would
        // unbalance the map.
        if (!options_.trusted_proxy.empty() && address == options_.trusted_proxy) return;
        std::lock_guard lock(count_mutex);
        // Erasing at zero keeps the map to addresses with open connections.
        if (--per_address[address] <= 0) per_address.erase(address);
    };
    // Declared after the mutex, the map and release, which its threads use by reference: it is
    // destroyed first and joins them while those still exist.
    Workers workers(options_.workers, backend_port_, options_.backend_timeout, options_.queue_wait,
                    [&](const std::string& a) { release(a); });
    std::vector<std::unique_ptr<Connection>> reading;
    const auto deadline =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.request_deadline));

    // Refuses or abandons one connection; an empty answer closes silently. The address is released
    // before the erase, which destroys the Connection that c refers to.
    auto drop = [&](std::size_t i, const std::string& answer) {
        Connection& c = *reading[i];
        if (!answer.empty()) send_quietly(c.fd, answer);
        ::close(c.fd);
        release(c.address);
        reading.erase(reading.begin() + static_cast<std::ptrdiff_t>(i));
    };

    while (!stopping_) {
        // Rebuilt each round with fixed places: 0 the listener, 1 the wake pipe, i + 2 for
        // reading[i].
        std::vector<pollfd> fds;
        fds.push_back({listen_fd_, POLLIN, 0});
        fds.push_back({wake_[0], POLLIN, 0});
        auto now = Clock::now();
        int timeout_ms = 1000;
        for (const auto& c : reading) {
            fds.push_back({c->fd, POLLIN, 0});
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c->deadline - now).count();
            // The cast cuts fractions, so 0.4 ms left would give 0 and make the loop spin; one
            // more millisecond avoids that. The floor of 0 matters because poll takes a negative
            // timeout as forever.
            timeout_ms = static_cast<int>(std::max<long long>(0, std::min<long long>(timeout_ms, left + 1)));
        }
        int ready = ::poll(fds.data(), fds.size(), timeout_ms);
        if (ready < 0 && errno != EINTR) return false;
        if (stopping_) break;
        now = Clock::now();

        // Reads first, on the connections polled, from the last so that drops keep earlier indices.
        for (std::size_t i = reading.size(); i-- > 0;) {
            const pollfd& p = fds[i + 2];
            Connection& c = *reading[i];
            // Any event counts, including hang-up and error: recv then reports what happened.
            if (p.revents != 0) {
                char buf[16384];
                bool closed = false;
                for (;;) {
                    ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                    if (n > 0) {
                        c.bytes.append(buf, static_cast<std::size_t>(n));
                        // Stops one fast sender from growing the buffer without bound; the rest
                        // waits in the kernel.
                        if (c.bytes.size() > options_.max_head + options_.max_body) break;
                        continue;
                    }
                    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
                    break;
                }
                // Entered until the head is complete, so each request is judged and charged to the
                // limiter once.
                if (c.head_end == 0) {
                    std::size_t end = c.bytes.find("\r\n\r\n");
                    if (end == std::string::npos) {
                        if (closed)
                            drop(i, {});
                        else if (c.bytes.size() > options_.max_head)
                            drop(i, status_answer(431, "Request Header Fields Too Large"));
                        continue;
                    }
                    c.head_end = end + 4;
                    bool expects_continue = false;
                    std::string head;
                    HeadVerdict v = examine_head(c, options_.max_body, expects_continue, head);
                    if (v != HeadVerdict::OK) {
                        drop(i, v == HeadVerdict::TOO_LARGE   ? status_answer(413, "Payload Too Large")
                                : v == HeadVerdict::NO_LENGTH ? status_answer(411, "Length Required")
                                                              : status_answer(400, "Bad Request"));
                        continue;
                    }
                    // The rate is charged to the client the trusted proxy names, while the
                    // connection stays counted under its peer address.
                    std::string client = c.address;
                    if (!options_.trusted_proxy.empty() && c.address == options_.trusted_proxy &&
                        !c.forwarded_for.empty())
                        client = forwarded_client(c.forwarded_for);
                    double wait = 0;
                    if (!limiter.take(client, now, wait)) {
                        // Retry-After takes whole seconds, rounded up so that a token is there by
                        // then: 0.05 gives 1 and 2.3 gives 3.
                        auto seconds = static_cast<long long>(std::max(1.0, std::ceil(wait)));
                        drop(i, status_answer(429, "Too Many Requests",
                                              "Retry-After: " + std::to_string(seconds) + "\r\n"));
                        continue;
                    }
                    // The new head may differ in length, so head_end must follow. A head of 120
                    // bytes rewritten to 90, with 10 body bytes behind it, leaves 100 bytes and
                    // head_end 90.
                    c.bytes = head + c.bytes.substr(c.head_end);
                    c.head_end = head.size();
                    // Only a client that still holds back part of its body needs the go-ahead.
                    if (expects_continue && c.body > 0 && c.bytes.size() < c.head_end + c.body) {
                        send_quietly(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
                        c.continue_sent = true;
                    }
                }
                // Tested before closed: a client that sent everything and then shut its sending
                // side still gets its answer.
                if (c.bytes.size() >= c.head_end + c.body) {
                    // Bytes beyond the body are cut off, as the connection serves one request. The
                    // address is not released here; the worker does that after answering.
                    Job job{c.fd, c.address, c.bytes.substr(0, c.head_end + c.body), now};
                    reading.erase(reading.begin() + static_cast<std::ptrdiff_t>(i));
                    workers.push(std::move(job));
                } else if (closed) {
                    drop(i, {});
                }
                continue;
            }
            if (now >= c.deadline) drop(i, status_answer(408, "Request Timeout"));
        }
        if (fds[1].revents != 0) {
            char sink[64];
            while (::read(wake_[0], sink, sizeof sink) > 0) {
            }
        }
        if (fds[0].revents != 0) {
            for (;;) {
                int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) break;
                int yes = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                std::string address = peer_address(fd);
                bool admitted = !options_.trusted_proxy.empty() && address == options_.trusted_proxy;
                if (!admitted) {
                    std::lock_guard lock(count_mutex);
                    // The lock is needed because workers lower these counts at the same time. The
                    // reference must not be used after it is gone, since a release may erase the
                    // entry.
                    int& n = per_address[address];
                    if (n < options_.per_address) {
                        ++n;
                        admitted = true;
                    }
                }
                if (!admitted) {
                    send_quietly(fd, status_answer(503, "Service Unavailable"));
                    ::close(fd);
                    continue;
                }
                auto c = std::make_unique<Connection>();
                c->fd = fd;
                c->address = std::move(address);
                c->deadline = Clock::now() + deadline;
                reading.push_back(std::move(c));
            }
        }
    }
    // Requests still incomplete at a stop are closed without an answer; the Workers destructor
    // then waits for those being served.
    for (auto& c : reading) ::close(c->fd);
    return true;
}

}  // namespace hx::service
