/*
 * Plays a clip through a few OpenAL buffers on one source, reading frames shortly before they are
 * heard. start() empties the source and fills the buffers; service() then takes back finished ones
 * and refills them, both through fill(). From start() on, a buffer is either in spare_ or queued
 * on the source with a record in queued_, which must keep the source's order because time() works
 * from its front.
 */
#include "engine/audio/OpenAlStream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AlApi.h"
#include "engine/audio/OpenAlDevice.h"

namespace engine {
namespace {
constexpr int kSilentSample = 64;  // as for the clips held whole
}

// An unreadable or empty clip leaves ok_ false, and then start() refuses and the destructor
// deletes nothing. reader_ takes *clip_ rather than the parameter, which has been moved from by
// then.
OpenAlStream::OpenAlStream(std::shared_ptr<AudioClip> clip, bool doubleMono)
    : clip_(std::move(clip)),
      reader_(*clip_),
      frames_(clip_->frames()),
      channels_(clip_->channels),
      doubleMono_(doubleMono && clip_->channels == 1) {
    if (!reader_.ok() || frames_ == 0 || clip_->sampleRate <= 0) return;
    // Clears any older error, so the check below sees only what GenBuffers did.
    al::api().GetError();
    al::api().GenBuffers(static_cast<ALsizei>(kBuffers), buffers_.data());
    if (al::api().GetError() != AL_NO_ERROR) {
        buffers_.fill(0);
        return;
    }
    samples_.resize(kBufferFrames * channels_);
    if (doubleMono_) out_.resize(kBufferFrames * 2);
    ok_ = true;
}

OpenAlStream::~OpenAlStream() {
    if (ok_) al::api().DeleteBuffers(static_cast<ALsizei>(kBuffers), buffers_.data());
}

bool OpenAlStream::start(unsigned source, bool loop) {
    if (!ok_) return false;
    al::api().SourceStop(source);
    al::api().Sourcei(source, AL_BUFFER, 0);  // a stopped source lets go of its whole queue
    al::api().Sourcei(source, AL_LOOPING, AL_FALSE);
    queued_.clear();
    spare_.assign(buffers_.begin(), buffers_.end());
    loop_ = loop;
    position_ = emitted_ = 0;
    // The same rule as the looping buffer of a clip held whole.
    fade_ = 0;
    // At 44100 Hz this is 220 frames, so a looping clip needs more than 440 to get a fade.
    const auto fade = static_cast<std::size_t>(OpenAlDevice::kStartFadeSeconds *
                                               static_cast<float>(clip_->sampleRate));
    short first[2] = {0, 0};
    if (reader_.read(0, 1, first) != 1) return false;
    bool loudStart = false;
    for (int c = 0; c < channels_; ++c) loudStart |= std::abs(first[c]) > kSilentSample;
    if (loop && loudStart && fade > 0 && frames_ > 2 * fade) fade_ = fade;
    while (!spare_.empty() && fill(spare_.back())) {
        al::api().SourceQueueBuffers(source, 1, &spare_.back());
        spare_.pop_back();
    }
    return !queued_.empty();
}

bool OpenAlStream::fill(unsigned buffer) {
    std::size_t count = 0;
    const std::size_t from = position_;
    while (count < kBufferFrames) {
        if (position_ >= frames_) {
            if (!loop_) break;
            position_ = 0;  // straight on from the clip's start: the seam is just the next frame
        }
        // A read stops at the buffer's room or the clip's end, whichever is nearer. A looping clip
        // of 3000 frames fills 8192 as 3000, 3000 and 2192.
        const std::size_t got =
            reader_.read(position_, std::min(kBufferFrames - count, frames_ - position_),
                         samples_.data() + count * channels_);
        if (got == 0) {
            // Both settings make more() false, so service() stops refilling; frames already read
            // in this call are still queued.
            position_ = frames_;  // the file cannot be read any more: the clip ends here
            loop_ = false;
            break;
        }
        position_ += got;
        count += got;
    }
    if (count == 0) return false;
    // emitted_ keeps counting across the loop, unlike position_, so later passes are not faded.
    // With fade_ at 220, frame 0 is silent, frame 110 halved and frame 220 untouched.
    for (std::size_t i = 0; emitted_ + i < fade_ && i < count; ++i) {
        for (int c = 0; c < channels_; ++c) {
            short& v = samples_[i * channels_ + c];
            v = static_cast<short>(v * static_cast<float>(emitted_ + i) /
                                   static_cast<float>(fade_));
        }
    }
    emitted_ += count;
    const short* data = samples_.data();
    int outChannels = channels_;
    if (doubleMono_) {
        for (std::size_t i = 0; i < count; ++i) out_[2 * i] = out_[2 * i + 1] = samples_[i];
        data = out_.data();
        outChannels = 2;
    }
    al::api().BufferData(buffer, outChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data,
                         static_cast<ALsizei>(count * outChannels * sizeof(short)),
                         clip_->sampleRate);
    queued_.push_back({buffer, from});
    return true;
}

bool OpenAlStream::service(unsigned source) {
    ALint processed = 0;
    al::api().GetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        al::api().SourceUnqueueBuffers(source, 1, &buffer);
        if (!queued_.empty() && queued_.front().buffer == buffer) queued_.pop_front();
        spare_.push_back(buffer);
    }
    while (!spare_.empty() && more() && fill(spare_.back())) {
        al::api().SourceQueueBuffers(source, 1, &spare_.back());
        spare_.pop_back();
    }
    if (queued_.empty()) return false;
    // A paused source reports another state, so it is not started here.
    ALint state = AL_STOPPED;
    al::api().GetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) al::api().SourcePlay(source);  // ran dry in a long frame: go on
    return true;
}

float OpenAlStream::time(unsigned source) const {
    if (queued_.empty()) return 0.f;
    // The offset counts from the first buffer still queued, which is the front here.
    ALint offset = 0;
    al::api().GetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // A buffer may run across the clip's end: one begun at frame 40000 of 44100, 5000 frames in,
    // is at frame 900.
    const std::size_t at = (queued_.front().from + static_cast<std::size_t>(offset)) % frames_;
    return static_cast<float>(static_cast<double>(at) / clip_->sampleRate);
}

}  // namespace engine
