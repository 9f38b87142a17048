#include "platform/curl_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/wait.h"
#include "support/local_http.h"
#include "support/service_process.h"

namespace hx {
namespace {

using testing::LocalHttpServer;

HttpRequest get(const std::string& url, double timeout = 5.0) {
    HttpRequest r;
    r.url = url;
    r.timeout_seconds = timeout;
    return r;
}

// Sends one request and polls until its answer arrives (at most 10 s).
struct Exchange {
    std::optional<HttpAnswer> answer;
    double seconds = 0;
};
Exchange exchange(CurlTransport& t, HttpRequest r) {
    Exchange e;
    auto started = std::chrono::steady_clock::now();
    t.send(std::move(r), [&](const HttpAnswer& a) { e.answer = a; });
    pump_until(
        t, [&] { return e.answer.has_value(); }, 10.0);
    e.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return e;
}

TEST(CurlTransportRules, only_https_or_plain_http_to_loopback_and_no_line_breaks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://boards.example.org/getDailyLeaderboard_v2", true},
        {"https://203.0.113.9:8443/x", true},
        {"http://127.0.0.1:8642/x", true},
        {"http://127.3.2.1/x", true},
        {"http://[::1]:80/x", true},
        {"http://localhost:1/x", true},
        {"http://boards.example.org/x", false},
        {"http://10.0.0.1/x", false},
        {"http://127.0.0.1.example.org/x", false},
        {"http://128.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"gopher://127.0.0.1/x", false},
        {"https://boards.example.org/x\r\nX-Evil: 1", false},
        {"https://boards.example.org/a b", false},
        {"", false},
        {"not a url", false},
    };
    for (const auto& c : cases) EXPECT_EQ(!refuse_request(get(c.url)).has_value(), c.allowed) << c.url;

    HttpRequest r = get("https://boards.example.org/x");
    r.headers = {{"Content-Type", "text/plain\r\nX-Name: Evil"}};
    EXPECT_TRUE(refuse_request(r));
    r.headers = {{"Content-Type\n", "text/plain"}};
    EXPECT_TRUE(refuse_request(r));
    r.headers = {{"Content-Type", "text/plain"}};
    EXPECT_FALSE(refuse_request(r));
    r.timeout_seconds = 0;
    EXPECT_TRUE(refuse_request(r));
}

TEST(CurlTransportRules, the_builds_default_service_address_is_one_the_transport_allows) {
    LeaderboardSettings defaults = default_leaderboard_settings();
    EXPECT_EQ(defaults.check_text.size(), LEADERBOARD_CHECK_LENGTH);
    EXPECT_DOUBLE_EQ(defaults.timeout_seconds, 10.0);
    EXPECT_FALSE(refuse_request(get(defaults.base_url + "/getDailyLeaderboard_v2"))) << defaults.base_url;
}

TEST(CurlTransport, a_refused_request_fails_at_the_next_poll_not_inside_send) {
    CurlTransport t;
    bool answered = false;
    HttpAnswer got;
    t.send(get("http://boards.example.org/x"), [&](const HttpAnswer& a) {
        answered = true;
        got = a;
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(t.in_flight(), 1u);
    t.poll();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(got.completed);
    EXPECT_FALSE(got.error.empty());
    EXPECT_EQ(t.in_flight(), 0u);
}

struct LocalServerFixture : ::testing::Test {
    LocalHttpServer http;
    std::atomic<int> target_hits{0};
    std::string last_body, last_type;

    void SetUp() override {
        auto& s = http.server();
        s.Get("/list", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[]", "application/json");
        });
        s.Get("/target", [this](const httplib::Request&, httplib::Response& res) {
            ++target_hits;
            res.set_content("[]", "application/json");
        });
        s.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
        s.Get("/mib", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(MAX_ANSWER_BYTES, 'x'), "text/plain");
        });
        s.Get("/too-big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(MAX_ANSWER_BYTES + 1, 'x'), "text/plain");
        });
        s.Get("/too-big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 2 * MAX_ANSWER_BYTES) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            last_body = req.body;
            last_type = req.get_header_value("Content-Type");
            res.status = 201;
            res.set_content("made", "text/plain");
        });
        ASSERT_TRUE(http.start());
    }
};

TEST_F(LocalServerFixture, posts_a_body_with_its_headers_and_reads_status_and_answer) {
    CurlTransport t;
    HttpRequest r = get(http.url() + "/echo");
    r.method = HttpMethod::POST;
    r.headers = {{"Content-Type", "text/plain"}};
    r.body = std::string("{\"name\":\"%C3%85\"}\0tail", 22);
    auto e = exchange(t, r);
    ASSERT_TRUE(e.answer);
    EXPECT_TRUE(e.answer->completed) << e.answer->error;
    EXPECT_EQ(e.answer->status, 201);
    EXPECT_EQ(e.answer->body, "made");
    EXPECT_EQ(last_body, r.body);
    EXPECT_EQ(last_type, "text/plain");
}

TEST_F(LocalServerFixture, redirects_are_answers_not_followed) {
    CurlTransport t;
    auto e = exchange(t, get(http.url() + "/redirect"));
    ASSERT_TRUE(e.answer);
    EXPECT_TRUE(e.answer->completed);
    EXPECT_EQ(e.answer->status, 302);
    EXPECT_EQ(target_hits.load(), 0);
}

TEST_F(LocalServerFixture, an_answer_beyond_one_mebibyte_is_a_failure) {
    CurlTransport t;
    auto fits = exchange(t, get(http.url() + "/mib"));
    ASSERT_TRUE(fits.answer);
    EXPECT_TRUE(fits.answer->completed) << fits.answer->error;
    EXPECT_EQ(fits.answer->body.size(), MAX_ANSWER_BYTES);
    for (const char* path : {"/too-big", "/too-big-chunked"}) {
        auto e = exchange(t, get(http.url() + path));
        ASSERT_TRUE(e.answer) << path;
        EXPECT_FALSE(e.answer->completed) << path;
        EXPECT_EQ(e.answer->status, 0) << path;
        EXPECT_TRUE(e.answer->body.empty()) << path;
    }
}

TEST_F(LocalServerFixture, requests_run_side_by_side_and_a_handler_may_send_the_next) {
    CurlTransport t;
    int answers = 0;
    bool chained = false;
    for (int i = 0; i < 3; ++i)
        t.send(get(http.url() + "/list"), [&](const HttpAnswer& a) {
            EXPECT_EQ(a.status, 200);
            if (++answers == 1)
                t.send(get(http.url() + "/target"), [&](const HttpAnswer& b) { chained = b.status == 200; });
        });
    EXPECT_EQ(t.in_flight(), 3u);
    pump_until(
        t, [&] { return answers == 3 && chained; }, 10.0);
    EXPECT_EQ(answers, 3);
    EXPECT_TRUE(chained);
    EXPECT_EQ(t.in_flight(), 0u);
}

TEST(CurlTransport, a_server_that_never_answers_times_out) {
    testing::SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    CurlTransport t;
    auto e = exchange(t, get(silent.url() + "/getDailyLeaderboard_v2", 0.3));
    ASSERT_TRUE(e.answer);
    EXPECT_FALSE(e.answer->completed);
    EXPECT_GE(e.seconds, 0.25);
    EXPECT_LT(e.seconds, 5.0);
}

TEST(CurlTransport, destroying_it_with_requests_under_way_is_safe) {
    testing::SilentListener silent;
    bool called = false;
    {
        CurlTransport t;
        t.send(get(silent.url() + "/x"), [&](const HttpAnswer&) { called = true; });
        t.poll();
    }
    EXPECT_FALSE(called);
}

// Certificates made for this test with the openssl tool: one for 127.0.0.1, one for another name.
struct TlsFixture : ::testing::Test {
    std::filesystem::path dir = testing::fresh_temp_dir("tls");

    bool make_cert(const std::string& name, const std::string& san) {
        std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=" +
            name + " -addext subjectAltName=" + san + " -keyout " + (dir / (name + ".key")).string() +
            " -out " + (dir / (name + ".pem")).string() + " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    std::string pem(const std::string& name) { return (dir / (name + ".pem")).string(); }
    std::string key(const std::string& name) { return (dir / (name + ".key")).string(); }
};

TEST_F(TlsFixture, certificates_and_host_names_are_checked) {
    ASSERT_TRUE(make_cert("127.0.0.1", "IP:127.0.0.1"));
    ASSERT_TRUE(make_cert("boards.example.org", "DNS:boards.example.org"));
    for (const std::string name : {"127.0.0.1", "boards.example.org"}) {
        LocalHttpServer https(pem(name), key(name));
        https.server().Get("/list", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[]", "application/json");
        });
        ASSERT_TRUE(https.start());
        std::string url = https.url("https") + "/list";

        CurlTransport system_trust;
        auto untrusted = exchange(system_trust, get(url));
        ASSERT_TRUE(untrusted.answer);
        EXPECT_FALSE(untrusted.answer->completed) << name << ": a self-made certificate is not trusted";

        CurlTransport trusting({pem(name)});
        auto trusted = exchange(trusting, get(url));
        ASSERT_TRUE(trusted.answer);
        bool right_name = name == "127.0.0.1";
        EXPECT_EQ(trusted.answer->completed, right_name) << name << ": " << trusted.answer->error;
        if (right_name) {
            EXPECT_EQ(trusted.answer->body, "[]");
        }
    }
}

}  // namespace
}  // namespace hx
