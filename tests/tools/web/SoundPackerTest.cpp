/*
 * Checks that packed sounds survive a round trip and that broken ones fail softly. Each test
 * writes its bytes to a real file in a temporary folder and reads them back through the engine.
 * One suite compares packed effects with their WAVs, one feeds in awkward stereo samples, and one
 * damages a good file before asking the sound library for it. Files must be written and closed
 * before the engine opens them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/PackedSound.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "tools/web/SoundPacker.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Every effect the synthesiser makes for the game; the songs are streamed and never packed.
std::vector<std::string> effectNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(PP_ASSET_DIR) / "sounds")) {
        const std::string name = entry.path().stem().string();
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        if (entry.path().extension() == ".score" && name.rfind("song_", 0) != 0)
            names.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the test order the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// The process id keeps test processes running side by side apart. Two of these alive in one
// process would share a folder, and the first destroyed would empty it for both. The destructor
// also cleans up when an ASSERT returns early.
class TempDir {
  public:
    TempDir() : path(fs::temp_directory_path() / ("pp-pack-test-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

class EveryEffect : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryEffect, PackedLoadsTheWavsSamplesExactly) {
    const std::string wav = engine::soundDir() + "/" + GetParam() + ".wav";
    const auto original = engine::AudioClip::loadWav(wav);
    ASSERT_NE(original, nullptr) << "the build synthesises " << wav;

    TempDir dir;
    const std::string packedPath = (dir.path / (GetParam() + ".pps")).string();
    std::string error;
    ASSERT_TRUE(packSoundFile(wav, packedPath, error)) << error;

    const auto packed = engine::AudioClip::openWav(packedPath);
    ASSERT_NE(packed, nullptr);
    // Its length comes from the header: the silent device's clock runs before any decoding.
    EXPECT_TRUE(packed->samples.empty());
    EXPECT_FALSE(packed->streamed());
    EXPECT_EQ(packed->frames(), original->frames());
    EXPECT_EQ(packed->length(), original->length());
    // Decoding comes only now, because the checks above need the clip as it is before its samples
    // exist.
    ASSERT_TRUE(packed->load());
    EXPECT_EQ(packed->sampleRate, original->sampleRate);
    EXPECT_EQ(packed->channels, original->channels);
    EXPECT_TRUE(packed->samples == original->samples) << "not sample for sample";
}

INSTANTIATE_TEST_SUITE_P(Synthesised, EveryEffect, ::testing::ValuesIn(effectNames()),
                         [](const auto& info) { return info.param; });

TEST(SoundPacker, KeepsStereoChannelsAndExtremesApart) {
    // Differences wrap around 16 bits: full-scale jumps and the two channels' own runs.
    engine::AudioClip clip;
    clip.sampleRate = 22050;
    clip.channels = 2;
    // Interleaved left and right, five frames. The left channel steps from 32767 to -32768, a
    // difference of -65535, which is 1 in 16 bits.
    clip.samples = {32767, -32768, -32768, 32767, 0, 0, 1, -1, 0x1234, -0x1234};
    const Bytes bytes = packSound(clip);
    TempDir dir;
    const fs::path path = dir.path / "stereo.pps";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const auto loaded = engine::AudioClip::loadWav(path.string());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->samples, clip.samples);
    EXPECT_EQ(loaded->channels, 2);
    EXPECT_EQ(loaded->sampleRate, 22050);
}

struct DamagedCase {
    const char* name;
    Bytes (*damage)(Bytes);
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// Writes the low byte first: 3 becomes 03 00 00 00. The four bytes from `at` must already exist.
void setU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

const DamagedCase kDamaged[] = {
    {"HeaderCut", [](Bytes b) { return Bytes(b.begin(), b.begin() + 10); }},
    {"LastByteCut", [](Bytes b) { return Bytes(b.begin(), b.end() - 1); }},
    {"HalfThePlanesCut", [](Bytes b) { return Bytes(b.begin(), b.begin() + b.size() / 2); }},
    {"BytesAfterThePlanes",
     [](Bytes b) {
         b.insert(b.end(), {1, 2, 3});
         return b;
     }},
    {"FramesOverstated",
     [](Bytes b) {
         setU32(b, 12, 0xFFFFFFFFu);
         return b;
     }},
    {"ZeroFrames",
     [](Bytes b) {
         setU32(b, 12, 0);
         // Ends the file right after the frame count, so no leftover sample data can be the reason
         // for refusal.
         b.resize(16);
         return b;
     }},
    {"ThreeChannels",
     [](Bytes b) {
         setU32(b, 8, 3);
         return b;
     }},
    {"ZeroRate",
     [](Bytes b) {
         setU32(b, 4, 0);
         return b;
     }},
};

class DamagedPacked : public ::testing::TestWithParam<DamagedCase> {};

// The game asks its library for the sound by name, as when it plays one.
TEST_P(DamagedPacked, IsRefusedWithOneLineAndPlaysAsSilence) {
    engine::AudioClip clip;
    clip.sampleRate = 8000;
    clip.samples.assign(800, 0);
    // The ramp peaks at 799 * 40 = 31960, which still fits a short.
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = short(i * 40);
    TempDir dir;
    const fs::path path = dir.path / "blip.pps";
    const Bytes bytes = GetParam().damage(packSound(clip));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ::setenv("PP_PACK_TEST_SOUNDS", dir.path.c_str(), 1);
    engine::appFolders().soundDirEnv = "PP_PACK_TEST_SOUNDS";

    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    const auto got = engine::sounds().get("blip");
    // Put back before the assertions: a failed ASSERT returns at once and would leave a sink
    // pointing at the dead `lines`. It also means that only what get() logs is counted.
    engine::setLogSink(std::move(previous));
    ::unsetenv("PP_PACK_TEST_SOUNDS");

    ASSERT_NE(got, nullptr) << "a refused sound is an empty clip, never missing";
    EXPECT_EQ(got->length(), 0.f);
    EXPECT_EQ(got->frames(), 0u);
    EXPECT_FALSE(got->load()) << "nothing to play";
    // Must stop the test on failure, since lines[0] is read below.
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "cannot load sound " + path.string() + ": ";
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), prefix.size()) << "says why";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPacked, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools
