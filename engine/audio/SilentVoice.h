#pragma once
// A voice of the silent backend: all state, no sound.
#include <cstddef>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceState.h"

namespace engine {

class SilentDevice;

class SilentVoice : public AudioVoice {
  public:
    explicit SilentVoice(SilentDevice* device) : device_(device) {}
    SilentVoice(const SilentVoice&) = delete;
    SilentVoice& operator=(const SilentVoice&) = delete;
    ~SilentVoice() override;
    // A source gets a voice on its first sound, and a ball's source lives one game: the memory
    // of voices gone is handed to the next ones, so steady play allocates none.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    void setClip(std::shared_ptr<AudioClip> clip) override { state_.setClip(std::move(clip)); }
    void setVolume(float gain) override { state_.setVolume(gain); }
    void setPitch(float pitch) override { state_.setPitch(pitch); }
    void setLoop(bool loop) override { state_.setLoop(loop); }
    void play() override { state_.play(); }
    void stop() override { state_.stop(); }
    void pause(bool paused) override { state_.pause(paused); }
    bool isPlaying() const override { return state_.isPlaying(); }
    float time() const override { return state_.time(); }

    // For the device: one frame's time, and the device going away before the voice.
    void advance(float dt) { state_.advance(dt); }
    void detach() { device_ = nullptr; }

  private:
    SilentDevice* device_;
    VoiceState state_;
};

}  // namespace engine
