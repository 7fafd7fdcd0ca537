#pragma once
// The part of the HTTP client that needs cpp-httplib and OpenSSL lives in a module of its own
// (pp_http.so), opened on the first request or signature. Linked into the game, those libraries
// and their start-up (OpenSSL reads its configuration) cost every run several milliseconds
// before main, though only a run that talks to an online board uses them.
#include <string>

#include "engine/platform/HttpClient.h"

namespace engine {

// One server's kept-open connection.
class HttpConnection {
  public:
    virtual ~HttpConnection() = default;
    // `target` is the whole path, the address's prefix included.
    virtual HttpResponse get(const std::string& target, const HttpClient::Headers& headers) = 0;
    virtual HttpResponse post(const std::string& target, const std::string& jsonBody,
                              const HttpClient::Headers& headers) = 0;
    // From any thread: breaks a request under way off.
    virtual void stop() = 0;
};

// What the module gives; built with the game's own compiler and runtime. It calls nothing of
// the engine's (the program exports none of its functions).
struct HttpModule {
    // `origin` is scheme://host:port; HTTPS checks the server's certificate.
    HttpConnection* (*connect)(const std::string& origin, bool https,
                               const HttpClient::Timeouts& timeouts);
    // The raw digest; false when OpenSSL fails.
    bool (*hmacSha256)(const std::string& key, const std::string& message, std::string& digest);
};

// The module, opened on first use from beside the game or from its install folder; null (with
// the reason in `error`) when it cannot be opened.
const HttpModule* httpModule(std::string& error);

}  // namespace engine

// The module's one entry point.
extern "C" const engine::HttpModule* pp_http_module();
