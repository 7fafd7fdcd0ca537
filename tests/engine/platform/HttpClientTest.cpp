// The worker threads' HTTP client: which addresses it takes, its request signatures, and that a
// request under way can be broken off from another thread (how quitting leaves the network).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"

namespace {

struct UrlCase {
    const char* name;
    const char* text;
    bool taken;
    bool https;
    const char* host;
    int port;
    const char* prefix;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class HttpUrls : public ::testing::TestWithParam<UrlCase> {};

// Rows for refused addresses give only the first three members; the rest are zeroed, so their host
// and prefix are null pointers. They are never read, because a refused address ends the test
// early.
TEST_P(HttpUrls, TakesHttpsAnywhereAndPlainHttpOnlyOnThisMachine) {
    const UrlCase& c = GetParam();
    std::string error;
    const std::optional<engine::HttpUrl> url = engine::parseHttpUrl(c.text, error);
    // This has to be an assertion that stops the test: an address taken against the table would
    // otherwise go on to be compared with the null host of its row.
    ASSERT_EQ(url.has_value(), c.taken) << error;
    if (!url) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(url->https, c.https);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->prefix, c.prefix);
}

// The accepted rows also fix the normal form: scheme and host are lower-cased, brackets around an
// IPv6 host are dropped, a missing port becomes 443 or 80, and the prefix loses its closing slash,
// so "/pp/" gives "/pp" and a path starting with a slash can follow it. The lookalike row begins
// with the loopback address but is an ordinary DNS name, which a comparison of the beginning alone
// would let through. 65536 is one more than a 16-bit port can hold.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpUrls,
    ::testing::Values(
        UrlCase{"HttpsHost", "https://board.example.com", true, true, "board.example.com", 443, ""},
        UrlCase{"HttpsPortAndPrefix", "HTTPS://Board.Example.com:8443/pp/", true, true,
                "board.example.com", 8443, "/pp"},
        UrlCase{"LoopbackV4", "http://127.0.0.1:8080", true, false, "127.0.0.1", 8080, ""},
        UrlCase{"LoopbackV6", "http://[::1]:9000/x", true, false, "::1", 9000, "/x"},
        UrlCase{"LocalhostDefaultPort", "http://localhost", true, false, "localhost", 80, ""},
        UrlCase{"PlainHttpElsewhere", "http://board.example.com", false},
        UrlCase{"PlainHttpToALanAddress", "http://192.168.1.4:8080", false},
        UrlCase{"LoopbackLookalike", "http://127.0.0.1.example.com", false},
        UrlCase{"OtherScheme", "ftp://board.example.com", false},
        UrlCase{"NoScheme", "board.example.com", false}, UrlCase{"NoHost", "https://", false},
        UrlCase{"UserInfo", "https://me:pw@board.example.com", false},
        UrlCase{"PortZero", "https://board.example.com:0", false},
        UrlCase{"PortTooBig", "https://board.example.com:65536", false},
        UrlCase{"PortNotANumber", "https://board.example.com:x1", false},
        UrlCase{"EmptyPort", "https://board.example.com:", false},
        UrlCase{"Query", "https://board.example.com/pp?x=1", false},
        UrlCase{"SpaceInPath", "https://board.example.com/p p", false},
        UrlCase{"UnclosedBracket", "http://[::1:80", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The key is the first argument and the message the second; HMAC treats them differently, so
// swapping them gives another digest.
TEST(HttpSignatures, HmacSha256MatchesThePublishedVector) {
    // RFC 4231, test case 2.
    EXPECT_EQ(engine::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(HttpSignatures, RandomIdsAreFreshLowerCaseHex) {
    const std::string a = engine::randomHex(16), b = engine::randomHex(16);
    // The argument counts bytes, and each byte is written as two hex digits: 16 gives 32.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    // The bound itself is excluded, so 9999 is the largest value allowed here.
    for (int i = 0; i < 200; ++i) EXPECT_LT(engine::randomBelow(10000), 10000u);
}

TEST(HttpClient, AsksTheServerAndHearsItsAnswer) {
    httplib::Server server;
    // The route includes the "/pp" prefix while the client posts to "/v1/echo", so the handler is
    // reached only if the client puts the address's prefix in front. Echoing the header and the
    // body shows in one string that both arrived.
    server.Post("/pp/v1/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 429;
        res.set_header("Retry-After", "7");
        res.set_content(req.get_header_value("X-Player") + ":" + req.body, "application/json");
    });
    // Binding happens before the listening thread starts, so the free port the system picked is
    // already known when the client's address is built.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    // Declared outside the block because the client must be destroyed before the server stops,
    // while its answer is checked afterwards.
    engine::HttpResponse r;
    {
        std::string error;
        engine::HttpClient client(
            *engine::parseHttpUrl("http://127.0.0.1:" + std::to_string(port) + "/pp", error));
        r = client.post("/v1/echo", "{}", {{"X-Player", "duck"}});
    }  // its kept connection goes, so the server need not wait for it to time out
    server.stop();
    listening.join();
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(r.body, "duck:{}");
    EXPECT_EQ(r.retryAfterSeconds, 7);
}

TEST(HttpClient, StopBreaksOffARequestTheServerIsStillThinkingAbout) {
    httplib::Server server;
    // Both flags are set on a server thread and read on the test's own, hence atomics.
    std::atomic<bool> asked{false}, answered{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The handler holds its answer back until the test releases it, so the request stays under way
    // for as long as the test needs, without relying on a sleep of the right length.
    server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        asked = true;
        released.wait();
        answered = true;
        res.set_content("{}", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    std::string error;
    engine::HttpClient client(
        *engine::parseHttpUrl("http://127.0.0.1:" + std::to_string(port), error));
    // The launch policy matters: a deferred call would not start until its result is asked for,
    // and the loop below would wait forever for the handler to be reached.
    auto request = std::async(std::launch::async, [&] { return client.get("/slow"); });
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Called only once the handler has been entered, so it interrupts a request that is waiting
    // for its answer, not one that has yet to connect.
    client.stop();
    const engine::HttpResponse r = request.get();  // back while the server still holds it
    EXPECT_FALSE(answered);
    // Status 0 means that no HTTP answer came; the reason is in the error text.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(client.get("/slow").status, 0);  // and every later request fails at once
    // The release must come before the join: a server worker is still waiting in the handler, and
    // the listening call returns only after its workers have finished.
    release.set_value();
    server.stop();
    listening.join();
}

TEST(HttpClient, RefusesAServerWhoseCertificateNoAuthoritySigned) {
    if (::access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "no openssl to make a certificate";
    const std::string dir = engine::dataDir();
    // The certificate signs itself but names localhost, the host the client asks for, so the
    // missing authority is what is left to refuse. The key is written without a passphrase so that
    // the server can load it unattended.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost "
        "-days 1 -keyout '" +
        dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    httplib::SSLServer server((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str());
    // Fails here if the certificate or key could not be loaded, since the refusal checked below
    // would then have no server behind it.
    ASSERT_TRUE(server.is_valid());
    // Both sides get time enough for the handshake under the sanitizers' slow unwinder (it
    // walks the whole stack at each of OpenSSL's allocations): one cut short by the usual
    // timeouts fails for another reason than the certificate.
    server.set_read_timeout(60, 0);
    server.set_write_timeout(60, 0);
    std::atomic<bool> answered{false};
    server.Get("/v1/health", [&](const httplib::Request&, httplib::Response& res) {
        answered = true;
        res.set_content("{}", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    std::string error;
    engine::HttpClient client(
        *engine::parseHttpUrl("https://localhost:" + std::to_string(port), error),
        engine::HttpClient::Timeouts{60000, 60000});
    const engine::HttpResponse r = client.get("/v1/health");
    server.stop();
    listening.join();
    EXPECT_EQ(r.status, 0);
    // The exact text is compared because status 0 alone would also fit a timeout or a failed
    // connection.
    EXPECT_EQ(r.error, "the server's certificate was refused");
    EXPECT_FALSE(answered);  // the request never left the handshake
}

}  // namespace
