#pragma once
// Least-recently-used map with a bound on entry count and on total cost (pixels, for the
// texture caches), so caches of sprites at many sizes or of ever-changing labels stay flat.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
  public:
    LruCache(size_t maxEntries, size_t maxCost) : maxEntries_(maxEntries), maxCost_(maxCost) {}

    // The cached value, marked as used in `frame`; null when absent.
    Value* find(const Key& key, uint64_t frame) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->frame = frame;
        return &it->second->value;
    }

    // Whether `key` is held, without marking it used.
    bool contains(const Key& key) const { return index_.count(key) != 0; }

    // Adds (or replaces) an entry, then evicts the least recently used ones over the bounds.
    // Entries used in `frame` survive a cost overflow of up to twice the budget, so one busy
    // frame does not throw away what it is about to draw again; the new entry always survives.
    Value& insert(const Key& key, Value value, size_t cost, uint64_t frame) {
        erase(key);
        order_.push_front(Entry{key, std::move(value), cost, frame});
        index_.emplace(key, order_.begin());
        cost_ += cost;
        trim(frame, 0, 0, 1);
        return order_.front().value;
    }

    // Evicts as insert would for a new entry of `cost`, before the entry is made: what it will
    // displace is gone while it is being built (a texture's raster and upload need several
    // times its own size for a moment).
    void makeRoom(size_t cost, uint64_t frame) { trim(frame, cost, 1, 0); }
    void erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        cost_ -= it->second->cost;
        order_.erase(it->second);
        index_.erase(it);
    }

    void clear() {
        index_.clear();
        order_.clear();
        cost_ = 0;
    }

    // A new bound on the total cost, applied from the next insert on.
    void setMaxCost(size_t maxCost) { maxCost_ = maxCost; }

    size_t size() const { return index_.size(); }
    size_t cost() const { return cost_; }
    // The cost of every entry evicted over the bounds so far.
    size_t evicted() const { return evicted_; }

  private:
    struct Entry {
        Key key;
        Value value;
        size_t cost;
        uint64_t frame;
    };

    // Evicts the oldest entries past the bounds, counting `moreCost` and `moreEntries` of an
    // entry about to be added; the newest `keep` entries stay whatever they cost.
    void trim(uint64_t frame, size_t moreCost, size_t moreEntries, size_t keep) {
        while (order_.size() > keep) {
            const Entry& oldest = order_.back();
            const bool tooMany = order_.size() + moreEntries > maxEntries_;
            const size_t cost = cost_ + moreCost;
            const bool tooCostly =
                cost > maxCost_ && (oldest.frame != frame || cost > 2 * maxCost_);
            if (!tooMany && !tooCostly) break;
            cost_ -= oldest.cost;
            evicted_ += oldest.cost;
            index_.erase(oldest.key);
            order_.pop_back();
        }
    }

    size_t maxEntries_;
    size_t maxCost_;
    size_t cost_ = 0;
    size_t evicted_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace engine
