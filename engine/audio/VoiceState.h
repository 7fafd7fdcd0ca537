#pragma once
// What a voice remembers, and the clock that plays it without a device. The silent backend runs
// entirely on this; an OpenAL voice falls back to it when every source is taken, so the game's
// waits on a sound's end behave the same either way.
#include <memory>

namespace engine {

struct AudioClip;

class VoiceState {
  public:
    void setClip(std::shared_ptr<AudioClip> clip);  // stops and rewinds
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setVolume(float gain);  // clamped to 0..1
    float volume() const { return volume_; }
    void setPitch(float pitch);  // clamped to at least kMinPitch
    float pitch() const { return pitch_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    void play();  // from the start; nothing without a clip
    void stop();
    void pause(bool paused);  // only a playing voice pauses
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return static_cast<float>(position_); }
    void seek(float seconds);  // keeps the play/pause state

    // Moves the position on by dt * pitch seconds of clip; a clip that runs out stops (and
    // rewinds) unless it loops, in which case it wraps.
    void advance(float dt);

    // OpenAL rejects a pitch of 0, so no backend ever uses one.
    static constexpr float kMinPitch = 0.01f;
    static float clampPitch(float pitch);
    static float clampVolume(float gain);

  private:
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;  // seconds; double so long loops do not drift
};

}  // namespace engine
