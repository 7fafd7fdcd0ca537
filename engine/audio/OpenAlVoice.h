#pragma once
// A voice of the OpenAL backend. It holds an AL source only while playing or paused; when the
// pool has none free it plays silently on its own clock, so its state stays right regardless.
// A streamed clip (a song) plays through a queue of buffers of its own, refilled in update().
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OpenAlStream.h"
#include "engine/audio/VoiceState.h"

namespace engine {

class OpenAlDevice;

class OpenAlVoice : public AudioVoice {
  public:
    explicit OpenAlVoice(OpenAlDevice* device) : device_(device) {}
    OpenAlVoice(const OpenAlVoice&) = delete;
    OpenAlVoice& operator=(const OpenAlVoice&) = delete;
    ~OpenAlVoice() override;

    void setClip(std::shared_ptr<AudioClip> clip) override;
    void setVolume(float gain) override;
    void setPitch(float pitch) override;
    void setLoop(bool loop) override;
    void play() override;
    void stop() override;
    void pause(bool paused) override;
    bool isPlaying() const override;
    float time() const override;

    // For the device: once a frame, and when it closes before the voice goes.
    void update(float dt);
    void detach();

    bool hasSource() const { return source_ != 0; }

  private:
    bool bindSource();  // false when no source or buffer could be had
    void releaseSource();
    int sourceState() const;  // an AL_ source state

    OpenAlDevice* device_;
    VoiceState state_;     // the truth when there is no source; the settings to apply when there is
    unsigned source_ = 0;  // the AL source's name
    bool loopBuffer_ = false;               // the source plays the clip's looping buffer
    std::unique_ptr<OpenAlStream> stream_;  // instead of a buffer, for a streamed clip
};

}  // namespace engine
