/*
 * Supplies the arithmetic behind data placement: a hash that spreads players over shards, the
 * checksum that maps a key or shard to its cluster slot, and the decoding of a stored sorted-set
 * score.
 */
#include "server/Keys.h"

#include <cmath>
#include <vector>

namespace board {

// Relies on unsigned wrap-around at 2^32. Keys::shardOf takes the result modulo the shard count,
// so a different result would look for existing players on other shards.
std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::uint16_t crc16(std::string_view data) {
    std::uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= static_cast<std::uint16_t>(c << 8);
        for (int i = 0; i < 8; ++i) {
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return crc;
}

int keySlot(std::string_view key) {
    auto open = key.find('{');
    if (open != std::string_view::npos) {
        auto close = key.find('}', open + 1);
        if (close != std::string_view::npos && close > open + 1) {
            // For "pp:{pp:3}:board:x" only "pp:3" is hashed.
            key = key.substr(open + 1, close - open - 1);
        }
    }
    return crc16(key) % kClusterSlots;
}

int Keys::slotOf(int shard) {
    static const std::vector<int> slots = [] {
        std::vector<int> table(kClusterSlots);
        for (int s = 0; s < kClusterSlots; ++s) table[static_cast<size_t>(s)] = keySlot(tag(s));
        return table;
    }();
    if (shard >= 0 && shard < kClusterSlots) return slots[static_cast<size_t>(shard)];
    return keySlot(tag(shard));
}

// Undoes encodeEntry: score 5 played at 100 is stored as -(5 * 2^32 + 2^32 - 101), so the floor
// gives 5 and the rest, 2^32 - 101, gives back 100.
Entry decodeEntry(double stored) {
    double v = -stored;
    double score = std::floor(v / kScoreUnit);
    double rest = v - score * kScoreUnit;
    return {static_cast<std::int64_t>(score), static_cast<std::int64_t>(kScoreUnit - 1 - rest)};
}

}  // namespace board
