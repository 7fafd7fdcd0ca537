#pragma once
// A sound source on an object: clip, volume, pitch, loop, play and stop.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool l);
    bool playOnAwake = false;

    void play();
    void stop();
    void pause(bool paused);
    bool isPlaying() const;
    float time() const;
    int playCount() const { return playCount_; }  // how often play() was called (for tests, bots)

    void awake() override;
    void onDestroy() override;

  private:
    void ensureVoice();
    std::unique_ptr<AudioVoice> voice_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false;
    int playCount_ = 0;
};

// The current run's device every source plays through; the app sets it (silent by default,
// opened on first use). Defined by engine/runtime/Runtime.cpp.
AudioDevice& audioDevice();
void setAudioDevice(std::unique_ptr<AudioDevice> device);

}  // namespace engine
