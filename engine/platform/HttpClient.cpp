/*
 * Parses a server address, then sends GET and POST requests to it through a connection library
 * that is opened at run time. An HttpClient takes an already parsed HttpUrl, asks the shared
 * module for a connection to its origin, and puts the address's path prefix before each request
 * path. Failures come back as values: a response with its error set, an empty optional or an empty
 * string. The hashing helper uses the same module, while the random helpers need only the kernel.
 */
#include "engine/platform/HttpClient.h"

#include <dlfcn.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "engine/platform/HttpModule.h"

namespace engine {

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string hex(const unsigned char* bytes, size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xf];
    }
    return out;
}

// getrandom may hand over fewer bytes than asked, so the loop goes on from where the last call
// ended. On false the buffer may be partly filled and must not be used.
bool fillRandom(unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::getrandom(out + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(r);
    }
    return true;
}

// A host name's characters, or an IPv6 address's inside brackets. Anything else (user info,
// spaces, a query) is not an address the game needs to understand.
bool plainHost(const std::string& h) {
    if (h.empty() || h.size() > 253) return false;
    return std::all_of(h.begin(), h.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    });
}
}  // namespace

bool isLoopbackHost(const std::string& host) {
    const std::string h = lower(host);
    return h == "localhost" || h == "127.0.0.1" || h == "::1";
}

std::string HttpUrl::origin() const {
    const std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(https ? "https://" : "http://") + h + ":" + std::to_string(port);
}

std::string HttpUrl::text() const { return origin() + prefix; }

std::optional<HttpUrl> parseHttpUrl(const std::string& text, std::string& error) {
    HttpUrl url;
    std::string rest;
    // Only this copy is lowered: the scheme matches in any case, while the path, cut from the
    // original text, keeps its own.
    const std::string head = lower(text.substr(0, 8));
    if (head.rfind("https://", 0) == 0) {
        rest = text.substr(8);
    } else if (head.rfind("http://", 0) == 0) {
        url.https = false;
        url.port = 80;
        rest = text.substr(7);
    } else {
        error = "it must start with https:// (or http:// on this machine)";
        return std::nullopt;
    }
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    // Trailing slashes go because request paths are appended directly: a prefix of /api/ becomes
    // /api, and a request for /scores then asks for /api/scores.
    url.prefix = slash == std::string::npos ? "" : rest.substr(slash);
    while (!url.prefix.empty() && url.prefix.back() == '/') url.prefix.pop_back();
    if (url.prefix.find_first_of("?#%\\ ") != std::string::npos ||
        !std::all_of(url.prefix.begin(), url.prefix.end(),
                     [](char c) { return c > 0x20 && c < 0x7f; })) {
        error = "its path may hold only plain characters, without a query";
        return std::nullopt;
    }

    std::string portText;
    bool hasPort = false;
    // Brackets tell an IPv6 address's colons from the port's: [::1]:8080 gives host ::1 and port
    // text 8080. Without them the first colon ends the host, so a bare ::1 leaves it empty and is
    // refused.
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "an IPv6 address needs its closing bracket";
            return std::nullopt;
        }
        url.host = lower(authority.substr(1, close - 1));
        const std::string after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') {
            error = "something follows the host";
            return std::nullopt;
        }
        hasPort = !after.empty();
        if (hasPort) portText = after.substr(1);
        if (url.host.empty() ||
            url.host.find_first_not_of("0123456789abcdef:.") != std::string::npos) {
            error = "the IPv6 address is not one";
            return std::nullopt;
        }
    } else {
        const size_t colon = authority.find(':');
        url.host = lower(authority.substr(0, colon));
        hasPort = colon != std::string::npos;
        if (hasPort) portText = authority.substr(colon + 1);
        if (!plainHost(url.host)) {
            error = "the host is missing or not a plain host name";
            return std::nullopt;
        }
    }
    if (hasPort) {
        int port = 0;
        // The number must use up the whole text, so 80x is refused, as is a colon with nothing
        // after it; a number too large for an int fails through r.ec.
        const auto r = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || r.ec != std::errc() || r.ptr != portText.data() + portText.size() ||
            port < 1 || port > 65535) {
            error = "the port must be a number from 1 to 65535";
            return std::nullopt;
        }
        url.port = port;
    }
    // Checked last, since it needs the finished host: lowered and without brackets.
    if (!url.https && !isLoopbackHost(url.host)) {
        error = "plain http:// is only for this machine (127.0.0.1, ::1, localhost); use https://";
        return std::nullopt;
    }
    return url;
}

namespace {
// The folder the running program is in, with a trailing '/'; empty when it cannot be read.
std::string programDir() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    const std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}
}  // namespace

// The search runs once per process, on the first call, and its outcome is kept: a failed load is
// not tried again, and later callers get the same reason. The handle is never closed, so the
// module stays usable until the process ends.
const HttpModule* httpModule(std::string& error) {
    static std::string why;
    static const HttpModule* const module = [] {
        const std::string dir = programDir();
        // Installed: in the game's library folder; built: beside the program (the tests and
        // benchmarks too).
        for (const std::string& path : {dir + PP_HTTP_MODULE_FROM_BIN, dir + "pp_http.so"}) {
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                why = dlerror();
                continue;
            }
            using Entry = const HttpModule* (*)();
            if (auto entry = reinterpret_cast<Entry>(dlsym(handle, "pp_http_module")))
                return entry();
            why = path + " has no entry point";
        }
        return static_cast<const HttpModule*>(nullptr);
    }();
    if (!module) error = "the online board's connection library cannot be opened: " + why;
    return module;
}

HttpClient::HttpClient(HttpUrl url) : HttpClient(std::move(url), Timeouts{}) {}

// A module that cannot be opened does not fail construction: client_ stays null and each request
// answers with openError_.
HttpClient::HttpClient(HttpUrl url, Timeouts timeouts) : url_(std::move(url)) {
    if (const HttpModule* module = httpModule(openError_))
        client_.reset(module->connect(url_.origin(), url_.https, timeouts));
}

HttpClient::~HttpClient() = default;

void HttpClient::stop() {
    std::lock_guard lock(stopMutex_);
    stopped_ = true;
    if (client_) client_->stop();
}

namespace {
HttpResponse failed(std::string why) {
    HttpResponse out;
    out.error = std::move(why);
    return out;
}
}  // namespace

// The lock covers only the check, not the request: stop() takes the same mutex, and would
// otherwise have to wait for the request it is meant to interrupt.
HttpResponse HttpClient::get(const std::string& path, const Headers& headers) {
    {
        std::lock_guard lock(stopMutex_);
        if (stopped_) return failed("stopped");
    }
    if (!client_) return failed(openError_);
    return client_->get(url_.prefix + path, headers);
}

HttpResponse HttpClient::post(const std::string& path, const std::string& jsonBody,
                              const Headers& headers) {
    {
        std::lock_guard lock(stopMutex_);
        if (stopped_) return failed("stopped");
    }
    if (!client_) return failed(openError_);
    return client_->post(url_.prefix + path, jsonBody, headers);
}

// Gives lower-case hex, or an empty string when the module is absent or its hash fails, so callers
// must check for empty before using it.
std::string hmacSha256Hex(const std::string& key, const std::string& message) {
    std::string error, digest;
    const HttpModule* module = httpModule(error);
    if (!module || !module->hmacSha256(key, message, digest)) return "";
    return hex(reinterpret_cast<const unsigned char*>(digest.data()), digest.size());
}

// The text is twice as long as the count: 16 bytes give 32 characters. Empty when the kernel gives
// no randomness.
std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (!fillRandom(buf.data(), buf.size())) return "";
    return hex(buf.data(), buf.size());
}

uint32_t randomBelow(uint32_t bound) {
    if (bound == 0) return 0;
    // Draws again above the largest multiple of `bound`, so every value is as likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    // For a bound of 10 the limit is 4294967290, so the six values from there up are drawn again.
    // A draw passes more than half the time, so 64 misses in a row are next to impossible; 0 is
    // then the answer, as it is when randomness fails.
    for (int tries = 0; tries < 64; ++tries) {
        uint32_t v = 0;
        if (!fillRandom(reinterpret_cast<unsigned char*>(&v), sizeof v)) return 0;
        if (v < limit) return v % bound;
    }
    return 0;
}

}  // namespace engine
