#pragma once
// The backend used headless and when no sound device opens: nothing is heard, but every voice
// keeps its state and its clock runs on the frame time passed to update().
#include <algorithm>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentVoice;

class SilentDevice : public AudioDevice {
  public:
    SilentDevice() { voices_.reserve(64); }  // room for the voices of a scene's sound sources
    SilentDevice(const SilentDevice&) = delete;
    SilentDevice& operator=(const SilentDevice&) = delete;
    ~SilentDevice() override;  // voices still alive keep their state but stop advancing

    bool silent() const override { return true; }
    std::unique_ptr<AudioVoice> createVoice() override;
    void update(float dt) override;

    // Called by a voice as it is destroyed.
    void forget(SilentVoice* voice) {
        auto it = std::find(voices_.begin(), voices_.end(), voice);
        if (it == voices_.end()) return;
        *it = voices_.back();
        voices_.pop_back();
    }

  private:
    // A list rather than a set: adding a voice then costs no allocation once it has grown.
    std::vector<SilentVoice*> voices_;
};

}  // namespace engine
