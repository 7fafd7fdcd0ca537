#pragma once
// Timed sequences as C++20 coroutines. A function returning `Sequence` may co_await
// Wait(seconds), NextFrame(), EndOfFrame() or Until(predicate). A sequence does nothing until a
// component starts it; it then runs its first step at once. The scene resumes it later and
// destroys it when it finishes, is cancelled, its object is removed, or the scene ends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class SequenceRunner;

namespace detail {
// Coroutine frames of sequences come from lists of freed frames of the same size class, so a
// sequence started in play reuses the memory of one that ended instead of asking the heap.
void* takeSequenceFrame(std::size_t bytes);
void giveBackSequenceFrame(void* frame, std::size_t bytes) noexcept;
// Frames taken from the heap so far on this thread (the lists never give memory back).
std::size_t sequenceFramesFromHeap();
}  // namespace detail

class Sequence {
  public:
    struct promise_type {
        static void* operator new(std::size_t bytes) { return detail::takeSequenceFrame(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            detail::giveBackSequenceFrame(frame, bytes);
        }
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    // Hands the coroutine over to a runner.
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

  private:
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// Identifies a started sequence; 0 means none. Cancelling a finished one is harmless.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> until;
};

namespace detail {
// Set by the runner while it resumes a sequence; awaiters record their wait in it.
WaitRequest*& currentWait();

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) {
        if (WaitRequest* w = currentWait()) *w = std::move(request);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time, counted from the time of the frame it is awaited in (the last
// frame, between frames): it ends in the first sequence pass at or past that time plus
// `seconds`, and stands still while the time scale is 0.
inline detail::WaitAwaiter Wait(float seconds) { return {{WaitKind::Seconds, seconds, {}}}; }
// Resumes in the sequence pass of the frame after the one it is awaited in, wherever in that
// frame (a contact, a frame hook, a button handler, another sequence) it was awaited.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
// Resumes after this frame has been drawn.
inline detail::WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
// Checked once a frame, from the next frame on.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {{WaitKind::Until, 0, std::move(predicate)}};
}

}  // namespace engine
