#pragma once
// A streamed clip on one OpenAL source: a few short buffers queued in turn and refilled from
// the file as they finish, so a song costs a fraction of a second of samples instead of all of
// them. What it queues is exactly what the clip's looping buffer would play: a clip that starts
// loud fades in over the first few milliseconds of its first pass, and the loop then repeats
// the whole clip, the buffers running across its end without a gap.
#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlStream {
  public:
    // `doubleMono` sends a mono clip as stereo (see OpenAlDevice::acquireBuffer).
    OpenAlStream(std::shared_ptr<AudioClip> clip, bool doubleMono);
    OpenAlStream(const OpenAlStream&) = delete;
    OpenAlStream& operator=(const OpenAlStream&) = delete;
    ~OpenAlStream();  // the source must no longer hold its buffers
    bool ok() const { return ok_; }

    // From the clip's start: the source is stopped, emptied and queued anew (not played).
    // False when nothing could be read.
    bool start(unsigned source, bool loop);
    void setLoop(bool loop) { loop_ = loop; }
    // Once a frame: refills the finished buffers and restarts a source that ran dry before its
    // end. False once the clip has played to its end.
    bool service(unsigned source);
    // Whether more is to be heard (a source that ran dry waits for the next service()).
    bool pending() const { return !queued_.empty() || more(); }
    float time(unsigned source) const;  // seconds into the clip

    // About 0.19 s each at 44.1 kHz: four of them ride out a frame of more than half a second.
    static constexpr std::size_t kBufferFrames = 8192;
    static constexpr std::size_t kBuffers = 4;

  private:
    bool more() const { return loop_ || position_ < frames_; }
    bool fill(unsigned buffer);  // the next stretch into `buffer`; false when there is none

    std::shared_ptr<AudioClip> clip_;
    WavReader reader_;
    std::size_t frames_;
    int channels_;
    bool doubleMono_;
    bool ok_ = false;
    bool loop_ = false;
    std::size_t fade_ = 0;      // frames of fade-in still due from the start
    std::size_t position_ = 0;  // the next frame to queue, within the clip
    std::size_t emitted_ = 0;   // frames queued since the start (for the fade)
    std::array<unsigned, kBuffers> buffers_{};
    std::vector<unsigned> spare_;
    struct Queued {
        unsigned buffer;
        std::size_t from;  // its first frame's place in the clip
    };
    std::deque<Queued> queued_;  // in play order
    std::vector<short> samples_, out_;
};

}  // namespace engine
