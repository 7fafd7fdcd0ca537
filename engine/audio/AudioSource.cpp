/*
 * Keeps the clip, volume, pitch and loop flag itself and creates a voice only on the first play().
 * Setters store the value and pass it on if a voice exists; ensureVoice() hands the stored values
 * to a new one, so settings made before playing still count.
 */
#include "engine/audio/AudioSource.h"

namespace engine {
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::ensureVoice() {
    if (voice_) return;
    voice_ = audioDevice().createVoice();
    voice_->setClip(clip_);
    voice_->setVolume(volume_);
    voice_->setPitch(pitch_);
    voice_->setLoop(loop_);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
    clip_ = std::move(c);
    if (voice_) voice_->setClip(clip_);
}
void AudioSource::setVolume(float v) {
    volume_ = v;
    if (voice_) voice_->setVolume(v);
}
void AudioSource::setPitch(float p) {
    pitch_ = p;
    if (voice_) voice_->setPitch(p);
}
void AudioSource::setLoop(bool l) {
    loop_ = l;
    if (voice_) voice_->setLoop(l);
}

void AudioSource::play() {
    ++playCount_;
    ensureVoice();
    voice_->play();
}
void AudioSource::stop() {
    if (voice_) voice_->stop();
}
void AudioSource::pause(bool p) {
    if (voice_) voice_->pause(p);
}
bool AudioSource::isPlaying() const { return voice_ && voice_->isPlaying(); }
float AudioSource::time() const { return voice_ ? voice_->time() : 0.f; }

void AudioSource::awake() {
    if (playOnAwake) play();
}

// Drops only the voice; the stored settings stay, and a later play() would create another from
// them.
void AudioSource::onDestroy() { voice_.reset(); }

}  // namespace engine
