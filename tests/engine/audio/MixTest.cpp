// What the player hears, mixed by OpenAL into memory (its loopback device needs no sound card):
// no stack of sounds goes past full scale, and a song that starts loud fades in once and then
// loops seamlessly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/platform/Files.h"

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
        // Decoded whole here: the library's songs are streamed and hold no samples.
        auto clip = AudioClip::loadWav(soundDir() + "/" + name + ".wav");
        ASSERT_NE(clip, nullptr) << name;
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

// A 16-bit PCM WAV of `clip`, so it can be streamed from a real file.
std::string writeWav(const std::string& path, const AudioClip& clip) {
    std::vector<unsigned char> b;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const auto data = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    tag("RIFF"), put(36 + data, 4), tag("WAVE");
    tag("fmt "), put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * channels * 2, 4);
    put(channels * 2, 2), put(16, 2);
    tag("data"), put(data, 4);
    for (short v : clip.samples) put(static_cast<std::uint16_t>(v), 2);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

struct Played {
    std::vector<float> mix;
    bool playingAtEnd;
    float maxTime;
};

// Plays `clip` as the game does, a 60 Hz frame at a time with the device's update between.
Played playInFrames(const std::shared_ptr<AudioClip>& clip, bool loop, int frames,
                    int longFrame = 0) {
    auto device = loopback();
    if (!device) return {};
    auto song = voice(*device, clip, 1.f, loop);
    song->play();
    Played out{{}, false, 0.f};
    constexpr int kFrame = kRate / 60;
    for (int done = 0; done < frames;) {
        const int n =
            done == kFrame * 10 && longFrame ? longFrame : std::min(kFrame, frames - done);
        const std::vector<float> part = device->render(n);
        out.mix.insert(out.mix.end(), part.begin(), part.end());
        done += n;
        device->update(static_cast<float>(n) / kRate);
        out.maxTime = std::max(out.maxTime, song->time());
    }
    out.playingAtEnd = song->isPlaying();
    return out;
}

struct StreamCase {
    const char* name;
    int channels;
    bool loop;
    float phase;  // 0: starts on the cosine's crest (loud); 0.25: starts on silence
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamedSongs : public ::testing::TestWithParam<StreamCase> {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("pp-mix-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_P(StreamedSongs, SoundExactlyAsTheClipHeldWhole) {
    // Longer than one stream buffer and no multiple of it, so the seams fall inside buffers.
    const StreamCase& c = GetParam();
    constexpr int kPeriod = 100, kLength = 88 * kPeriod;
    auto whole = std::make_shared<AudioClip>();
    whole->sampleRate = kRate;
    whole->channels = c.channels;
    for (int i = 0; i < kLength; ++i)
        for (int ch = 0; ch < c.channels; ++ch)
            whole->samples.push_back(static_cast<short>(
                (ch ? 9000 : 16000) * std::cos(2 * M_PI * (i / double(kPeriod) + c.phase))));
    auto streamed = AudioClip::openWav(writeWav((dir_ / "song.wav").string(), *whole), 0.f);
    ASSERT_NE(streamed, nullptr);
    ASSERT_TRUE(streamed->streamed());
    EXPECT_TRUE(streamed->samples.empty()) << "nothing held in memory";

    const int frames = 3 * kLength + 1000;
    const Played expected = playInFrames(whole, c.loop, frames);
    const Played got = playInFrames(streamed, c.loop, frames);
    ASSERT_EQ(got.mix.size(), expected.mix.size());
    float peak = 0, difference = 0;
    for (size_t i = 0; i < got.mix.size(); ++i) {
        peak = std::max(peak, std::abs(expected.mix[i]));
        difference = std::max(difference, std::abs(got.mix[i] - expected.mix[i]));
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(difference, 1e-6f) << "fade, seams and level sample for sample";
    EXPECT_EQ(got.playingAtEnd, c.loop);
    EXPECT_LT(got.maxTime, whole->length()) << "the clock stays within the clip";
    EXPECT_GT(got.maxTime, 0.9f * whole->length());
}

INSTANTIATE_TEST_SUITE_P(Mix, StreamedSongs,
                         ::testing::Values(StreamCase{"LoudMonoLoop", 1, true, 0.f},
                                           StreamCase{"QuietMonoLoop", 1, true, 0.25f},
                                           StreamCase{"LoudStereoLoop", 2, true, 0.f},
                                           StreamCase{"MonoOnce", 1, false, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StreamedSongs, TheGamesSongsStreamFromTheirFilesAsTheyWouldPlayDecodedWhole) {
    auto streamed = sounds().get("song_capsule");  // the shortest song: its seam comes after 12.8 s
    ASSERT_TRUE(streamed->streamed());
    auto whole = AudioClip::loadWav(soundDir() + "/song_capsule.wav");
    ASSERT_NE(whole, nullptr);
    const int frames = static_cast<int>(whole->frames()) + kRate;
    const Played expected = playInFrames(whole, true, frames);
    const Played got = playInFrames(streamed, true, frames);
    ASSERT_EQ(got.mix.size(), expected.mix.size());
    float difference = 0;
    for (size_t i = 0; i < got.mix.size(); ++i)
        difference = std::max(difference, std::abs(got.mix[i] - expected.mix[i]));
    EXPECT_LT(difference, 1e-6f);
    EXPECT_TRUE(got.playingAtEnd);
    EXPECT_TRUE(streamed->samples.empty());
}

TEST_F(StreamedSongs, ALongFrameThatOutrunsTheQueueOnlyPausesTheSong) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = kRate;
    clip->samples.assign(kRate * 2, 8000);  // two seconds, longer than the queue holds
    auto streamed = AudioClip::openWav(writeWav((dir_ / "long.wav").string(), *clip), 0.f);
    ASSERT_NE(streamed, nullptr);
    // A frame of a whole second, longer than the four queued buffers.
    const Played got = playInFrames(streamed, true, 3 * kRate, kRate);
    EXPECT_TRUE(got.playingAtEnd);
    const size_t last = got.mix.size() - 2 * (kRate / 60);  // the last frame, left and right
    EXPECT_GT(std::abs(got.mix[last]), 0.1f) << "sounding again after the long frame";
}

}  // namespace
}  // namespace engine
