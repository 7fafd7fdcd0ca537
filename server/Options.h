#pragma once
// The command line of puddle-panic-board.
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Board.h"

namespace board {

struct Options {
    bool help = false;
    std::string listenHost = "127.0.0.1";
    int listenPort = 8088;
    std::vector<Endpoint> redis{{"127.0.0.1", 6379}};
    bool cluster = false;
    int shards = 16;
    std::string keyFile;  // or PUDDLE_PANIC_BOARD_KEY_FILE
    int minReplicas = 0;
    int threads = 32;
    int signInsPerMinute = 30;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a one-line reason.
Options parseOptions(const std::vector<std::string>& args, const char* keyFileFromEnvironment);
// Reads the server key; throws UsageError when it is missing or shorter than 32 bytes.
std::string readServerKey(const std::string& path);
std::string usage();

}  // namespace board
