#include "engine/audio/VoiceState.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"

namespace engine {

void VoiceState::setClip(std::shared_ptr<AudioClip> clip) {
    stop();
    clip_ = std::move(clip);
}

void VoiceState::setVolume(float gain) { volume_ = clampVolume(gain); }

void VoiceState::setPitch(float pitch) { pitch_ = clampPitch(pitch); }

void VoiceState::play() {
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
}

void VoiceState::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void VoiceState::pause(bool paused) {
    if (playing_) paused_ = paused;
}

void VoiceState::seek(float seconds) {
    const double length = clip_ ? clip_->length() : 0.0;
    position_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0;
}

void VoiceState::advance(float dt) {
    if (!isPlaying() || !(dt > 0)) return;
    const double length = clip_->length();
    // Less than half a frame left is nothing left to hear; this also absorbs the rounding of
    // many small frame times summing to exactly the clip's length.
    const double end = length - 0.5 / std::max(clip_->sampleRate, 1);
    position_ += static_cast<double>(dt) * pitch_;
    if (position_ < end) return;
    if (!loop_) {
        stop();
    } else if (length > 0) {
        position_ = std::fmod(position_, length);
        if (position_ >= end) position_ = 0;
    } else {
        position_ = 0;
    }
}

float VoiceState::clampPitch(float pitch) {
    return std::isfinite(pitch) ? std::max(pitch, kMinPitch) : 1.f;
}

float VoiceState::clampVolume(float gain) {
    return gain > 0 ? std::min(gain, 1.f) : 0.f;  // NaN ends up silent, not loud
}

}  // namespace engine
