/*
 * Turns the command line into Options and loads the server key. parseOptions walks the arguments
 * once, passing values through wholeNumber or endpoint where they need checking, and leaves rules
 * that span several options until the walk is done. Bad input is reported as a UsageError whose
 * text names the option or file at fault. The key file is not opened during parsing; readServerKey
 * does that separately, from a path.
 */
#include "server/Options.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace board {

namespace {

int wholeNumber(const std::string& option, const std::string& text, int low, int high) {
    // Digits only, so signs, spaces and empty text are refused, and at most nine of them, so stoi
    // cannot overflow an int.
    bool digits = !text.empty() && text.size() <= 9 &&
                  text.find_first_not_of("0123456789") == std::string::npos;
    int v = digits ? std::stoi(text) : -1;
    if (!digits || v < low || v > high) {
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return v;
}

// Rethrows parseEndpoint's invalid_argument as a UsageError with the option's name in front, so
// the user sees which option held the bad address.
Endpoint endpoint(const std::string& option, const std::string& text) {
    try {
        return parseEndpoint(text);
    } catch (const std::invalid_argument& e) {
        throw UsageError(option + ": " + e.what());
    }
}

}  // namespace

// The defaults and limits quoted here are plain text: a change to the real ones must be repeated
// by hand.
std::string usage() {
    return R"(Usage: puddle-panic-board [options]
The Puddle Panic online leaderboard: an HTTP JSON service over Redis. It keeps no state of its
own, so any number of processes can serve the same Redis side by side (behind a load balancer).

  --listen HOST:PORT     address to serve on (default 127.0.0.1:8088)
  --redis HOST:PORT      one Redis node (default 127.0.0.1:6379)
  --cluster HOST:PORT[,HOST:PORT...]
                         a Redis Cluster, by one or more of its nodes
  --shards N             shards the players are spread over (default 16); every process of
                         one board must use the same count, and it cannot change once scores
                         are kept
  --key-file PATH        the server key (32 or more random bytes), shared by every process;
                         or the environment's PUDDLE_PANIC_BOARD_KEY_FILE. Required: players'
                         secrets are derived from it
  --min-replicas N       confirm a write only once N replicas hold it (default 0)
  --threads N            requests served at once; a keep-alive connection holds one (default 32)
  --sign-ins-per-minute N
                         sign-ins allowed per client address and minute (default 30)
  --help                 this text

Logs one line per request on standard error: method, path, status, time, player id.
)";
}

Options parseOptions(const std::vector<std::string>& args, const char* keyFileFromEnvironment) {
    Options o;
    // The environment only supplies a starting value, which a later --key-file replaces; a null
    // pointer means it was not set.
    if (keyFileFromEnvironment) o.keyFile = keyFileFromEnvironment;
    bool redisGiven = false;
    bool clusterGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so "--key-file=/a=b" gives the value "/a=b". Arguments without
        // the leading "--" are left whole.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
            // Parsing goes on after --help, so a bad option later in the list still throws.
            continue;
        }
        // Gives the inline value, or else consumes the next argument by advancing the loop's own
        // index. Call it at most once per option, or the second call would swallow the following
        // argument. The next argument is taken as it stands, even when it begins with "--".
        auto take = [&]() {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            return args[++i];
        };
        if (name == "--listen") {
            Endpoint e = endpoint(name, take());
            o.listenHost = e.host;
            o.listenPort = e.port;
        } else if (name == "--redis") {
            o.redis = {endpoint(name, take())};
            redisGiven = true;
        } else if (name == "--cluster") {
            std::string list = take();
            // Clears the default node and any earlier list, so only this option's nodes remain as
            // seeds.
            o.redis.clear();
            std::stringstream in(list);
            // A trailing comma adds no part, but an empty part between two commas still goes to
            // endpoint().
            for (std::string part; std::getline(in, part, ',');) {
                o.redis.push_back(endpoint(name, part));
            }
            if (o.redis.empty()) throw UsageError("--cluster needs at least one HOST:PORT");
            clusterGiven = true;
            o.cluster = true;
        } else if (name == "--shards") {
            o.shards = wholeNumber(name, take(), 1, 16384);
        } else if (name == "--key-file") {
            o.keyFile = take();
        } else if (name == "--min-replicas") {
            o.minReplicas = wholeNumber(name, take(), 0, 16);
        } else if (name == "--threads") {
            o.threads = wholeNumber(name, take(), 1, 4096);
        } else if (name == "--sign-ins-per-minute") {
            o.signInsPerMinute = wholeNumber(name, take(), 1, 1000000000);
        } else {
            // No value has been taken on this branch, so args[i] is still the option as typed,
            // including any "=value".
            throw UsageError("unknown option \"" + args[i] + "\"");
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (redisGiven && clusterGiven) throw UsageError("give --redis or --cluster, not both");
    // Help can be asked for without a key. An empty path, as from "--key-file=", counts as none.
    if (!o.help && o.keyFile.empty()) {
        throw UsageError("no server key: give --key-file PATH or PUDDLE_PANIC_BOARD_KEY_FILE");
    }
    return o;
}

std::string readServerKey(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read the key file " + path);
    // Every byte counts, a final newline included, so processes sharing a key need byte-identical
    // files. The extra parentheses keep this from being parsed as a function declaration.
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (key.size() < 32) {
        // The message gives the key's size but never its content.
        throw UsageError("the key file " + path + " holds " + std::to_string(key.size()) +
                         " bytes; it needs 32 or more random bytes");
    }
    return key;
}

}  // namespace board
