#include "engine/core/SequenceRunner.h"

#include <algorithm>
#include <array>
#include <new>

namespace engine {

namespace detail {
WaitRequest*& currentWait() {
    static WaitRequest* w = nullptr;
    return w;
}

namespace {
// Size classes of 64 bytes up to 4 KiB; a larger frame goes straight to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;
struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    std::array<FreeFrame*, kClasses> free{};
    std::size_t fromHeap = 0;
};
// Made once per thread and never destroyed: a sequence may end after static destructors ran.
FramePool& pool() {
    thread_local FramePool* p = new FramePool;
    return *p;
}
std::size_t classOf(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes; }
}  // namespace

void* takeSequenceFrame(std::size_t bytes) {
    const std::size_t c = classOf(bytes);
    FramePool& p = pool();
    if (c >= kClasses) return ::operator new(bytes);
    if (FreeFrame* f = p.free[c]) {
        p.free[c] = f->next;
        return f;
    }
    ++p.fromHeap;
    return ::operator new(c* kClassBytes);
}

void giveBackSequenceFrame(void* frame, std::size_t bytes) noexcept {
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    FramePool& p = pool();
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = p.free[c];
    p.free[c] = f;
}

std::size_t sequenceFramesFromHeap() { return pool().fromHeap; }
}  // namespace detail

// Room for the sequences a scene in play runs at once and the depth to which they start one
// another, so a fresh scene's lists do not grow in its first frames.
SequenceRunner::SequenceRunner() {
    entries_.reserve(64);
    incoming_.reserve(16);
    inFlight_.reserve(16);
}

SequenceRunner::~SequenceRunner() { clear(); }

void SequenceRunner::resume(Entry& e) {
    WaitRequest* saved = detail::currentWait();
    WaitRequest next;
    detail::currentWait() = &next;
    ++depth_;
    inFlight_.push_back(&e);
    e.handle.resume();
    inFlight_.pop_back();
    --depth_;
    detail::currentWait() = saved;
    if (e.handle.done() || e.dead) {
        e.dead = true;
        return;
    }
    e.wait = std::move(next);
    e.suspendedFrame = frame_;
    if (e.wait.kind == WaitKind::Seconds) e.resumeAt = gameTime_ + e.wait.seconds;
}

SequenceHandle SequenceRunner::start(Sequence sequence, GameObject* owner, const void* starter) {
    if (!sequence.valid()) return {};
    Entry e{nextId_++, sequence.release(), owner, starter, {}, 0, frame_, false};
    const SequenceHandle handle{e.id};
    // The entry is resumed from the incoming list: a sequence may start others (or cancel
    // itself) during its first step, which must not move it while it runs.
    incoming_.push_back(std::move(e));
    const size_t index = incoming_.size() - 1;
    {
        Entry& ref = incoming_[index];
        Entry copy = std::move(ref);
        ref.handle = {};
        ref.dead = true;
        resume(copy);
        // The copy now carries the state; put it back where it belongs.
        incoming_[index] = std::move(copy);
    }
    if (depth_ == 0) sweep();
    return handle;
}

template <class Pred>
void SequenceRunner::markDead(Pred pred) {
    // A sequence cancelled while it runs is only marked; its frame is destroyed once it has
    // suspended, never from inside itself.
    for (auto* list : {&entries_, &incoming_})
        for (Entry& e : *list)
            if (e.handle && pred(e)) e.dead = true;
    for (Entry* e : inFlight_)
        if (pred(*e)) e->dead = true;
    if (depth_ == 0) sweep();
}

void SequenceRunner::cancel(SequenceHandle handle) {
    if (handle) markDead([&](const Entry& e) { return e.id == handle.id; });
}

void SequenceRunner::cancelOwnedBy(const GameObject* owner) {
    markDead([&](const Entry& e) { return e.owner == owner; });
}

void SequenceRunner::cancelStartedBy(const void* starter) {
    markDead([&](const Entry& e) { return e.starter == starter; });
}

bool SequenceRunner::running(SequenceHandle handle) const {
    for (auto* list : {&entries_, &incoming_})
        for (const Entry& e : *list)
            if (e.id == handle.id && !e.dead) return true;
    for (const Entry* e : inFlight_)
        if (e->id == handle.id && !e->dead) return true;
    return false;
}

void SequenceRunner::beginFrame(double gameTime, uint64_t frame) {
    gameTime_ = gameTime;
    frame_ = frame;
}

void SequenceRunner::tick(double gameTime, uint64_t frame) {
    gameTime_ = gameTime;
    frame_ = frame;
    sweep();
    ++depth_;
    // Index loop: entries resumed here may start new ones, which land in incoming_.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.suspendedFrame >= frame) continue;
        bool ready = false;
        switch (e.wait.kind) {
            // A microsecond of slack: frame times summed in floats must not push a wait that
            // ends exactly on a frame to the frame after.
            case WaitKind::Seconds: ready = gameTime_ >= e.resumeAt - 1e-6; break;
            case WaitKind::NextFrame:
            case WaitKind::None: ready = true; break;
            case WaitKind::Until: ready = !e.wait.until || e.wait.until(); break;
            case WaitKind::EndOfFrame: break;
        }
        if (ready && !e.dead) {
            Entry copy = std::move(e);
            entries_[i].handle = {};
            entries_[i].dead = true;
            resume(copy);
            entries_[i] = std::move(copy);
        }
    }
    --depth_;
    sweep();
}

void SequenceRunner::endOfFrame(uint64_t frame) {
    frame_ = frame;
    sweep();
    ++depth_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.wait.kind != WaitKind::EndOfFrame) continue;
        // A wait for the end of the frame set during this pass belongs to the next frame.
        if (e.suspendedFrame > frame) continue;
        Entry copy = std::move(e);
        entries_[i].handle = {};
        entries_[i].dead = true;
        resume(copy);
        // Resumed at the end of frame N; what it waits for next counts from frame N + 1.
        copy.suspendedFrame = std::max(copy.suspendedFrame, frame);
        if (copy.wait.kind == WaitKind::EndOfFrame) copy.suspendedFrame = frame + 1;
        entries_[i] = std::move(copy);
    }
    --depth_;
    sweep();
}

void SequenceRunner::sweep() {
    for (Entry& e : incoming_) entries_.push_back(std::move(e));
    incoming_.clear();
    auto dead = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.dead) return false;
        if (e.handle) e.handle.destroy();
        e.handle = {};
        return true;
    });
    entries_.erase(dead, entries_.end());
}

void SequenceRunner::clear() {
    for (auto* list : {&entries_, &incoming_})
        for (Entry& e : *list)
            if (e.handle) e.handle.destroy();
    entries_.clear();
    incoming_.clear();
}

}  // namespace engine
