#pragma once
// The board over HTTP: routes, the size limit, error bodies and one log line per request.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/Board.h"

namespace httplib {
class Server;
}

namespace board {

class HttpServer {
  public:
    using LogSink = std::function<void(const std::string& line)>;
    // `threads`: requests served at once (each keep-alive connection holds one while open).
    HttpServer(Board& board, int threads, LogSink log);
    ~HttpServer();

    // Binds (port 0: any free port) and returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); listenInBackground() does so on a thread of its own.
    bool listen();
    void listenInBackground();
    void stop();

  private:
    Board& board_;
    LogSink log_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
};

}  // namespace board
