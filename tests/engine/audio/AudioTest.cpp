/*
 * Checks how WAV files become clips and how voices play them without a sound card. The first
 * helpers build files byte by byte, so a test can lie about sizes, cut the end off or leave a
 * chunk out, and WavFiles writes them to a temporary folder for AudioClip to open or load. Log
 * lines are caught on the way, because a refused file has to say why in one line. The voice tests
 * use the silent device, whose clock moves only through update, so playing time is exact and needs
 * no waiting. The last test opens a device both with and without sound wanted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Low byte first, as WAV stores its numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a tag must have at least four; the format
// tag needs its trailing space.
void putTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A chunk whose header may claim a size other than what it holds; odd bodies get their pad byte.
Bytes chunk(const char* tag, const Bytes& body, std::int64_t claimed = -1) {
    Bytes b;
    putTag(b, tag);
    // A negative claim means the true size. The parameter is 64 bits wide so that a claim as large
    // as 0xFFFFFFF0 stays positive and is written as given.
    put32(b, claimed < 0 ? std::uint32_t(body.size()) : std::uint32_t(claimed));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte is not counted in the size field: a body of 15 bytes claims 15 and takes up 16.
    if (body.size() % 2) b.push_back(0);
    return b;
}

// The 16-byte body of a format chunk, where tag 1 is PCM and 3 is float. The byte rate and frame
// size are derived from the rest: 2 channels of 16 bits at 22050 Hz give 88200 bytes a second and
// 4 bytes a frame.
Bytes fmt(unsigned channels, std::uint32_t rate, unsigned bits, unsigned tag = 1) {
    Bytes b;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    return b;
}

// Counts samples, not frames, so stereo data needs twice as many. Neighbouring values differ, so
// samples that were shifted or swapped would not compare equal.
Bytes samples16(std::size_t count) {
    Bytes b;
    for (std::size_t i = 0; i < count; ++i) put16(b, (i * 37) & 0xFFFF);
    return b;
}

// The size field covers the WAVE tag and the chunks but not the eight bytes of the RIFF header
// itself.
Bytes riff(std::initializer_list<Bytes> chunks, std::int64_t claimed = -1) {
    Bytes body;
    putTag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    putTag(b, "RIFF");
    put32(b, claimed < 0 ? std::uint32_t(body.size()) : std::uint32_t(claimed));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Takes its bytes by value, so the case it is cut from stays whole for the other cases.
Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// Collects log lines for the lifetime of the object.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds this object's address, so the capture has to stay where it was made. Each
        // line is copied into a string, since a view need not outlive the call.
        previous_ = setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // Puts back the sink found at construction. Captures that overlap must therefore end in
    // reverse order, as scopes do by themselves.
    ~LogCapture() { setLogSink(std::move(previous_)); }
    std::vector<std::string> lines;

  private:
    LogSink previous_;
};

class WavFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("pp-audio-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }

    fs::path dir_;
};

struct WavCase {
    const char* name;
    Bytes bytes;
    int channels;   // 0: must not load
    float seconds;  // expected length
};

// Every case goes through openWav and loadWav, and both have to agree on whether the file is
// usable and how long it is.
TEST_F(WavFiles, LoadsWhatTheFileReallyHoldsOrNothing) {
    const Bytes mono = samples16(800);
    const Bytes stereo = samples16(2 * 2205);
    const Bytes list = chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'o',
                                           'd', 'd'});  // 15 bytes: padded to 16
    const Bytes valid = riff({chunk("fmt ", fmt(1, 8000, 16)), chunk("data", mono)});
    // The lengths come from the bytes present, not from the headers. The valid file has 800
    // samples of 2 bytes: cutting 1000 bytes leaves 600, so 300 samples, and cutting one byte
    // leaves 799 whole ones. In stereo, 801 samples make 400 frames and the odd one is dropped.
    // Chunk sizes beyond the end of the file are accepted for the data but not for the format,
    // without which the samples cannot be read.
    const std::vector<WavCase> cases = {
        {"mono16", valid, 1, 0.1f},
        {"stereo16", riff({chunk("fmt ", fmt(2, 22050, 16)), chunk("data", stereo)}), 2, 0.1f},
        {"mono8", riff({chunk("fmt ", fmt(1, 11025, 8)), chunk("data", Bytes(1103, 128))}), 1,
         1103.f / 11025},
        {"truncatedData", cut(valid, valid.size() - 1000), 1, 300.f / 8000},
        {"halfSampleAtEnd", cut(valid, valid.size() - 1), 1, 799.f / 8000},
        {"lyingSizes",
         riff({chunk("fmt ", fmt(1, 8000, 16)), chunk("data", mono, 0xFFFFFFF0)}, 0x7FFFFFFF), 1,
         0.1f},
        {"stereoOddFrame",
         riff({chunk("fmt ", fmt(2, 8000, 16)), chunk("data", samples16(2 * 400 + 1))}), 2,
         400.f / 8000},
        {"listBeforeData", riff({chunk("fmt ", fmt(1, 8000, 16)), list, chunk("data", mono)}), 1,
         0.1f},
        {"listFirst", riff({list, chunk("fmt ", fmt(1, 8000, 16)), chunk("data", mono)}), 1, 0.1f},
        {"longerFmt",
         riff({chunk("fmt ",
                     [] {
                         Bytes f = fmt(1, 8000, 16);
                         put16(f, 0);  // cbSize of a WAVEFORMATEX
                         return f;
                     }()),
               chunk("data", mono)}),
         1, 0.1f},
        {"empty", Bytes{}, 0, 0},
        {"notWav", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, 0, 0},
        {"riffOnly", riff({}), 0, 0},
        {"noFmt", riff({chunk("data", mono)}), 0, 0},
        {"noData", riff({chunk("fmt ", fmt(1, 8000, 16)), list}), 0, 0},
        {"emptyData", riff({chunk("fmt ", fmt(1, 8000, 16)), chunk("data", {})}), 0, 0},
        {"truncatedFmt", cut(valid, 12 + 8 + 10), 0, 0},
        {"fmtSizeLies", riff({chunk("fmt ", fmt(1, 8000, 16), 1000)}), 0, 0},
        {"float", riff({chunk("fmt ", fmt(1, 8000, 32, 3)), chunk("data", mono)}), 0, 0},
        {"24bit", riff({chunk("fmt ", fmt(1, 8000, 24)), chunk("data", mono)}), 0, 0},
        {"threeChannels", riff({chunk("fmt ", fmt(3, 8000, 16)), chunk("data", mono)}), 0, 0},
        {"zeroRate", riff({chunk("fmt ", fmt(1, 0, 16)), chunk("data", mono)}), 0, 0},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(std::string(c.name) + ".wav", c.bytes);
        {
            // Opened by its headers alone, a file is judged the same, and load() then decodes
            // what loading it whole gives.
            SCOPED_TRACE("opened");
            // Lives only in this block, so the capture made for loadWav below starts empty and
            // counts its own lines.
            LogCapture log;
            const auto opened = AudioClip::openWav(path);
            EXPECT_EQ(log.lines.size(), c.channels == 0 ? 1u : 0u);
            if (c.channels != 0) {
                ASSERT_NE(opened, nullptr);
                // With no limit passed, clips this short wait to be decoded by load() instead of
                // being streamed.
                EXPECT_FALSE(opened->streamed());
                EXPECT_TRUE(opened->samples.empty());
                EXPECT_EQ(opened->channels, c.channels);
                EXPECT_NEAR(opened->length(), c.seconds, 1e-6);
                ASSERT_TRUE(opened->load());
                auto whole = AudioClip::loadWav(path);
                ASSERT_NE(whole, nullptr);
                EXPECT_EQ(opened->samples, whole->samples);
            } else {
                EXPECT_EQ(opened, nullptr);
            }
        }
        LogCapture log;
        const auto clip = AudioClip::loadWav(path);
        if (c.channels == 0) {
            EXPECT_EQ(clip, nullptr);
            ASSERT_EQ(log.lines.size(), 1u);
            const std::string prefix = "cannot load sound " + (dir_ / c.name).string() + ".wav: ";
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the line begins with the prefix.
            EXPECT_EQ(log.lines[0].rfind(prefix, 0), 0u) << log.lines[0];
            EXPECT_GT(log.lines[0].size(), prefix.size()) << "says why";
            EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
            // There is no clip to look at in a refused case.
            continue;
        }
        ASSERT_NE(clip, nullptr) << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-6);
        // Samples must come in whole frames, or the channels would slip against each other.
        EXPECT_EQ(clip->samples.size() % clip->channels, 0u);
    }
}

TEST_F(WavFiles, DecodesSamplesInOrder) {
    Bytes pcm16;
    // The mask keeps the low 16 bits of the two's complement form: -1 is written as 0xFFFF and
    // -32768 as 0x8000.
    for (int v : {0, 1, -1, 32767, -32768, 0x1234}) put16(pcm16, unsigned(v) & 0xFFFF);
    auto clip16 = AudioClip::loadWav(
        write("s16.wav", riff({chunk("fmt ", fmt(2, 44100, 16)), chunk("data", pcm16)})));
    ASSERT_NE(clip16, nullptr);
    EXPECT_EQ(clip16->samples, (std::vector<short>{0, 1, -1, 32767, -32768, 0x1234}));
    EXPECT_EQ(clip16->sampleRate, 44100);

    // 8-bit WAV is unsigned: 128 is silence.
    auto clip8 = AudioClip::loadWav(
        write("u8.wav", riff({chunk("fmt ", fmt(1, 8000, 8)), chunk("data", {128, 0, 255})})));
    ASSERT_NE(clip8, nullptr);
    // Each byte becomes (v - 128) * 256, so 0 gives -32768 and 255 gives 32512. The body has three
    // bytes and a pad byte after them, which must not turn up as a fourth sample.
    EXPECT_EQ(clip8->samples, (std::vector<short>{0, -32768, 127 * 256}));
}

TEST_F(WavFiles, MissingFileFolderOrPipeIsRefused) {
    // A pipe with no writer in a sound's place: opening it to read must not wait for one.
    const std::string pipe = (dir_ / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    LogCapture log;
    EXPECT_EQ(AudioClip::loadWav((dir_ / "absent.wav").string()), nullptr);
    EXPECT_EQ(AudioClip::loadWav(dir_.string()), nullptr);
    EXPECT_EQ(AudioClip::openWav(pipe), nullptr);
    // One line for each refusal, in the order of the calls; the checks below index them.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("no such file"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("not a regular file"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[2].find("not a regular file"), std::string::npos) << log.lines[2];
}

TEST_F(WavFiles, ALongClipIsStreamedAndAShortOneWaitsForItsFirstPlay) {
    const std::string path =
        write("song.wav", riff({chunk("fmt ", fmt(1, 1000, 16)), chunk("data", samples16(5000))}));
    // The second argument is a length limit in seconds. This clip has 5000 samples at 1000 Hz, so
    // 5 s: above a limit of 4 it is streamed, and below the limit of 6 used further down it is
    // not.
    auto song = AudioClip::openWav(path, 4.f);
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->streamed());
    EXPECT_FALSE(song->load()) << "never decoded whole";
    EXPECT_TRUE(song->samples.empty());
    EXPECT_NEAR(song->length(), 5.f, 1e-6);
    EXPECT_FALSE(AudioClip::openWav(path, 6.f)->streamed());

    // A short clip whose file is gone by the time it first plays: one line, then silence.
    auto gone = AudioClip::openWav(
        write("gone.wav", riff({chunk("fmt ", fmt(1, 8000, 16)), chunk("data", samples16(800))})));
    ASSERT_NE(gone, nullptr);
    fs::remove(dir_ / "gone.wav");
    LogCapture log;
    EXPECT_FALSE(gone->load());
    // The second try fails as well but adds no line, so a sound played again and again does not
    // fill the log.
    EXPECT_FALSE(gone->load());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("cannot load sound " + (dir_ / "gone.wav").string(), 0), 0u);
    EXPECT_NEAR(gone->length(), 0.1f, 1e-6) << "its clock still runs on the length it had";
}

TEST_F(WavFiles, TheSilentBackendPlaysClipsOpenedFromFilesWithoutReadingThem) {
    const Bytes body = samples16(5000);
    auto song = AudioClip::openWav(
        write("song.wav", riff({chunk("fmt ", fmt(1, 1000, 16)), chunk("data", body)})), 4.f);
    auto blip = AudioClip::openWav(
        write("blip.wav", riff({chunk("fmt ", fmt(1, 1000, 16)), chunk("data", samples16(500))})));
    ASSERT_NE(song, nullptr);
    ASSERT_NE(blip, nullptr);
    fs::remove_all(dir_);  // whatever would read them from here on finds nothing
    auto device = AudioDevice::open(false);
    auto music = device->createVoice(), effect = device->createVoice();
    music->setClip(song);
    music->setLoop(true);
    effect->setClip(blip);
    music->play();
    effect->play();
    // 360 steps of a sixtieth make 6 s; one lap of the 5 s song leaves its clock at 1 s. The
    // tolerance takes up the rounding of the many small steps.
    for (int i = 0; i < 60 * 6; ++i) device->update(1.f / 60);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 1.f, 0.02f) << "six seconds into a five-second loop";
    EXPECT_FALSE(effect->isPlaying()) << "ended after its half second";
    EXPECT_TRUE(song->samples.empty());
    EXPECT_TRUE(blip->samples.empty()) << "nothing decoded";
}

// Every sample has the same value, since the silent voices are judged by their clock and not by
// their sound. At the default rate a one-second clip has 1000 samples.
std::shared_ptr<AudioClip> toneClip(float seconds, int rate = 1000) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<std::size_t>(seconds * rate), 1000);
    return clip;
}

class SilentVoices : public ::testing::Test {
  protected:
    void run(float seconds, float dt = 1.f / 60) {
        // Stopping half a step early keeps rounding in t from adding or losing a step: 0.45 s at
        // 60 Hz is 27 updates.
        for (float t = 0; t < seconds - dt / 2; t += dt) device->update(dt);
    }

    // Declared before the voice because the voice is made from it; members are destroyed in
    // reverse, so the voice goes first.
    std::unique_ptr<AudioDevice> device = AudioDevice::open(false);
    std::unique_ptr<AudioVoice> voice = device->createVoice();
};

TEST_F(SilentVoices, ClipEndsAfterItsLengthOverPitch) {
    ASSERT_TRUE(device->silent());
    voice->setClip(toneClip(1.f));
    voice->setPitch(2.f);
    voice->play();
    run(0.45f);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_NEAR(voice->time(), 0.9f, 1e-3);
    // At double pitch 0.45 s has used up 0.9 s of the clip, and these three steps supply the last
    // 0.1 s.
    run(0.05f);
    EXPECT_FALSE(voice->isPlaying());
    run(0.5f);
    EXPECT_FALSE(voice->isPlaying()) << "an ended clip stays ended";
    voice->play();
    EXPECT_TRUE(voice->isPlaying()) << "and plays again from the start";
    EXPECT_EQ(voice->time(), 0.f);
}

TEST_F(SilentVoices, LoopingClipWraps) {
    voice->setClip(toneClip(1.f));
    voice->setLoop(true);
    voice->play();
    // Eight steps of 0.3 s. The fourth goes from 0.9 to 1.2 and must land on 0.2; a wrap that
    // reset to 0 would lose the overshoot and miss the 0.4 expected after 2.4 s.
    run(2.4f, 0.3f);  // steps that straddle the end, so the overshoot carries into the next lap
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_NEAR(voice->time(), 0.4f, 1e-3);
    voice->setLoop(false);
    run(0.6f, 0.1f);
    EXPECT_FALSE(voice->isPlaying()) << "switching looping off lets it end";
}

TEST_F(SilentVoices, SetClipStopsAndRewinds) {
    voice->setClip(toneClip(1.f));
    voice->play();
    run(0.3f);
    voice->setClip(toneClip(2.f));
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(voice->time(), 0.f);
    // Time passing on the device must not move a voice that was given a clip but not played.
    run(0.3f);
    EXPECT_EQ(voice->time(), 0.f);
}

TEST_F(SilentVoices, PauseFreezesTimeAndResumes) {
    voice->setClip(toneClip(1.f));
    voice->play();
    run(0.25f);
    voice->pause(true);
    EXPECT_FALSE(voice->isPlaying());
    const float held = voice->time();
    EXPECT_NEAR(held, 0.25f, 1e-3);
    run(2.f);
    // Compared exactly, because no update may touch the clock of a paused voice, even over twice
    // the clip's length.
    EXPECT_EQ(voice->time(), held);
    voice->pause(false);
    EXPECT_TRUE(voice->isPlaying());
    run(0.5f);
    EXPECT_NEAR(voice->time(), 0.75f, 1e-3);
}

TEST_F(SilentVoices, StoppedOrEmptyVoiceDoesNotPlay) {
    voice->play();
    EXPECT_FALSE(voice->isPlaying()) << "no clip";
    voice->pause(false);
    EXPECT_FALSE(voice->isPlaying()) << "resuming what never played";
    voice->setClip(toneClip(1.f));
    voice->play();
    voice->stop();
    // Lifting a pause must not restart a voice that was stopped.
    voice->pause(false);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(voice->time(), 0.f);
}

TEST_F(SilentVoices, ZeroPitchStillMovesOn) {
    // OpenAL refuses a pitch of 0; both backends clamp it instead of freezing for ever.
    voice->setClip(toneClip(1.f));
    voice->setPitch(0.f);
    voice->play();
    // How far it gets depends on the clamp, so the check asks only that the clock has moved.
    run(1.f);
    EXPECT_GT(voice->time(), 0.f);
}

TEST_F(SilentVoices, VoiceOutlivesItsDevice) {
    voice->setClip(toneClip(1.f));
    voice->play();
    run(0.2f);
    auto other = device->createVoice();
    // Both voices are still alive here, one playing and one without a clip. State queries, stop
    // and destruction must all work from now on with no device behind them.
    device.reset();
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_NEAR(voice->time(), 0.2f, 1e-3);
    voice->stop();
    other.reset();
    voice.reset();
}

TEST(AudioDeviceOpen, AlwaysGivesADevice) {
    for (bool wantSound : {false, true}) {
        LogCapture log;
        auto device = AudioDevice::open(wantSound);
        ASSERT_NE(device, nullptr);
        EXPECT_NE(device->createVoice(), nullptr);
        if (!wantSound) {
            EXPECT_TRUE(device->silent());
            EXPECT_TRUE(log.lines.empty()) << "headless is not a failure";
        } else if (device->silent()) {
            EXPECT_EQ(log.lines, std::vector<std::string>{"no audio device; sound is silent"});
        }
    }
}

}  // namespace
}  // namespace engine
