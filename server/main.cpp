// puddle-panic-board: serves the online leaderboard until SIGINT or SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "server/Board.h"
#include "server/HttpServer.h"
#include "server/Options.h"

int main(int argc, char** argv) {
    using namespace board;
    Options options;
    std::string key;
    try {
        options = parseOptions({argv + 1, argv + argc}, std::getenv("PUDDLE_PANIC_BOARD_KEY_FILE"));
        if (options.help) {
            std::cout << usage();
            return 0;
        }
        key = readServerKey(options.keyFile);
    } catch (const UsageError& e) {
        std::cerr << "puddle-panic-board: " << e.what() << " (see --help)\n";
        return 2;
    }

    // Signals go to one waiting thread only, which stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    BoardConfig config;
    config.redis = options.redis;
    config.cluster = options.cluster;
    config.shards = options.shards;
    config.serverKey = key;
    config.minReplicas = options.minReplicas;
    config.signInsPerMinute = options.signInsPerMinute;
    Board board(config);

    // Each line goes out in one write of its own: the kernel keeps concurrent writes of a line
    // this short whole, so the request threads need not queue for a lock to log.
    HttpServer server(board, options.threads, [](const std::string& line) {
        thread_local std::string out;
        out.assign(line).append(1, '\n');
        for (size_t done = 0; done < out.size();) {
            ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    });
    if (server.bind(options.listenHost, options.listenPort) < 0) {
        std::cerr << "puddle-panic-board: cannot listen on " << options.listenHost << ":"
                  << options.listenPort << "\n";
        return 1;
    }
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    std::fprintf(stderr, "puddle-panic-board: serving on %s:%d over %s %s, %d shards\n",
                 options.listenHost.c_str(), options.listenPort,
                 options.cluster ? "the cluster at" : "Redis at",
                 options.redis.front().name().c_str(), options.shards);
    server.listen();
    // listen() also ends when the socket fails: wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
