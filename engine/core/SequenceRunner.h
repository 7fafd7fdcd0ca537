#pragma once
// Owns the running sequences of one scene and resumes them at the right points of the frame.
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;

class SequenceRunner {
  public:
    SequenceRunner();
    ~SequenceRunner();
    // Runs the first step at once. The sequence belongs to `owner` (may be null).
    SequenceHandle start(Sequence sequence, GameObject* owner, const void* starter);
    void cancel(SequenceHandle handle);
    void cancelOwnedBy(const GameObject* owner);
    void cancelStartedBy(const void* starter);
    bool running(SequenceHandle handle) const;

    // Marks the start of frame `frame` at scaled time `gameTime`, before anything of the frame
    // runs. What a physics contact, a frame hook or a button handler starts then counts its
    // waits from this frame: a one-frame wait ends in the next frame's pass, and a game-time
    // wait counts from this frame's time, not the last one's.
    void beginFrame(double gameTime, uint64_t frame);
    // Resumes what waits for game time, a frame or a predicate. `gameTime` is scaled time.
    void tick(double gameTime, uint64_t frame);
    // Resumes what waits for the end of the frame.
    void endOfFrame(uint64_t frame);
    void clear();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        uint64_t id;
        std::coroutine_handle<Sequence::promise_type> handle;
        GameObject* owner;
        const void* starter;
        WaitRequest wait;
        double resumeAt = 0;
        uint64_t suspendedFrame = 0;
        bool dead = false;
    };
    void resume(Entry& e);
    void sweep();
    template <class Pred>
    void markDead(Pred pred);

    std::vector<Entry> entries_;
    std::vector<Entry> incoming_;   // started while the runner iterates
    std::vector<Entry*> inFlight_;  // being resumed right now (moved out of the lists)
    uint64_t nextId_ = 1;
    double gameTime_ = 0;
    uint64_t frame_ = 0;
    int depth_ = 0;
};

}  // namespace engine
