#pragma once
// Where the board's data lives. A player belongs to one shard, and every key of a shard carries
// the hash tag {pp:<shard>}, so a shard's keys share one cluster slot: a report's script touches
// keys of one node only, and the board splits over the cluster shard by shard.
#include <cstdint>
#include <string>
#include <string_view>

namespace board {

constexpr int kClusterSlots = 16384;

std::uint32_t fnv1a(std::string_view text);
// The cluster's CRC16 (XMODEM: polynomial 0x1021, start 0).
std::uint16_t crc16(std::string_view data);
// The cluster slot of a key: the CRC16 of its hash tag (the text between the first '{' and the
// next '}', when that is not empty) or of the whole key.
int keySlot(std::string_view key);

class Keys {
  public:
    explicit Keys(int shards) : shards_(shards) {}
    int shards() const { return shards_; }
    int shardOf(std::string_view playerId) const {
        return static_cast<int>(fnv1a(playerId) % static_cast<std::uint32_t>(shards_));
    }
    static std::string tag(int shard) { return "pp:{pp:" + std::to_string(shard) + "}:"; }
    // Looked up in a table made once: it is asked for every shard of every rank.
    static int slotOf(int shard);

    static std::string board(int shard, std::string_view name) {
        std::string key;
        boardInto(key, shard, name);
        return key;
    }
    // The same, written over `key` (which keeps its room).
    static void boardInto(std::string& key, int shard, std::string_view name) {
        key.assign("pp:{pp:").append(std::to_string(shard)).append("}:board:").append(name);
    }
    static std::string player(int shard, std::string_view id) {
        return tag(shard) + "player:" + std::string(id);
    }
    static std::string report(int shard, std::string_view id, std::string_view reportId) {
        return tag(shard) + "reports:" + std::string(id) + ":" + std::string(reportId);
    }
    static std::string bucket(int shard, std::string_view id) {
        return tag(shard) + "bucket:" + std::string(id);
    }
    static std::string signIns(int shard, std::string_view address) {
        return tag(shard) + "signin:" + std::string(address);
    }

  private:
    int shards_;
};

// A board entry's sorted-set score. Redis orders equal scores by member, ascending, and only an
// ascending range keeps that order for ties, so the entry is stored negated: the most negative
// value is the best score, and among equal scores the earliest date (the date is kept as its
// distance from 2^32, so an earlier date makes a larger magnitude). Whole numbers up to 2^42:
// exact in a double.
constexpr double kScoreUnit = 4294967296.0;  // 2^32
inline double encodeEntry(std::int64_t score, std::int64_t playedAt) {
    return -(static_cast<double>(score) * kScoreUnit +
             (kScoreUnit - 1 - static_cast<double>(playedAt)));
}
struct Entry {
    std::int64_t score = 0;
    std::int64_t playedAt = 0;
};
Entry decodeEntry(double stored);
// The sorted-set bound below which every entry has a best strictly above `score`.
inline double strictlyAbove(std::int64_t score) {
    return -(static_cast<double>(score + 1) * kScoreUnit);
}

}  // namespace board
