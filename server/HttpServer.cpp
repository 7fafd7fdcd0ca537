#include "server/HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>

namespace board {

namespace {

using Clock = std::chrono::steady_clock;

// What the log line needs from the handler, on the thread that serves the request.
thread_local Clock::time_point requestStart;
thread_local bool requestTimed = false;
thread_local std::string requestPlayer;

// A path is the client's text: shown with anything unprintable escaped, so a line stays a line.
std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

void send(httplib::Response& res, const Answer& a) {
    res.status = a.status;
    res.set_content(a.body, "application/json");
    if (a.retryAfter > 0) res.set_header("Retry-After", std::to_string(a.retryAfter));
    requestPlayer = a.playerId;
}

const char* reasonFor(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "body too large";
        case 414: return "path too long";
        default: return status >= 500 ? "server error" : "refused";
    }
}

}  // namespace

HttpServer::HttpServer(Board& board, int threads, LogSink log)
    : board_(board), log_(std::move(log)), http_(std::make_unique<httplib::Server>()) {
    auto& s = *http_;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_payload_max_length(4096);
    s.set_keep_alive_max_count(100000);
    // An idle keep-alive connection holds one of the threads: let it go after a few seconds.
    s.set_keep_alive_timeout(5);
    // Answers are small: without this each waits on the client's delayed acknowledgement.
    s.set_tcp_nodelay(true);

    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = Clock::now();
        requestTimed = true;
        requestPlayer.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A store that stops answering mid-request is a 503 the client retries, not a dropped
    // connection.
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 503;
            res.set_content(R"({"error":"store unavailable"})", "application/json");
        });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            res.set_content(std::string(R"({"error":")") + reasonFor(res.status) + "\"}",
                            "application/json");
        }
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!log_) return;
        long long micros = -1;
        if (requestTimed) {
            micros =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - requestStart)
                    .count();
        }
        // Only an id of the right shape is logged: the header is the client's text.
        std::string player = requestPlayer;
        if (player.empty()) {
            std::string header = req.get_header_value("X-Player");
            if (isLowerHex(header, 32)) player = header;
        }
        std::string line = req.method + " " + printable(req.path) + " " +
                           std::to_string(res.status) + " " +
                           (micros >= 0 ? std::to_string(micros) + "us" : std::string("-")) +
                           " player=" + (player.empty() ? "-" : player);
        requestTimed = false;
        requestPlayer.clear();
        log_(line);
    });

    s.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"ok":true})", "application/json");
    });
    s.Post("/v1/players", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, board_.signIn(req.body, req.remote_addr));
    });
    s.Post(R"(/v1/boards/([^/]+)/scores)",
           [this](const httplib::Request& req, httplib::Response& res) {
               ReportRequest q;
               q.board = req.matches[1];
               q.path = req.path;
               q.player = req.get_header_value("X-Player");
               q.timestamp = req.get_header_value("X-Timestamp");
               q.signature = req.get_header_value("X-Signature");
               q.body = req.body;
               send(res, board_.report(q));
           });
    s.Get(R"(/v1/boards/([^/]+)/top)", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, board_.top(std::string(req.matches[1]),
                             req.has_param("n") ? req.get_param_value("n") : std::string()));
    });
    s.Get(R"(/v1/boards/([^/]+)/players/([^/]+))",
          [this](const httplib::Request& req, httplib::Response& res) {
              send(res, board_.player(std::string(req.matches[1]), std::string(req.matches[2])));
          });
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind(const std::string& host, int port) {
    // The library's own options add SO_REUSEPORT, which lets a second process bind the same
    // port and silently take half the connections; a port in use should be an error instead.
    int listening = -1;
    http_->set_socket_options([&listening](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    int bound =
        port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    // It listens with a backlog of 5: a burst of new connections (a load balancer's pool
    // filling) would overflow it and wait out SYN retries. Listening again only widens it.
    if (bound > 0 && listening >= 0) ::listen(listening, SOMAXCONN);
    return bound;
}

bool HttpServer::listen() { return http_->listen_after_bind(); }

void HttpServer::listenInBackground() {
    thread_ = std::thread([this] { http_->listen_after_bind(); });
}

void HttpServer::stop() {
    http_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace board
