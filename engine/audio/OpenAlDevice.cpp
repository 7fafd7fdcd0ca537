#include "engine/audio/OpenAlDevice.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/AlApi.h"
#include "engine/audio/OpenAlVoice.h"
#include "engine/platform/Log.h"

namespace engine {

static_assert(sizeof(short) == 2, "clips hold 16-bit samples");
static_assert(std::is_same_v<ALuint, unsigned> && std::is_same_v<ALint, int>,
              "the headers name AL objects without the AL headers");

struct OpenAlDevice::Output {
    ALCdevice* device;
    ALCcontext* context;
    bool loopback;
};

namespace {

// OpenAL Soft limits the final mix by itself only for integer output; a float output (the
// usual one) would clip later, in the system's mixer. Ask for its look-ahead limiter always.
constexpr ALCint kLimiter[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE};

ALCcontext* makeContext(ALCdevice* device, std::vector<ALCint> attributes) {
    if (al::api().cIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE)
        attributes.insert(attributes.end(), std::begin(kLimiter), std::end(kLimiter));
    attributes.push_back(0);
    ALCcontext* context = al::api().cCreateContext(device, attributes.data());
    if (context && al::api().cMakeContextCurrent(context) == ALC_TRUE) return context;
    if (context) al::api().cDestroyContext(context);
    return nullptr;
}

// Below this a first sample is silence, and starting there makes no click.
constexpr int kSilentSample = 64;

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::create() {
    if (al::api().error) {
        logLine(std::string("cannot open OpenAL: ") + al::api().error);
        return nullptr;
    }
    ALCdevice* device = al::api().cOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = makeContext(device, {});
    if (!context) {
        al::api().cCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(
        new OpenAlDevice(std::make_unique<Output>(Output{device, context, false})));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::createLoopback(int sampleRate) {
    if (al::api().error) return nullptr;
    if (al::api().cIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        al::api().cGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    ALCcontext* context =
        makeContext(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                             ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate});
    if (!context) {
        al::api().cCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(
        new OpenAlDevice(std::make_unique<Output>(Output{device, context, true})));
}

std::vector<float> OpenAlDevice::render(int frames) {
    if (!output_->loopback || frames <= 0) return {};
    static const auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        al::api().cGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    if (renderSamples) renderSamples(output_->device, out.data(), frames);
    return out;
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<Output> output) : output_(std::move(output)) {
    // A flat 2D game: no distance falloff, and every clip goes to the speakers untouched
    // instead of being panned as virtual sources (see acquireBuffer).
    al::api().DistanceModel(AL_NONE);
    directChannels_ = al::api().IsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    loopPoints_ = al::api().IsExtensionPresent("AL_SOFT_loop_points") == AL_TRUE;
    al::api().Listenerf(AL_GAIN, kMasterGain);
}

OpenAlDevice::~OpenAlDevice() {
    for (OpenAlVoice* voice : voices_) voice->detach();
    voices_.clear();
    if (!sources_.empty())
        al::api().DeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto* list : {&buffers_, &loopBuffers_})
        for (auto& [clip, buffer] : *list) al::api().DeleteBuffers(1, &buffer.id);
    if (al::api().cGetCurrentContext() == output_->context) al::api().cMakeContextCurrent(nullptr);
    al::api().cDestroyContext(output_->context);
    al::api().cCloseDevice(output_->device);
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
    al::api().GetError();
    ALuint source = 0;
    al::api().GenSources(1, &source);
    if (al::api().GetError() != AL_NO_ERROR || source == 0) {
        outOfSources_ = true;  // the limit does not move while the device is open
        return 0;
    }
    al::api().Sourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    al::api().Source3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    if (directChannels_) al::api().Sourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    sources_.push_back(source);
    return source;
}

void OpenAlDevice::releaseSource(ALuint source) {
    al::api().SourceStop(source);
    al::api().Sourcei(source, AL_BUFFER, 0);
    al::api().Sourcei(source, AL_LOOPING, AL_FALSE);
    freeSources_.push_back(source);
}

ALuint OpenAlDevice::acquireBuffer(const std::shared_ptr<AudioClip>& clip, bool looping) {
    if (!clip || !clip->load()) return 0;
    if (clip->channels != 1 && clip->channels != 2) return 0;
    const int channels = clip->channels;
    const std::size_t frames = clip->samples.size() / channels;
    if (frames == 0 || clip->sampleRate <= 0) return 0;
    const auto fade = static_cast<std::size_t>(kStartFadeSeconds * clip->sampleRate);
    bool loudStart = false;
    for (int c = 0; c < channels; ++c) loudStart |= std::abs(clip->samples[c]) > kSilentSample;
    // Only a looping clip that starts loud gets the fading copy; every other use shares one.
    looping = looping && loudStart && loopPoints_ && fade > 0 && frames > 2 * fade;
    auto& list = looping ? loopBuffers_ : buffers_;
    if (auto it = list.find(clip.get()); it != list.end()) {
        ++it->second.users;
        return it->second.id;
    }

    std::vector<short> data(clip->samples.begin(), clip->samples.begin() + frames * channels);
    if (looping) {
        // The fade's stretch plays again, unfaded, after the clip's end, and the loop runs from
        // the fade's end to there: the same clip, started a few milliseconds in.
        data.insert(data.end(), clip->samples.begin(), clip->samples.begin() + fade * channels);
        for (std::size_t i = 0; i < fade; ++i)
            for (int c = 0; c < channels; ++c) {
                short& v = data[i * channels + c];
                v = static_cast<short>(v * static_cast<float>(i) / static_cast<float>(fade));
            }
    }
    const std::size_t dataFrames = data.size() / channels;
    // OpenAL pans a mono source to about 0.6 per speaker; sent as stereo over direct channels
    // a clip plays at exactly the level it was mixed at, which is what the sound design wants.
    int outChannels = channels;
    if (channels == 1 && directChannels_) {
        std::vector<short> doubled(2 * dataFrames);
        for (std::size_t i = 0; i < dataFrames; ++i) doubled[2 * i] = doubled[2 * i + 1] = data[i];
        data = std::move(doubled);
        outChannels = 2;
    }

    al::api().GetError();
    ALuint id = 0;
    al::api().GenBuffers(1, &id);
    if (al::api().GetError() != AL_NO_ERROR) return 0;
    const ALenum format = outChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(data.size() * sizeof(short));
    al::api().BufferData(id, format, data.data(), bytes, clip->sampleRate);
    if (looping) {
        const ALint points[2] = {static_cast<ALint>(fade), static_cast<ALint>(frames + fade)};
        al::api().Bufferiv(id, AL_LOOP_POINTS_SOFT, points);
    }
    if (al::api().GetError() != AL_NO_ERROR) {
        al::api().DeleteBuffers(1, &id);
        return 0;
    }
    list[clip.get()] = Buffer{id, 1};
    return id;
}

void OpenAlDevice::releaseBuffer(const AudioClip* clip, bool looping) {
    // A looping voice may have got the shared buffer (a clip that starts on silence).
    auto& list = looping && loopBuffers_.count(clip) ? loopBuffers_ : buffers_;
    auto it = list.find(clip);
    if (it == list.end() || --it->second.users > 0) return;
    al::api().DeleteBuffers(1, &it->second.id);
    list.erase(it);
}

}  // namespace engine
