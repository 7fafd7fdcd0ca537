#pragma once
// A small Redis client over hiredis for one node or a Redis Cluster (Debian's hiredis 0.14 has
// no cluster support). It reads the cluster's slot map, sends each command to the master of its
// key's slot, follows MOVED and ASK, and after a MOVED or a lost connection (a failover) reads the
// map again and retries a bounded number of times. An instance is meant for one thread: it keeps
// one connection per node.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct redisContext;

namespace board {

struct Endpoint {
    std::string host;
    int port = 0;
    std::string name() const { return host + ":" + std::to_string(port); }
};
// "HOST:PORT"; throws std::invalid_argument on anything else.
Endpoint parseEndpoint(const std::string& text);

struct Reply {
    enum class Type { Nil, Integer, String, Status, Error, Array };
    Type type = Type::Nil;
    long long integer = 0;
    std::string str;
    std::vector<Reply> elements;

    bool isNil() const { return type == Type::Nil; }
    bool isError() const { return type == Type::Error; }
};

// No node could run a command within the retries.
struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Command {
    int slot = 0;
    std::vector<std::string> argv;
};

class RedisRouter {
  public:
    struct Options {
        std::vector<Endpoint> seeds;
        bool cluster = false;
        int attempts = 8;    // tries per command before giving up
        int backoffMs = 40;  // doubled after each failed try, up to 400 ms
        int commandTimeoutMs = 3000;
    };
    explicit RedisRouter(Options options);
    ~RedisRouter();
    RedisRouter(const RedisRouter&) = delete;
    RedisRouter& operator=(const RedisRouter&) = delete;

    // Runs one command on the master of `slot`. An error reply that is not about routing is
    // returned as it is; throws StoreUnavailable when no node answers.
    Reply run(int slot, const std::vector<std::string>& argv);
    // Sends the commands in one go to the master of `slot`, in order, on one connection (a write
    // and the WAIT that confirms it cost one round trip: a WAIT counts only what was written on
    // its own connection). The first command's reply decides a redirection or a retry, which
    // sends them all again.
    std::vector<Reply> runTogether(int slot, const std::vector<std::vector<std::string>>& commands);
    // Pipelines the commands per node; the replies come back in the commands' order. A command
    // whose node was lost or that was redirected is run again on its own.
    std::vector<Reply> runAll(const std::vector<Command>& commands);

  private:
    struct Node;
    Node* node(const std::string& name);
    void drop(const std::string& name);
    bool refresh();
    const std::string& masterOf(int slot) const;
    void backoff(int attempt) const;

    Options options_;
    std::unordered_map<std::string, std::unique_ptr<Node>> nodes_;
    std::vector<std::string> slotNode_;  // node name per slot
    bool stale_ = true;
};

}  // namespace board
