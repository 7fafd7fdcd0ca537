#pragma once
// A small blocking HTTP(S) client for worker threads: one server, JSON bodies, a connection kept
// open between requests. Nothing here may run in a frame: a request waits for the network.
// HTTPS checks the server's certificate against the system's authorities and its name; plain
// HTTP is only ever allowed to this machine, where nothing travels over a wire.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpConnection;

// Where a server lives: https://host[:port][/prefix], or http:// for a loopback host.
struct HttpUrl {
    bool https = true;
    std::string host;  // as written, without brackets around an IPv6 address
    int port = 443;
    std::string prefix;  // "" or "/something", never ending in '/'

    // scheme://host:port, as the connection needs it.
    std::string origin() const;
    // The address as written back: origin and prefix.
    std::string text() const;
};

// Reads an address; on refusal returns nothing with one short reason in `error`.
std::optional<HttpUrl> parseHttpUrl(const std::string& text, std::string& error);
bool isLoopbackHost(const std::string& host);

struct HttpResponse {
    int status = 0;              // 0: no answer came (the reason is in `error`)
    std::string body;            // the answer's body
    std::string error;           // what went wrong on the way, for a log line
    int retryAfterSeconds = -1;  // the Retry-After header in seconds, -1 when absent
};

class HttpClient {
  public:
    struct Timeouts {
        int connectMs = 3000;
        int readMs = 10000;
    };
    explicit HttpClient(HttpUrl url);
    HttpClient(HttpUrl url, Timeouts timeouts);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    using Headers = std::vector<std::pair<std::string, std::string>>;
    // `path` is under the address's prefix ("/v1/health"). Blocks until an answer, a timeout or
    // stop(). Called from one thread at a time.
    HttpResponse get(const std::string& path, const Headers& headers = {});
    HttpResponse post(const std::string& path, const std::string& jsonBody,
                      const Headers& headers = {});

    // From any thread: breaks a request under way off and makes every later one fail at once.
    void stop();

    const HttpUrl& url() const { return url_; }

  private:
    HttpUrl url_;
    std::unique_ptr<HttpConnection> client_;  // null when the connection library is missing
    std::string openError_;
    std::mutex stopMutex_;
    bool stopped_ = false;
};

// Lower-case hex of HMAC-SHA256(key, message).
std::string hmacSha256Hex(const std::string& key, const std::string& message);
// Lower-case hex of `bytes` bytes from the kernel's random source; empty when it gives none.
std::string randomHex(size_t bytes);
// A whole number below `bound` from the kernel's random source (0 when it gives none).
uint32_t randomBelow(uint32_t bound);

}  // namespace engine
