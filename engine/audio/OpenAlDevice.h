#pragma once
// The OpenAL Soft backend. Internal to engine/audio: the rest of the game sees AudioDevice only.
// A device may be opened on another thread (the window opens it while the renderer starts) but
// is then used from the game's main thread only, and only one device is open at a time (the
// device makes its context current for the whole process).
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlVoice;

class OpenAlDevice : public AudioDevice {
  public:
    // Opens the default output; nullptr when there is no device or no context to be had.
    static std::unique_ptr<OpenAlDevice> create();
    // Mixes into memory instead of a speaker (stereo, 32-bit float, `sampleRate`), through the
    // same master gain and limiter: what a player would hear, for tests and measurements.
    // nullptr when OpenAL has no loopback device.
    static std::unique_ptr<OpenAlDevice> createLoopback(int sampleRate = 44100);
    // A loopback device's next `frames` sample frames, interleaved left and right, unclamped
    // (1 is full scale). Empty on a device that plays to a speaker.
    std::vector<float> render(int frames);

    // The whole mix's level. Music, a quick click's press and release and a landing or two can
    // stack to about 1.3 at the levels the scenes set; this keeps such stacks below full scale,
    // and the output limiter catches whatever more piles up, so nothing clips.
    static constexpr float kMasterGain = 0.7f;
    // A clip that does not start on silence (a seamless song loop) would click on every start:
    // it fades in over this long, and only on its first pass.
    static constexpr float kStartFadeSeconds = 0.005f;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;
    // Voices still alive fall silent but keep their state; every source and buffer is freed.
    ~OpenAlDevice() override;

    bool silent() const override { return false; }
    std::unique_ptr<AudioVoice> createVoice() override;
    // Hands back the sources of voices that have finished, and runs the clocks of voices
    // that found no free source.
    void update(float dt) override;

    // For voices. A source comes from a pool that OpenAL limits (256 by default); 0 means none
    // is free. A buffer is shared by every source that plays the same clip, and deleted when
    // the last of them lets go; 0 means the clip could not be uploaded. Names are ALuint.
    unsigned acquireSource();
    void releaseSource(unsigned source);
    // A short clip opened from a file is decoded here, the first time it plays; a streamed
    // clip has no buffer of its own (0). `looping` picks the buffer a looping source plays: for a
    // clip that starts loud, a copy that fades in once and then loops over the whole clip,
    // seamlessly.
    unsigned acquireBuffer(const std::shared_ptr<AudioClip>& clip, bool looping = false);
    void releaseBuffer(const AudioClip* clip, bool looping = false);
    void forget(OpenAlVoice* voice) { voices_.erase(voice); }
    bool directChannels() const { return directChannels_; }

    std::size_t sourceCount() const { return sources_.size(); }  // ever generated
    std::size_t bufferCount() const { return buffers_.size() + loopBuffers_.size(); }  // alive now

  private:
    struct Output;  // the ALC device and its context, whose types stay with the AL headers
    explicit OpenAlDevice(std::unique_ptr<Output> output);

    struct Buffer {
        unsigned id = 0;
        int users = 0;
    };

    std::unique_ptr<Output> output_;
    bool directChannels_ = false;
    bool loopPoints_ = false;
    bool outOfSources_ = false;
    std::vector<unsigned> sources_;
    std::vector<unsigned> freeSources_;
    // Keyed by address: a clip stays alive while a voice holding it has a source, so an address
    // in use cannot be handed to a new clip.
    std::unordered_map<const AudioClip*, Buffer> buffers_, loopBuffers_;
    std::unordered_set<OpenAlVoice*> voices_;
};

}  // namespace engine
