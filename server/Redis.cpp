/*
 * Sends Redis commands to the node that owns their slot, over hiredis connections opened on first
 * use, and copies the answers into Reply values. nodes_ keeps one connection per "host:port" name,
 * slotNode_ names the master of each slot, and stale_ says that this map is to be read again
 * before it is next relied on. runAll makes one pipelined pass and passes whatever stayed
 * unanswered to run, which goes through runTogether, where the waits, retries and redirections are
 * handled. Without a cluster, slotNode_ has a single entry and stale_ stays false.
 */
#include "server/Redis.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "server/Keys.h"

namespace board {

// Splits at the last colon, so a host may hold colons itself: "::1:6379" gives host "::1" and port
// 6379.
Endpoint parseEndpoint(const std::string& text) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        throw std::invalid_argument("expected HOST:PORT, got \"" + text + "\"");
    }
    std::string port = text.substr(colon + 1);
    // Five digits at most and nothing but digits: std::stoi then cannot overflow, and the signs
    // and spaces it would accept are refused. "70000" passes here and fails the range check below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
        throw std::invalid_argument("bad port in \"" + text + "\"");
    }
    int p = std::stoi(port);
    if (p < 1 || p > 65535) throw std::invalid_argument("bad port in \"" + text + "\"");
    return {text.substr(0, colon), p};
}

// Owns its connection. A null ctx means the node is known but not connected, which is how it
// starts and how drop leaves it.
struct RedisRouter::Node {
    Endpoint at;
    redisContext* ctx = nullptr;
    ~Node() {
        if (ctx) redisFree(ctx);
    }
};

namespace {

// Copies the whole reply, arrays by recursion, so the caller can free the hiredis reply straight
// away. Nil and the types not listed here come out as Type::Nil.
Reply convert(const redisReply* r) {
    Reply out;
    switch (r->type) {
        case REDIS_REPLY_INTEGER:
            out.type = Reply::Type::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_STRING:
            out.type = Reply::Type::String;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            out.type = Reply::Type::Status;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = Reply::Type::Error;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = Reply::Type::Array;
            out.elements.reserve(r->elements);
            for (size_t i = 0; i < r->elements; ++i) out.elements.push_back(convert(r->element[i]));
            break;
        default: break;
    }
    return out;
}

// Hands a command to hiredis's output buffer. The pointer and length lists are this thread's,
// kept between calls: hiredis copies the arguments before this returns.
void append(redisContext* ctx, const std::vector<std::string>& argv) {
    thread_local std::vector<const char*> ptrs;
    thread_local std::vector<size_t> lens;
    ptrs.clear();
    lens.clear();
    for (const auto& a : argv) {
        // Pointer and length travel separately, so an argument may contain spaces or zero bytes.
        ptrs.push_back(a.data());
        lens.push_back(a.size());
    }
    redisAppendCommandArgv(ctx, static_cast<int>(argv.size()), ptrs.data(), lens.data());
}

// With a start position of 0, rfind can match at the very beginning only and does not search the
// rest.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "MOVED 3999 127.0.0.1:6381" -> "127.0.0.1:6381"
std::string redirectTarget(const std::string& error) {
    auto space = error.rfind(' ');
    return space == std::string::npos ? std::string() : error.substr(space + 1);
}

// Errors that a moment's wait and a fresh slot map can cure: the cluster is between masters.
bool transient(const std::string& error) {
    // READONLY comes from a replica that was asked to write, as after a master was demoted;
    // LOADING from a node still reading its data into memory.
    return startsWith(error, "TRYAGAIN") || startsWith(error, "CLUSTERDOWN") ||
           startsWith(error, "LOADING") || startsWith(error, "READONLY") ||
           startsWith(error, "MASTERDOWN");
}

}  // namespace

// Connects to nothing yet. For a cluster stale_ stays true, so the first command loads the slot
// map.
RedisRouter::RedisRouter(Options options) : options_(std::move(options)) {
    if (options_.seeds.empty()) throw std::invalid_argument("no Redis node given");
    if (!options_.cluster) {
        slotNode_.assign(1, options_.seeds.front().name());
        stale_ = false;
    }
}

// Defined here because destroying the unique_ptrs in nodes_ needs the complete Node type, which
// the header only declares.
RedisRouter::~RedisRouter() = default;

// Gives a connected node, or null when the name does not parse or the connection fails. The map
// holds Nodes by unique_ptr, so a returned pointer survives later insertions.
RedisRouter::Node* RedisRouter::node(const std::string& name) {
    auto it = nodes_.find(name);
    if (it == nodes_.end()) {
        auto n = std::make_unique<Node>();
        try {
            n->at = parseEndpoint(name);
        } catch (const std::invalid_argument&) {
            return nullptr;
        }
        it = nodes_.emplace(name, std::move(n)).first;
    }
    Node* n = it->second.get();
    if (!n->ctx) {
        timeval connectTimeout{1, 0};
        n->ctx = redisConnectWithTimeout(n->at.host.c_str(), n->at.port, connectTimeout);
        // hiredis reports a failed connection in a context with err set, which still has to be
        // freed; null means it could not even allocate one.
        if (!n->ctx || n->ctx->err) {
            if (n->ctx) redisFree(n->ctx);
            n->ctx = nullptr;
            return nullptr;
        }
        // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 µs.
        timeval commandTimeout{options_.commandTimeoutMs / 1000,
                               (options_.commandTimeoutMs % 1000) * 1000};
        redisSetTimeout(n->ctx, commandTimeout);
    }
    return n;
}

// Closes the connection but keeps the Node, so pointers to it stay valid and node() can reconnect.
// Unread replies go with the connection; left there, they would be taken for answers to later
// commands.
void RedisRouter::drop(const std::string& name) {
    auto it = nodes_.find(name);
    if (it != nodes_.end() && it->second->ctx) {
        redisFree(it->second->ctx);
        it->second->ctx = nullptr;
    }
}

// In a cluster, slotNode_ must already be filled and the slot lie below kClusterSlots. The
// reference lasts until the map is replaced.
const std::string& RedisRouter::masterOf(int slot) const {
    if (!options_.cluster) return slotNode_.front();
    return slotNode_[static_cast<size_t>(slot)];
}

void RedisRouter::backoff(int attempt) const {
    // With backoffMs 40 the waits are 40, 80, 160, 320 and then 400 ms. Capping the shift at 8
    // keeps a high attempt number from overflowing.
    int ms = std::min(400, options_.backoffMs << std::min(attempt, 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Takes the first complete map that a node offers. When none does, it returns false and leaves the
// old map in place.
bool RedisRouter::refresh() {
    if (!options_.cluster) return true;
    // Ask the nodes already known first, then the seeds: a seed may be the master that died.
    std::vector<std::string> candidates;
    for (const auto& [name, n] : nodes_) candidates.push_back(name);
    for (const auto& s : options_.seeds) candidates.push_back(s.name());
    for (const auto& name : candidates) {
        Node* n = node(name);
        if (!n) continue;
        auto* raw = static_cast<redisReply*>(redisCommand(n->ctx, "CLUSTER SLOTS"));
        if (!raw) {
            drop(name);
            continue;
        }
        Reply r = convert(raw);
        freeReplyObject(raw);
        if (r.type != Reply::Type::Array || r.elements.empty()) continue;
        // Built aside, so an incomplete answer never overwrites the map in use.
        std::vector<std::string> map(kClusterSlots);
        bool complete = true;
        for (const auto& range : r.elements) {
            if (range.elements.size() < 3) continue;
            const auto& master = range.elements[2];
            if (master.elements.size() < 2) continue;
            std::string host = master.elements[0].str;
            // A node may leave its own host out; the address it was reached at stands in.
            if (host.empty()) host = n->at.host;
            std::string at = host + ":" + std::to_string(master.elements[1].integer);
            for (long long s = range.elements[0].integer; s <= range.elements[1].integer; ++s) {
                if (s >= 0 && s < kClusterSlots) map[static_cast<size_t>(s)] = at;
            }
        }
        // A slot that no range covered is still empty here, and an empty name could not be
        // connected to.
        for (const auto& m : map) complete = complete && !m.empty();
        if (!complete) continue;
        slotNode_ = std::move(map);
        stale_ = false;
        return true;
    }
    return false;
}

Reply RedisRouter::run(int slot, const std::vector<std::string>& argv) {
    return std::move(runTogether(slot, {argv}).front());
}

// Each attempt sends the whole list again, and a lost connection does not tell whether the node
// ran it, so the commands must bear being run twice. The list must not be empty, as the first
// reply is examined.
std::vector<Reply> RedisRouter::runTogether(int slot,
                                            const std::vector<std::vector<std::string>>& commands) {
    std::string askNode;
    for (int attempt = 0; attempt < options_.attempts; ++attempt) {
        // A failed refresh costs the attempt only when there is no map at all. An outdated map is
        // still worth trying, since a MOVED reply corrects it.
        if (stale_ && !refresh() && slotNode_.empty()) {
            backoff(attempt);
            continue;
        }
        std::string target = askNode.empty() ? masterOf(slot) : askNode;
        Node* n = node(target);
        if (!n) {
            stale_ = options_.cluster;
            backoff(attempt);
            continue;
        }
        bool asking = !askNode.empty();
        askNode.clear();
        // ASKING covers just the next command on its connection, so it goes directly ahead of the
        // first. askNode is already cleared: a further attempt follows the slot map again.
        if (asking) redisAppendCommand(n->ctx, "ASKING");
        for (const auto& argv : commands) append(n->ctx, argv);
        std::vector<Reply> replies;
        replies.reserve(commands.size());
        bool lost = false;
        // One read per queued command, ASKING included: two commands after an ASKING take three
        // reads, and the first reply is thrown away.
        for (size_t i = 0; i < commands.size() + (asking ? 1 : 0); ++i) {
            void* raw = nullptr;
            if (redisGetReply(n->ctx, &raw) != REDIS_OK || !raw) {
                lost = true;
                break;
            }
            if (asking && i == 0) {
                freeReplyObject(raw);
                continue;
            }
            replies.push_back(convert(static_cast<redisReply*>(raw)));
            freeReplyObject(raw);
        }
        if (lost) {
            drop(target);
            stale_ = options_.cluster;
            backoff(attempt);
            continue;
        }
        const Reply& r = replies.front();
        if (r.isError() && options_.cluster) {
            if (startsWith(r.str, "MOVED ")) {
                // The slot is corrected at once, so the next attempt goes to the right node even
                // if the refresh that stale_ asks for fails.
                slotNode_[static_cast<size_t>(slot)] = redirectTarget(r.str);
                stale_ = true;
                continue;
            }
            if (startsWith(r.str, "ASK ")) {
                // ASK concerns this request only, while the slot is being moved, so the map stays
                // as it is.
                askNode = redirectTarget(r.str);
                continue;
            }
        }
        if (r.isError() && transient(r.str)) {
            stale_ = options_.cluster;
            backoff(attempt);
            continue;
        }
        return replies;
    }
    throw StoreUnavailable("no Redis node answered");
}

std::vector<Reply> RedisRouter::runAll(const std::vector<Command>& commands) {
    std::vector<Reply> replies(commands.size());
    std::vector<bool> done(commands.size(), false);
    // The result can be ignored: with an old map the pass below still runs, and with none every
    // command falls through to run.
    if (stale_) refresh();
    if (!slotNode_.empty()) {
        // Send every node its share first, then read: the nodes work side by side. A cluster
        // has a handful of masters, so they are told apart by a look through a short list.
        thread_local std::vector<const std::string*> names;
        thread_local std::vector<unsigned> nodeOf;
        names.clear();
        nodeOf.resize(commands.size());
        // names points at strings inside slotNode_, so nothing in this block may refresh or change
        // the map. Masters A, B, A give names {A, B} and nodeOf {0, 1, 0}.
        auto indexOf = [](const std::string& name) {
            for (size_t k = 0; k < names.size(); ++k) {
                if (*names[k] == name) return static_cast<unsigned>(k);
            }
            names.push_back(&name);
            return static_cast<unsigned>(names.size() - 1);
        };
        for (size_t i = 0; i < commands.size(); ++i) {
            nodeOf[i] = indexOf(masterOf(commands[i].slot));
        }
        thread_local std::vector<Node*> sent;
        sent.assign(names.size(), nullptr);
        for (size_t k = 0; k < names.size(); ++k) {
            Node* n = node(*names[k]);
            if (!n) continue;
            for (size_t i = 0; i < commands.size(); ++i) {
                if (nodeOf[i] == k) append(n->ctx, commands[i].argv);
            }
            sent[k] = n;
        }
        for (size_t k = 0; k < names.size(); ++k) {
            Node* n = sent[k];
            if (!n) continue;
            const std::string name = *names[k];
            for (size_t i = 0; i < commands.size(); ++i) {
                // Replies come in the order of appending, and both loops walk i upwards with the
                // same test, so each reply meets its own command.
                if (nodeOf[i] != k) continue;
                void* raw = nullptr;
                if (!n->ctx || redisGetReply(n->ctx, &raw) != REDIS_OK || !raw) {
                    drop(name);
                    stale_ = options_.cluster;
                    break;
                }
                Reply r = convert(static_cast<redisReply*>(raw));
                freeReplyObject(raw);
                bool redirected = r.isError() && (startsWith(r.str, "MOVED ") ||
                                                  startsWith(r.str, "ASK ") || transient(r.str));
                // Goes on reading instead of stopping, because the replies behind this one must be
                // taken off the connection too.
                if (redirected) {
                    stale_ = options_.cluster;
                    continue;
                }
                replies[i] = std::move(r);
                done[i] = true;
            }
        }
    }
    // A command whose node was lost or that was redirected is run again on its own.
    for (size_t i = 0; i < commands.size(); ++i) {
        // These run after the rest of the batch, so commands must not depend on each other's
        // order. If run throws, the replies already collected are lost to the caller.
        if (!done[i]) replies[i] = run(commands[i].slot, commands[i].argv);
    }
    return replies;
}

}  // namespace board
