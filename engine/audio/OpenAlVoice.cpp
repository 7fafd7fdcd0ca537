#include "engine/audio/OpenAlVoice.h"

#include <cmath>

#include "engine/audio/AlApi.h"
#include "engine/audio/OpenAlDevice.h"

namespace engine {

OpenAlVoice::~OpenAlVoice() {
    if (!device_) return;
    releaseSource();
    device_->forget(this);
}

void OpenAlVoice::setClip(std::shared_ptr<AudioClip> clip) {
    releaseSource();  // before the clip changes: the source's buffer belongs to the old one
    state_.setClip(std::move(clip));
}

void OpenAlVoice::setVolume(float gain) {
    state_.setVolume(gain);
    if (source_) al::api().Sourcef(source_, AL_GAIN, state_.volume());
}

void OpenAlVoice::setPitch(float pitch) {
    state_.setPitch(pitch);
    if (source_) al::api().Sourcef(source_, AL_PITCH, state_.pitch());
}

void OpenAlVoice::setLoop(bool loop) {
    state_.setLoop(loop);
    if (stream_) {
        stream_->setLoop(loop);  // the stream loops by what it queues, never by the source
    } else if (source_) {
        al::api().Sourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlVoice::play() {
    if (!state_.clip()) return;
    state_.play();
    if (!device_) return;
    if (source_ && !stream_ && loopBuffer_ != state_.loop()) releaseSource();  // the other fits
    if (!source_ && !bindSource()) return;  // no source free: the silent clock plays it
    if (stream_) {
        if (stream_->start(source_, state_.loop())) {
            al::api().SourcePlay(source_);
        } else {
            releaseSource();  // the file went away: the silent clock plays it
        }
        return;
    }
    // Rewind first: playing a paused source would resume it instead of starting over.
    al::api().SourceRewind(source_);
    al::api().SourcePlay(source_);
}

void OpenAlVoice::stop() {
    releaseSource();
    state_.stop();
}

void OpenAlVoice::pause(bool paused) {
    state_.pause(paused);
    if (!source_) return;
    const ALint s = sourceState();
    if (paused && s == AL_PLAYING) al::api().SourcePause(source_);
    if (!paused && s == AL_PAUSED) al::api().SourcePlay(source_);
}

bool OpenAlVoice::isPlaying() const {
    if (!source_) return state_.isPlaying();
    const ALint s = sourceState();
    // A stream that ran dry in a long frame is restarted by the next update().
    return s == AL_PLAYING || (stream_ && s == AL_STOPPED && stream_->pending());
}

float OpenAlVoice::time() const {
    if (!source_) return state_.time();
    if (stream_) return stream_->time(source_);
    ALfloat seconds = 0;
    al::api().GetSourcef(source_, AL_SEC_OFFSET, &seconds);
    // The looping buffer runs a few milliseconds past the clip's end before it wraps.
    const float length = state_.clip()->length();
    if (loopBuffer_ && length > 0 && seconds >= length) seconds = std::fmod(seconds, length);
    return seconds;
}

void OpenAlVoice::update(float dt) {
    if (!source_) {
        state_.advance(dt);
    } else if (stream_) {
        if (!stream_->service(source_)) {
            releaseSource();
            state_.stop();
        }
    } else if (sourceState() == AL_STOPPED) {
        // Ran to its end: the source goes back to the pool for someone else.
        releaseSource();
        state_.stop();
    }
}

void OpenAlVoice::detach() {
    if (source_) {
        if (sourceState() == AL_STOPPED && !(stream_ && stream_->pending())) {
            state_.stop();
        } else {
            state_.seek(time());
        }
        releaseSource();
    }
    device_ = nullptr;
}

bool OpenAlVoice::bindSource() {
    const ALuint source = device_->acquireSource();
    if (!source) return false;
    if (state_.clip()->streamed()) {
        auto stream = std::make_unique<OpenAlStream>(state_.clip(), device_->directChannels());
        if (!stream->ok()) {
            device_->releaseSource(source);
            return false;
        }
        al::api().Sourcef(source, AL_GAIN, state_.volume());
        al::api().Sourcef(source, AL_PITCH, state_.pitch());
        al::api().Sourcei(source, AL_LOOPING, AL_FALSE);
        stream_ = std::move(stream);
        source_ = source;
        return true;
    }
    const ALuint buffer = device_->acquireBuffer(state_.clip(), state_.loop());
    if (!buffer) {
        device_->releaseSource(source);
        return false;
    }
    al::api().Sourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    al::api().Sourcef(source, AL_GAIN, state_.volume());
    al::api().Sourcef(source, AL_PITCH, state_.pitch());
    al::api().Sourcei(source, AL_LOOPING, state_.loop() ? AL_TRUE : AL_FALSE);
    source_ = source;
    loopBuffer_ = state_.loop();
    return true;
}

void OpenAlVoice::releaseSource() {
    if (!source_) return;
    const ALuint source = source_;
    source_ = 0;
    device_->releaseSource(source);  // detaches the buffers before they may be deleted
    if (stream_) {
        stream_.reset();
    } else {
        device_->releaseBuffer(state_.clip().get(), loopBuffer_);
    }
}

int OpenAlVoice::sourceState() const {
    ALint s = AL_STOPPED;
    al::api().GetSourcei(source_, AL_SOURCE_STATE, &s);
    return s;
}

}  // namespace engine
