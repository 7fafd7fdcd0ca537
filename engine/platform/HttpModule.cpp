// Built into pp_http.so, not into the engine (see HttpModule.h).
#include "engine/platform/HttpModule.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>

namespace engine {
namespace {

std::string describe(httplib::Error e) {
    switch (e) {
        case httplib::Error::Connection: return "could not connect";
        case httplib::Error::ConnectionTimeout: return "connecting timed out";
        case httplib::Error::Read: return "no answer";
        case httplib::Error::Write: return "could not send the request";
        case httplib::Error::Canceled: return "stopped";
        case httplib::Error::SSLConnection: return "the secure connection failed";
        case httplib::Error::SSLLoadingCerts: return "the system's certificates could not be read";
        case httplib::Error::SSLServerVerification: return "the server's certificate was refused";
        default: return httplib::to_string(e);
    }
}

// Headers is a multimap, so a name given twice is sent twice rather than overwritten.
httplib::Headers toHeaders(const HttpClient::Headers& headers) {
    httplib::Headers out;
    for (const auto& [name, value] : headers) out.emplace(name, value);
    return out;
}

// Status stays 0 only when no answer arrived, and then error says why. An HTTP failure such as 404
// is still an answer: it keeps its status and body, and error stays empty.
HttpResponse finish(const httplib::Result& result) {
    HttpResponse out;
    if (!result) {
        out.error = describe(result.error());
        return out;
    }
    out.status = result->status;
    out.body = result->body;
    const std::string retry = result->get_header_value("Retry-After");
    int seconds = 0;
    // The whole header must be a plain number: "120" gives 120, while "12s", a date or a negative
    // value leaves retryAfterSeconds at -1. An absent header reads as an empty string and fails
    // the same test.
    const auto p = std::from_chars(retry.data(), retry.data() + retry.size(), seconds);
    if (!retry.empty() && p.ec == std::errc() && p.ptr == retry.data() + retry.size() &&
        seconds >= 0)
        out.retryAfterSeconds = seconds;
    return out;
}

class Connection final : public HttpConnection {
  public:
    Connection(const std::string& origin, bool https, const HttpClient::Timeouts& timeouts)
        : client_(origin) {
        // The library takes seconds plus microseconds, so 3500 ms becomes 3 and 500000.
        client_.set_connection_timeout(timeouts.connectMs / 1000,
                                       (timeouts.connectMs % 1000) * 1000);
        client_.set_read_timeout(timeouts.readMs / 1000, (timeouts.readMs % 1000) * 1000);
        // Sending has no limit of its own and shares the one for reading.
        client_.set_write_timeout(timeouts.readMs / 1000, (timeouts.readMs % 1000) * 1000);
        client_.set_keep_alive(true);
        client_.set_follow_location(false);  // an answer comes from the server asked, or none
        if (https) client_.enable_server_certificate_verification(true);
    }
    HttpResponse get(const std::string& target, const HttpClient::Headers& headers) override {
        return finish(client_.Get(target, toHeaders(headers)));
    }
    HttpResponse post(const std::string& target, const std::string& jsonBody,
                      const HttpClient::Headers& headers) override {
        return finish(client_.Post(target, toHeaders(headers), jsonBody, "application/json"));
    }
    void stop() override { client_.stop(); }

  private:
    httplib::Client client_;
};

// The caller owns the returned object and deletes it through HttpConnection's virtual destructor.
HttpConnection* connect(const std::string& origin, bool https,
                        const HttpClient::Timeouts& timeouts) {
    return new Connection(origin, https, timeouts);
}

// Gives the 32 raw bytes, not hex; on failure digest is left untouched.
bool hmacSha256(const std::string& key, const std::string& message, std::string& digest) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &size))
        return false;
    digest.assign(reinterpret_cast<const char*>(out), size);
    return true;
}

// The order must match HttpModule's fields, as this is positional initialisation.
constexpr HttpModule kModule{connect, hmacSha256};

}  // namespace
}  // namespace engine

// C linkage keeps the name unmangled so that it can be looked up by its plain text, and default
// visibility exports it even if the module is built with hidden symbols. The table is static:
// callers must not free it.
extern "C" __attribute__((visibility("default"))) const engine::HttpModule* pp_http_module() {
    return &engine::kModule;
}
