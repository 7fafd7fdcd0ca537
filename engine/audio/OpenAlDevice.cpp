#include "engine/audio/OpenAlDevice.h"

#include <AL/alext.h>

#include <type_traits>

#include "engine/audio/OpenAlVoice.h"

namespace engine {

static_assert(sizeof(short) == 2, "clips hold 16-bit samples");
static_assert(std::is_same_v<ALuint, unsigned> && std::is_same_v<ALint, int>,
              "the headers name AL objects without the AL headers");

struct OpenAlDevice::Output {
    ALCdevice* device;
    ALCcontext* context;
};

std::unique_ptr<OpenAlDevice> OpenAlDevice::create() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(
        new OpenAlDevice(std::make_unique<Output>(Output{device, context})));
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<Output> output) : output_(std::move(output)) {
    // A flat 2D game: no distance falloff, and every clip goes to the speakers untouched
    // instead of being panned as virtual sources (see acquireBuffer).
    alDistanceModel(AL_NONE);
    directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
}

OpenAlDevice::~OpenAlDevice() {
    for (OpenAlVoice* voice : voices_) voice->detach();
    voices_.clear();
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    if (alcGetCurrentContext() == output_->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(output_->context);
    alcCloseDevice(output_->device);
}

std::unique_ptr<AudioVoice> OpenAlDevice::createVoice() {
    auto voice = std::make_unique<OpenAlVoice>(this);
    voices_.insert(voice.get());
    return voice;
}

void OpenAlDevice::update(float dt) {
    for (OpenAlVoice* voice : voices_) voice->update(dt);
}

ALuint OpenAlDevice::acquireSource() {
    if (!freeSources_.empty()) {
        const ALuint source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    if (outOfSources_) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        outOfSources_ = true;  // the limit does not move while the device is open
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    if (directChannels_) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    sources_.push_back(source);
    return source;
}

void OpenAlDevice::releaseSource(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    freeSources_.push_back(source);
}

ALuint OpenAlDevice::acquireBuffer(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return 0;
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
        ++it->second.users;
        return it->second.id;
    }
    if (clip->channels != 1 && clip->channels != 2) return 0;
    const std::size_t frames = clip->samples.size() / clip->channels;
    if (frames == 0 || clip->sampleRate <= 0) return 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // OpenAL pans a mono source to about 0.6 per speaker; sent as stereo over direct channels
    // a clip plays at exactly the level it was mixed at, which is what the sound design wants.
    std::vector<short> doubled;
    const short* data = clip->samples.data();
    int channels = clip->channels;
    if (channels == 1 && directChannels_) {
        doubled.resize(2 * frames);
        for (std::size_t i = 0; i < frames; ++i) doubled[2 * i] = doubled[2 * i + 1] = data[i];
        data = doubled.data();
        channels = 2;
    }
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(frames * channels * sizeof(short));
    alBufferData(id, format, data, bytes, clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = Buffer{id, 1};
    return id;
}

void OpenAlDevice::releaseBuffer(const AudioClip* clip) {
    auto it = buffers_.find(clip);
    if (it == buffers_.end() || --it->second.users > 0) return;
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
}

}  // namespace engine
