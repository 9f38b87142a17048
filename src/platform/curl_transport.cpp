/*
 * Runs HTTP requests side by side on one libcurl multi handle. send() checks a request and either
 * queues it as a transfer or puts a refusal in refused_; it never calls the handler itself. poll()
 * moves the transfers forward, turns finished ones into answers and then runs the handlers, so the
 * owner has to keep calling it, with wait() in between to sleep until there is network activity.
 * The lists of transfers and refusals have no lock, so calls on one object must not overlap.
 */
#include "platform/curl_transport.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace hx {

// What one request needs while it runs. libcurl holds raw pointers to this struct and its error
// buffer, so it must stay at one address until the easy handle is cleaned up.
struct CurlTransport::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    std::size_t max_bytes = MAX_ANSWER_BYTES;
    std::size_t header_bytes = 0;
    bool too_big = false;
    bool headers_too_big = false;
    AnswerHandler handler;
    char error[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* as_multi(void* m) {
    return static_cast<CURLM*>(m);
}

// The length 3 is needed: without it the string would end at the nul and only CR and LF would be
// searched for.
bool has_line_break_or_nul(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool is_header_name(const std::string& s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool is_loopback_host(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;  // curl resolves localhost to loopback itself
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

// Returns an error, or nothing on success. A part that can't be read leaves its output string as
// it was.
std::optional<std::string> scheme_and_host(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return "out of memory";
    std::optional<std::string> error;
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        error = "malformed address";
    } else {
        if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) scheme = part;
        curl_free(part);
        // Cleared so that a failed second read can't free the scheme's string again.
        part = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) host = part;
        curl_free(part);
    }
    curl_url_cleanup(u);
    return error;
}

// Gets the body in pieces. The limit itself is allowed: with a limit of 10 and 8 bytes held, 2
// more fit, but 3 more abort the transfer and none of them are kept.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    std::size_t n = size * count;
    if (t->received.size() + n > t->max_bytes) {
        t->too_big = true;
        return 0;  // aborts the transfer
    }
    t->received.append(data, n);
    return n;
}

// Our own bound on an answer's headers, whatever limits the libcurl build keeps: a server that sends
// header lines without end is refused long before memory runs short.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    (void)data;
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    std::size_t n = size * count;
    // Adds up over the whole transfer, as curl calls this once for each header line.
    t->header_bytes += n;
    if (t->header_bytes > MAX_ANSWER_HEADER_BYTES) {
        t->headers_too_big = true;
        return 0;  // aborts the transfer
    }
    return n;
}

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Returns why the request may not be sent, or nothing if it may.
std::optional<std::string> refuse_request(const HttpRequest& request) {
    const std::string& url = request.url;
    if (url.empty()) return "no service address";
    // Unsigned, so that bytes from 0x80 up compare as large values and are refused; non-ASCII text
    // must arrive percent-encoded.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return "address holds a space or control character";
    std::string scheme, host;
    if (auto error = scheme_and_host(url, scheme, host)) return error;
    if (scheme != "https" && !(scheme == "http" && is_loopback_host(host)))
        return "only HTTPS, or plain HTTP to a loopback address, is allowed";
    for (const auto& [name, value] : request.headers)
        if (!is_header_name(name) || has_line_break_or_nul(value)) return "header with a line break refused";
    // Written as a negation so that NaN is refused too.
    if (!(request.timeout_seconds > 0)) return "time-out must be positive";
    return std::nullopt;
}

CurlTransport::CurlTransport(CurlTransportOptions options) : options_(std::move(options)) {
    init_curl_once();
    multi_ = curl_multi_init();
}

// Unfinished transfers are dropped without calling their handlers. Each easy handle leaves the
// multi handle before it is cleaned up, and its header list is freed only after that.
CurlTransport::~CurlTransport() {
    for (auto& t : transfers_) {
        curl_multi_remove_handle(as_multi(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
    }
    if (multi_) curl_multi_cleanup(as_multi(multi_));
}

void CurlTransport::send(HttpRequest request, AnswerHandler on_answer) {
    auto refuse = [&](std::string why) {
        HttpAnswer a;
        a.error = std::move(why);
        refused_.emplace_back(std::move(on_answer), std::move(a));
    };
    if (!multi_) return refuse("network unavailable");
    if (auto why = refuse_request(request)) return refuse(*why);

    auto t = std::make_unique<Transfer>();
    t->handler = std::move(on_answer);
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("network unavailable");
    CURL* e = t->easy;
    // At least 1 ms, because curl reads 0 as no time limit: 0.0001 s gives 0.1 and becomes 1. The
    // upper bound is ten minutes.
    auto ms = static_cast<long>(std::clamp(request.timeout_seconds * 1000.0, 1.0, 600000.0));

    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary answer with its 3xx status; following it would reach an
    // address that refuse_request() never checked.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.ca_file.c_str());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    t->max_bytes = request.max_answer_bytes > 0 ? request.max_answer_bytes : MAX_ANSWER_BYTES;
    // Stops early when the server announces too large a size; on_body() catches answers that
    // announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->max_bytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "hexstead/" HEXSTEAD_VERSION);
    // The development service is on this machine: never send it through a proxy from the environment.
    std::string scheme, host;
    scheme_and_host(request.url, scheme, host);
    if (scheme == "http") curl_easy_setopt(e, CURLOPT_NOPROXY, "*");

    for (const auto& [name, value] : request.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // A name without a value removes curl's own Expect header, so a larger POST doesn't pause for
    // a 100 Continue.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (request.method == HttpMethod::POST) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise curl
        // would measure the body with strlen and cut it at a nul.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    if (curl_multi_add_handle(as_multi(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        curl_slist_free_all(t->headers);
        return refuse("network unavailable");
    }
    transfers_.push_back(std::move(t));
}

// Moves the body and the handler out of the transfer, so the caller must discard it afterwards.
// Completed means that an HTTP answer arrived, whatever its status: a 404 counts.
void CurlTransport::finish(Transfer& t, int curl_code,
                           std::vector<std::pair<AnswerHandler, HttpAnswer>>& done) {
    HttpAnswer a;
    if (curl_code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        a.completed = true;
        a.status = static_cast<int>(status);
        a.body = std::move(t.received);
    } else if (t.headers_too_big) {
        a.error = "answer headers larger than 64 KiB";
    } else if (t.too_big || curl_code == CURLE_FILESIZE_EXCEEDED) {
        a.error = "answer larger than 1 MiB";
    } else {
        // The buffer holds curl's detailed message; when it is empty, the general text for the
        // code is used.
        a.error = t.error[0] ? t.error : curl_easy_strerror(static_cast<CURLcode>(curl_code));
    }
    done.emplace_back(std::move(t.handler), std::move(a));
}

void CurlTransport::poll() {
    // Handlers run only after the bookkeeping, so that one may send new requests safely.
    std::vector<std::pair<AnswerHandler, HttpAnswer>> done = std::exchange(refused_, {});
    if (multi_ && !transfers_.empty()) {
        int running = 0;
        curl_multi_perform(as_multi(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(as_multi(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out because removing the handle makes msg invalid.
            CURL* easy = msg->easy_handle;
            int code = msg->data.result;
            auto it =
                std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->easy == easy; });
            curl_multi_remove_handle(as_multi(multi_), easy);
            if (it == transfers_.end()) continue;
            finish(**it, code, done);
            curl_easy_cleanup((*it)->easy);
            curl_slist_free_all((*it)->headers);
            transfers_.erase(it);
        }
    }
    for (auto& [handler, answer] : done)
        if (handler) handler(answer);
}

// Returns at once when a refusal is waiting, since poll() can deliver it without the network.
// Negative times count as 0.
void CurlTransport::wait(int max_ms) {
    if (!refused_.empty() || !multi_) return;
    curl_multi_poll(as_multi(multi_), nullptr, 0, std::max(0, max_ms), nullptr);
}

}  // namespace hx
