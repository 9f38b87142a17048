// The shipped nginx configuration, run for real: nginx in a scratch folder with a certificate made
// now, in front of four instances. Only the listening port, the certificate's paths and the
// instances' ports are changed from the shipped file.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "support/service_process.h"

namespace hx {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string; for the configuration, replace_all then
// reports the missing text.
std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns void because ASSERT_* needs that. A failed assertion leaves only this function: SetUp
// goes on, but the recorded fatal failure keeps the test body from running.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    ASSERT_NE(text.find(from), std::string::npos) << "the shipped configuration no longer has " << from;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot make the loop endless.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

int free_port() {
    // A service on port 0 would do, but nginx must be told a number: take one the kernel hands out.
    testing::ServiceProcess probe(testing::fresh_temp_dir("port") / "probe.db");
    // The port is read while the probe still holds it, and the probe is stopped before returning
    // so that nginx can bind the number.
    int port = probe.port();
    probe.stop();
    return port;
}

struct HttpsAnswer {
    long status = -1;
    std::string body;
    std::string retry_after;
};

// libcurl may deliver a body in several pieces without a terminator, so each is appended by
// length. Returning anything other than size * n makes libcurl abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}
std::size_t collect_header(char* data, std::size_t size, std::size_t n, void* out) {
    std::string line(data, size * n);
    if (line.rfind("Retry-After:", 0) == 0 || line.rfind("retry-after:", 0) == 0) {
        // Both spellings are 12 characters with the colon. "Retry-After: 1\r\n" becomes " 1\r\n"
        // here and "1" after trimming.
        std::string v = line.substr(12);
        while (!v.empty() && (v.front() == ' ')) v.erase(0, 1);
        while (!v.empty() && (v.back() == '\r' || v.back() == '\n')) v.pop_back();
        *static_cast<std::string*>(out) = v;
    }
    return size * n;
}

struct ProxyTest : ::testing::Test {
    fs::path dir = testing::fresh_temp_dir("nginx");
    int port = 0;
    // Stays -1 until the fork, so TearDown can tell whether there is a process to stop.
    pid_t nginx = -1;
    std::vector<std::unique_ptr<testing::ServiceProcess>> instances;
    // Added to the command line of every instance in SetUp, so a derived fixture has to change
    // them in its constructor; the test body is too late.
    std::vector<std::string> instance_limits = {"--trust-scores", "--rate-per-address", "0"};

    void SetUp() override {
        ASSERT_TRUE(fs::exists("/usr/sbin/nginx")) << "nginx (Debian package) is not installed";
        fs::create_directories(dir / "tmp");
        // When started as root, nginx runs its workers under an unprivileged user, and they must
        // still be able to use this folder.
        fs::permissions(dir / "tmp", fs::perms::all);
        // A certificate for localhost, made for this test only.
        std::string make_cert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
                                "-addext subjectAltName=DNS:localhost -keyout '" +
                                (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() +
                                "' > '" + (dir / "openssl.log").string() + "' 2>&1";
        // The certificate is self-signed, so request() can use the same file as its only trusted
        // authority and keep certificate checking on.
        ASSERT_EQ(std::system(make_cert.c_str()), 0) << read_file(dir / "openssl.log");

        std::string site = read_file(fs::path(HEXSTEAD_SOURCE_DIR) / "server/deploy/nginx-leaderboard.conf");
        const fs::path db = dir / "boards.db";
        // All four instances share one database, so whichever one nginx picks sees the same
        // boards. The shipped ports 8101 to 8104 are each replaced by the port the matching
        // instance really got.
        for (int i = 0; i < 4; ++i) {
            std::vector<std::string> options{"--trusted-proxy", "127.0.0.1"};
            options.insert(options.end(), instance_limits.begin(), instance_limits.end());
            instances.push_back(std::make_unique<testing::ServiceProcess>(db, options));
            ASSERT_TRUE(instances.back()->running());
            replace_all(site, "127.0.0.1:" + std::to_string(8101 + i),
                        "127.0.0.1:" + std::to_string(instances.back()->port()));
        }
        // Asked for while the four instances hold their ports, so the number cannot be one of
        // theirs.
        port = free_port();
        replace_all(site, "listen 443 ssl;", "listen 127.0.0.1:" + std::to_string(port) + " ssl;");
        replace_all(site, "/etc/hexstead/tls/fullchain.pem", (dir / "cert.pem").string());
        replace_all(site, "/etc/hexstead/tls/privkey.pem", (dir / "key.pem").string());
        std::ofstream(dir / "site.conf") << site;
        const std::string t = (dir / "tmp").string();
        // The shipped file is included inside http, so this frame supplies the rest. The pid file,
        // the error log and all temporary folders point into the scratch folder, because the
        // defaults are system paths an ordinary user may not write. The stream is a temporary and
        // is closed at the end of the statement, before nginx reads the file.
        std::ofstream(dir / "nginx.conf")
            << "worker_processes 1;\npid " << (dir / "nginx.pid").string() << ";\nerror_log "
            << (dir / "error.log").string() << ";\nevents { worker_connections 256; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << t << "/body;\n  proxy_temp_path " << t << "/proxy;\n"
            << "  fastcgi_temp_path " << t << "/fastcgi;\n  uwsgi_temp_path " << t << "/uwsgi;\n"
            << "  scgi_temp_path " << t << "/scgi;\n  include " << (dir / "site.conf").string() << ";\n}\n";

        // Tests the configuration first, so that a mistake in it is shown with nginx's own message
        // and not merely as a server that never answers.
        std::string check = "/usr/sbin/nginx -t -q -p '" + dir.string() + "' -c '" + (dir / "nginx.conf").string() +
                            "' > '" + (dir / "check.log").string() + "' 2>&1";
        ASSERT_EQ(std::system(check.c_str()), 0) << read_file(dir / "check.log");
        // "daemon off" keeps nginx in the forked process. Otherwise it would detach, this pid
        // would end, and TearDown could no longer stop the server.
        nginx = fork();
        if (nginx == 0) {
            std::string prefix = dir.string(), conf = (dir / "nginx.conf").string();
            execl("/usr/sbin/nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), "-g", "daemon off;",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the exit handlers or
            // flushing the buffers the child copied from the test program.
            _exit(127);
        }
        ASSERT_GT(nginx, 0);
        // Any HTTP answer ends the wait, since status is -1 only when the transfer failed. The
        // pauses add up to at most five seconds, and the request that succeeds counts against the
        // limits.
        for (int i = 0; i < 200 && get().status < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    void TearDown() override {
        // The check is essential: kill with 0 or -1 would signal the whole process group or every
        // process the user may signal.
        if (nginx > 0) {
            kill(nginx, SIGTERM);
            int status = 0;
            // Waits for the end of nginx and reaps it. The instances are stopped only afterwards,
            // when the members are destroyed.
            waitpid(nginx, &status, 0);
        }
    }

    // A null body makes this a GET, any other a POST. Every call uses a fresh handle and so a new
    // connection, and reads only dir and port from the fixture, which lets several threads call it
    // at once.
    HttpsAnswer request(const std::string& path, const std::string* body = nullptr,
                        const std::string& forwarded_for = {}) {
        HttpsAnswer out;
        CURL* c = curl_easy_init();
        std::string url = "https://localhost:" + std::to_string(port) + path;
        std::string ca = (dir / "cert.pem").string();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &out.body);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collect_header);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &out.retry_after);
        curl_slist* headers = nullptr;
        if (!forwarded_for.empty()) headers = curl_slist_append(headers, ("X-Forwarded-For: " + forwarded_for).c_str());
        if (body) {
            headers = curl_slist_append(headers, "Content-Type: text/plain");
            // libcurl keeps only the pointer, so the caller's string must live until the transfer
            // is over; the size is given so that it need not look for a terminator.
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        // A refused connection, a TLS error or a timeout leaves status at -1, apart from any real
        // HTTP status.
        if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
        // The handle refers to this list without copying it, so it is freed only after the
        // transfer.
        curl_slist_free_all(headers);
        curl_easy_cleanup(c);
        return out;
    }
    HttpsAnswer get(const std::string& forwarded_for = {}) {
        return request(board_info(Board::DAILY).load_path, nullptr, forwarded_for);
    }
};

TEST_F(ProxyTest, a_submission_over_tls_is_stored_and_answered_with_its_board_even_with_an_instance_down) {
    SubmissionFields f;
    f.uuid = "00000001-0000-4000-8000-000000000000";
    f.name = "Ragna";
    f.salt = 321;
    f.score = 42;
    f.won = 1;
    const std::string body = submission_body(Board::DAILY, f, default_leaderboard_settings().check_text);
    // nginx still lists the dead instance. A refused connection means the request was never sent,
    // so even a POST may be passed on to another instance.
    instances[0]->kill_now();
    HttpsAnswer a = request(board_info(Board::DAILY).submit_path, &body);
    EXPECT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(a.body, R"([{"name":"Ragna","won":1,"score":42}])");
}

// Limits per address low enough to see which address an instance believes.
struct ProxyLimitTest : ProxyTest {
    ProxyLimitTest() { instance_limits = {"--trust-scores", "--rate-per-address", "0.01", "--burst-per-address", "1"}; }
};

TEST_F(ProxyLimitTest, the_instances_limit_the_address_nginx_saw_not_the_one_a_client_claims) {
    // Four instances, a bucket of one each for 127.0.0.1 (one request spent on start-up): had the
    // claimed addresses reached them, every request would have had a bucket of its own.
    int limited = 0;
    // Eight requests stay well under nginx's own burst of 50, so a 429 here comes from an
    // instance.
    for (int i = 0; i < 8; ++i) {
        HttpsAnswer a = get("203.0.113." + std::to_string(i + 1));
        ASSERT_TRUE(a.status == 200 || a.status == 429) << a.status << " " << a.body;
        if (a.status == 429) ++limited;
    }
    // Four buckets of one, less the one spent at start-up, let at most three of the eight through,
    // and at 0.01 a second refilling takes 100 seconds. That makes five refusals, and the bound of
    // four leaves one to spare. With the claimed addresses believed, there would be none.
    EXPECT_GE(limited, 4);
}

TEST_F(ProxyTest, a_burst_from_one_address_is_stopped_at_the_proxy_with_retry_after) {
    // 120 requests at once from twelve clients of one address: far past a burst of 50 even when a
    // loaded machine is slow to make each TLS connection.
    std::atomic<int> at_proxy{0};
    std::mutex mutex;
    std::string retry_after;
    // SetUp has already used libcurl on the main thread, so its global initialisation is done
    // before these threads start.
    std::vector<std::thread> clients;
    for (int c = 0; c < 12; ++c) {
        clients.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                HttpsAnswer a = get();
                // The body tells who refused: this text is the one expected from nginx, and a 429
                // with another body is not counted.
                if (a.status == 429 && a.body == R"({"error":"Too Many Requests"})") {
                    ++at_proxy;
                    // The counter is atomic, but the string needs the lock. The last writer wins,
                    // which does no harm as every refusal should carry the same value; after the
                    // joins it is read without the lock.
                    std::lock_guard lock(mutex);
                    retry_after = a.retry_after;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_GT(at_proxy.load(), 0) << "nginx never limited a burst of 120 requests";
    EXPECT_EQ(retry_after, "1");
}

}  // namespace
}  // namespace hx
