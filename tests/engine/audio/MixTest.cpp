// What the player hears, mixed by OpenAL into memory (its loopback device needs no sound card):
// no stack of sounds goes past full scale, and a song that starts loud fades in once and then
// loops seamlessly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr float kFullScale = 32767.f / 32768.f;  // the loudest 16-bit sample

float peakOf(const std::vector<float>& mix) {
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    return peak;
}

std::unique_ptr<OpenAlDevice> loopback() {
    auto device = OpenAlDevice::createLoopback(kRate);
    EXPECT_NE(device, nullptr) << "OpenAL Soft mixes into memory with no sound card";
    return device;
}

std::unique_ptr<AudioVoice> voice(OpenAlDevice& device, std::shared_ptr<AudioClip> clip,
                                  float volume, bool loop = false) {
    auto v = device.createVoice();
    v->setClip(std::move(clip));
    v->setVolume(volume);
    v->setLoop(loop);
    return v;
}

struct StackCase {
    const char* what;
    float song, press, release;
    float ceiling;  // the loudest sample allowed
};

TEST(Mix, APressAndReleaseInOneFrameOverTheLoudestSongStayBelowFullScale) {
    // The loudest song, from a little before its loudest sample on: the worst moment to click.
    std::shared_ptr<AudioClip> loudest;
    size_t loudestAt = 0;
    int loudestValue = 0;
    for (const char* name : {"song_play", "song_hard", "song_menu", "song_gameover"}) {
        auto clip = sounds().get(name);
        ASSERT_GT(clip->samples.size(), 0u) << name;
        for (size_t i = 0; i < clip->samples.size(); ++i)
            if (std::abs(clip->samples[i]) > loudestValue) {
                loudestValue = std::abs(clip->samples[i]);
                loudestAt = i;
                loudest = clip;
            }
    }
    ASSERT_EQ(loudest->channels, 1);
    const size_t lead = kRate / 20;  // the click lands anywhere in the 50 ms before the peak
    auto moment = std::make_shared<AudioClip>();
    moment->sampleRate = loudest->sampleRate;
    const size_t from = loudestAt > lead ? loudestAt - lead : 0;
    moment->samples.assign(
        loudest->samples.begin() + static_cast<long>(from),
        loudest->samples.begin() +
            static_cast<long>(std::min(loudest->samples.size(), from + 3 * lead)));

    const StackCase cases[] = {
        // The master gain leaves room for this stack: nothing reaches full scale.
        {"at the levels the scenes set", 0.55f, 0.5f, 0.45f, kFullScale},
        // Past the headroom the output limiter holds the mix at full scale, never over.
        {"everything at full volume", 1.f, 1.f, 1.f, 1.f},
    };
    auto device = loopback();
    ASSERT_NE(device, nullptr);
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.what);
        float peak = 0;
        for (int ms = 0; ms <= 50; ms += 2) {
            auto song = voice(*device, moment, c.song);
            auto press = voice(*device, sounds().get("button_press"), c.press);
            auto release = voice(*device, sounds().get("button_release"), c.release);
            song->play();
            peak = std::max(peak, peakOf(device->render(kRate * ms / 1000)));
            press->play();
            release->play();
            peak = std::max(peak, peakOf(device->render(kRate / 10)));
        }
        EXPECT_LE(peak, c.ceiling);
        EXPECT_GT(peak, 0.4f) << "loud, not silenced";
    }
}

TEST(Mix, ASongThatStartsLoudFadesInOnceThenLoopsWholeAndSeamless) {
    // A cosine starts on its crest: without a fade the first sample is a click.
    constexpr int kPeriod = 100, kLength = 88 * kPeriod;
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = kRate;
    for (int i = 0; i < kLength; ++i)
        clip->samples.push_back(static_cast<short>(16000 * std::cos(2 * M_PI * i / kPeriod)));
    auto device = loopback();
    ASSERT_NE(device, nullptr);
    auto song = voice(*device, clip, 1.f, true);
    song->play();
    const std::vector<float> mix = device->render(3 * kLength + 1000);
    std::vector<float> left;
    for (size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);

    const float level = 16000.f / 32768.f * OpenAlDevice::kMasterGain;
    const auto first = std::find_if(left.begin(), left.end(), [](float v) { return v != 0; });
    ASSERT_NE(first, left.end());
    EXPECT_LT(std::abs(*first), 0.05f * level) << "starts from silence";
    EXPECT_NEAR(peakOf(left), level, 0.02f * level) << "then plays at its own level";

    // After the fade, every pass sounds the same: the loop holds the whole clip, once.
    const auto start = static_cast<size_t>(first - left.begin());
    const size_t fade = static_cast<size_t>(OpenAlDevice::kStartFadeSeconds * kRate) + 2;
    float passDifference = 0;
    for (size_t i = start + fade; i < start + 2 * kLength; ++i)
        passDifference = std::max(passDifference, std::abs(left[i + kLength] - left[i]));
    EXPECT_LT(passDifference, 1e-3f);
    EXPECT_LT(song->time(), clip->length()) << "the clock stays within the clip";
}

}  // namespace
}  // namespace engine
