// pp-synth, tried the way the build uses it: a score file in, a WAV file (or one error line) out.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef PP_SYNTH
#error "PP_SYNTH must name the built pp-synth"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
// A drop of 1 dB is a factor of 10^(-1/20) = 0.89125, so peaks are compared with that value
// rounded up in the fourth place.
constexpr double kMinus1Db = 0.8913;  // -1 dBFS

// What one run of the tool left behind. The default exit code of -1 matches neither the 0 nor the
// 1 the tests expect, so a run that never finished cannot pass for either.
struct Result {
    int exitCode = -1;
    std::string error;            // everything on stderr
    std::vector<double> samples;  // -1..1; empty when no valid WAV came out
    bool wavWritten = false;
};

// Reads the file byte for byte. A file that cannot be opened gives an empty string, which readWav
// then reports as not being a WAV.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads our own output format only: 16-bit PCM mono at 44100 Hz.
std::vector<double> readWav(const std::string& bytes) {
    // Little-endian, low byte first. The casts to unsigned char matter where char is signed: a
    // byte of 0xff would otherwise widen to a negative number and spoil the high bits.
    auto u16 = [&](std::size_t at) {
        return unsigned(static_cast<unsigned char>(bytes[at])) |
               unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<double> samples;
    // The length test comes first because every header field below is read at a fixed offset
    // within these 44 bytes.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        ADD_FAILURE() << "not a RIFF/WAVE file";
        return samples;
    }
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 1u) << "mono";
    EXPECT_EQ(u32(24), unsigned(kRate));
    EXPECT_EQ(u16(34), 16u) << "bits";
    EXPECT_EQ(bytes.compare(36, 4, "data"), 0);
    // The data size is in bytes and a mono 16-bit sample takes two, so 88200 bytes are 44100
    // samples, or one second.
    const std::size_t count = u32(40) / 2;
    EXPECT_EQ(44 + count * 2, bytes.size());
    // The second condition keeps the loop inside the file when the header promises more samples
    // than there are; the size check above has then already failed the test.
    for (std::size_t i = 0; i < count && 44 + 2 * i + 1 < bytes.size(); ++i) {
        // The cast to a signed 16-bit value restores the sign: 0xffff becomes -1 and 0x8000
        // becomes -32768, which maps to exactly -1.0. The positive end stops at 32767/32768.
        samples.push_back(static_cast<std::int16_t>(u16(44 + 2 * i)) / 32768.0);
    }
    return samples;
}

double peakOf(const std::vector<double>& x) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    return peak;
}

// Covers the half-open range from..to, and an empty range gives 0. The caller must keep `to`
// within x.size(), as nothing is checked here.
double rmsOf(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Short sounds count as if padded with silence to the full 100 ms, as the ear hears them.
double loudest100msDb(const std::vector<double>& x) {
    // The window is 4410 samples and moves on by 441, so a loud spot is caught to within 10 ms
    // wherever it begins.
    const std::size_t window = kRate / 10;
    double best = 0;
    for (std::size_t i = 0; i < x.size(); i += window / 10) {
        double sum = 0;
        for (std::size_t j = i; j < std::min(x.size(), i + window); ++j) sum += x[j] * x[j];
        best = std::max(best, sum);
    }
    // The sum is divided by the full window even when fewer samples were added, which is the
    // padding with silence. A steady 0.5 lasting 50 ms gives 2205 * 0.25 / 4410 = 0.125, about -9
    // dB, where 100 ms of it would give -6 dB. The factor is 10, not 20, because this is a mean of
    // squares.
    return 10 * std::log10(best / window);
}

// The jump from the last sample round to the first, against the largest step within 5 ms on
// either side of the seam: a cut-off tail or a missing wrap shows up as a jump far above it.
void expectSeamJoins(const std::vector<double>& x, const std::string& name) {
    // The loop below reaches 220 samples in from both ends, so a much shorter sound would be
    // indexed out of range.
    ASSERT_GT(x.size(), 1000u) << name;
    const std::size_t k = kRate / 200;
    double local = 0;
    for (std::size_t i = 0; i + 1 < k; ++i) {
        local = std::max(local, std::abs(x[i + 1] - x[i]));
        local = std::max(local, std::abs(x[x.size() - 1 - i] - x[x.size() - 2 - i]));
    }
    const double seam = std::abs(x.front() - x.back());
    // With a largest nearby step of 0.01 the seam may jump by 0.015. The floor of four 16-bit
    // steps keeps near-silent ends from failing on rounding alone.
    EXPECT_LE(seam, std::max(1.5 * local, 4.0 / 32768)) << name << ": jump at the loop seam";
}

// Gives each test a folder of its own and runs the tool through the shell. The usual path is
// render, which writes the score text and hands it to renderFile, which starts the tool and
// gathers exit code, errors and samples into a Result.
class SynthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the counter separates
        // the tests within one process.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("pp_synth_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all does not throw on a file system error, so a failed
        // clean-up does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path scorePath(const std::string& name) const { return dir_ / (name + ".score"); }

    Result renderFile(const fs::path& score, const std::string& name) {
        const fs::path wav = dir_ / (name + ".wav");
        const fs::path err = dir_ / (name + ".err");
        // A WAV left by an earlier render under the same name would make wavWritten true for a run
        // that wrote nothing.
        fs::remove(wav);
        // The paths stand in single quotes so that spaces survive the shell; a path holding a
        // single quote would break the command.
        const std::string command = std::string("'") + PP_SYNTH + "' '" + score.string() + "' '" +
                                    wav.string() + "' 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        Result result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.error = readAll(err);
        result.wavWritten = fs::exists(wav);
        // The WAV is parsed only after a successful run, because readWav adds test failures of its
        // own and the tests of bad scores expect no WAV at all.
        if (result.exitCode == 0 && result.wavWritten) result.samples = readWav(readAll(wav));
        return result;
    }

    Result render(const std::string& text, const std::string& name = "s") {
        // The stream is a temporary that is closed at the end of this statement, so the whole
        // score is on disk before the tool opens it.
        std::ofstream(scorePath(name), std::ios::binary) << text;
        return renderFile(scorePath(name), name);
    }

    fs::path dir_;
};

TEST_F(SynthTest, BadScoreGivesOneLineNamingFileAndLine) {
    struct Case {
        const char* score;
        int line;
        const char* mentions;
    };
    // Some limits worked out: three nested repeats of 256 make 16,777,216 notes; at tempo 20 a
    // whole note lasts 12 s, so 256 of them take 3072 s, about 51 minutes; 200 notes with a 20 s
    // release each come to over 4000 s of sound. The overfull loop is expected to be reported at
    // its bars line, not at the note that runs over.
    const Case cases[] = {
        {"tempo fast\n", 1, "tempo"},
        {"tempo 120\ntempa 120\n", 2, "tempa"},
        {"instrument a sine\ntrack a\n  C4 H9\n", 3, "H9"},
        {"instrument a sine\ntrack b\n  C4\n", 2, "'b'"},
        {"instrument a square\n  duty 1.5\n", 2, "duty"},
        {"instrument a sine\n  echo 8 1.5 0.3\n", 2, "feedback"},
        {"instrument a sine\ntrack a\n  | C4 C4 C4 |\n", 3, "bar"},
        {"instrument a sine\ntrack a\n  [ C4 C4\n  E4\n", 3, "["},
        {"instrument a sine\ntrack a\n  C4 ]*2\n", 3, "]"},
        {"instrument a sine\ntrack a\n  r ~\n", 3, "~"},
        {"instrument a sine\n\ntrack a\n  @chorus\n", 4, "chorus"},
        {"instrument a sine\ntrack a\n  C4/7q\n", 3, "7q"},
        {"loop\nbars 1\ninstrument a sine\ntrack a\n  C4/1 C4\n", 2, "bars"},
        {"instrument a sine\ntrack a\n  [[[C4/64]*256]*256]*256\n", 3, "too many"},
        {"tempo 20\ninstrument a sine\ntrack a\n  [C4/1]*256\n", 1, "10 minutes"},
        {"instrument a sine\n  envelope 1ms 1ms 1 31s\n", 2, "release"},
        {"instrument a sine\n  envelope 1ms 1ms 1 20s\ntrack a\n  [C4/64]*200\n", 3, "hour"},
        {"instrument a sine\n", 1, "no track"},
        {"", 1, "no track"},
        {"\x01\xff\x7f garbage\n", 1, "not a command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        const Result result = render(c.score);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(result.wavWritten);
        const std::string prefix = scorePath("s").string() + ":" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with the prefix.
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
        // Must stay ahead of the check below, which steps back one from end() and needs at least
        // one character.
        ASSERT_FALSE(result.error.empty());
        EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1) << result.error;
        // All but the final newline must be printable ASCII, so the control and high bytes of the
        // last case may not be echoed raw. The path is part of the message and falls under the
        // same rule.
        EXPECT_TRUE(std::all_of(result.error.begin(), result.error.end() - 1, [](char ch) {
            return ch >= 0x20 && ch < 0x7f;
        })) << result.error;
    }
}

TEST_F(SynthTest, MissingInputOrUnwritableOutputFails) {
    const Result missing = renderFile(dir_ / "nowhere.score", "missing");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.error.find("nowhere.score"), std::string::npos);

    // This score is valid, so the failure can only come from the output path, whose folders do not
    // exist.
    std::ofstream(scorePath("ok")) << "instrument a sine\ntrack a\n  C4\n";
    const std::string command = std::string("'") + PP_SYNTH + "' '" + scorePath("ok").string() +
                                "' '" + (dir_ / "no" / "such" / "dir.wav").string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

// One held note: it must start and last as written (plus its 5 ms release) and sit at its
// pitch, counted from upward zero crossings over its middle.
TEST_F(SynthTest, NoteHasItsTimeLengthAndPitch) {
    struct Case {
        const char* wave;
        const char* music;  // a pattern "gap" of 3/16 is there to use
        int tempo;
        double hz;
        double start;
        double seconds;
    };
    // Lengths follow from the tempo in quarter notes. At 120 a quarter is 0.5 s, so A4/4+16 lasts
    // 0.5 + 0.125 = 0.625 s, and two gaps of 0.25 + 0.125 s put C6 at 0.75 s. In the triangle case
    // with rests, three sixteenths give the start of 0.375 s, and the note and its tie last a
    // dotted eighth each, 0.75 s together.
    const Case cases[] = {
        {"sine", "A4/4", 120, 440.0, 0, 0.5},
        {"square", "C5/8", 120, 523.25, 0, 0.25},
        {"triangle", "A3/2", 90, 220.0, 0, 4.0 / 3},
        {"saw", "E5/0.3s", 120, 659.26, 0, 0.3},
        {"square", "G2/4.", 100, 98.0, 0, 0.9},
        {"sine", "F#6/8t", 120, 1479.98, 0, 1.0 / 6},
        {"sine", "A4/4+16", 120, 440.0, 0, 0.625},
        {"sine", "r/8 A4/4 ~/8", 120, 440.0, 0.25, 0.75},
        {"triangle", "[r/16]*3 /8. A4 ~", 120, 440.0, 0.375, 0.75},
        {"sine", "@gap*2 C6/8 r", 120, 1046.5, 0.75, 0.25},
        {"sine", "r/20ms Bb4/8+30ms", 150, 466.16, 0.02, 0.23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wave) + " " + c.music);
        const Result result =
            render("tempo " + std::to_string(c.tempo) + "\ninstrument v " + c.wave +
                   "\n  envelope 1ms 1ms 1 5ms\npattern gap\n  r/8 r/16" + "\ntrack v\n  " +
                   c.music + "\n");
        ASSERT_EQ(result.exitCode, 0) << result.error;
        const std::vector<double>& x = result.samples;
        const double peak = peakOf(x);
        // Starting from these extremes, a silent render leaves first at the size and last at 0,
        // which the assertion after the loop catches.
        std::size_t first = x.size(), last = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (std::abs(x[i]) > 0.05 * peak) {
                first = std::min(first, i);
                last = i;
            }
        }
        ASSERT_LT(first, last);
        EXPECT_NEAR(double(first) / kRate, c.start, 0.002);
        EXPECT_NEAR(double(last - first) / kRate, c.seconds + 0.005, 0.004);

        // A fifth is cut from either end so that attack and release stay out of the pitch count.
        // It also keeps x[i + 1] below within the samples.
        const std::size_t from = first + (last - first) / 5, to = last - (last - first) / 5;
        std::vector<std::size_t> rises;
        for (std::size_t i = from; i < to; ++i) {
            if (x[i] < 0 && x[i + 1] >= 0) rises.push_back(i);
        }
        ASSERT_GE(rises.size(), 3u);
        // N rises enclose N - 1 periods. Even the shortest note, 1/6 s, leaves about 4500 samples
        // to count over, so an error of one sample is about 0.02 %, well inside the 0.1 % allowed.
        const double hz = (rises.size() - 1) * double(kRate) / double(rises.back() - rises.front());
        EXPECT_NEAR(hz, c.hz, c.hz * 0.001);
    }
}

TEST_F(SynthTest, LoopIsWholeBarsWithItsEchoWrappedToTheStart) {
    struct Case {
        const char* head;
        const char* music;
        std::size_t samples;
    };
    // Each starts with a rest, so whatever sounds there came round from the end.
    const Case cases[] = {
        {"tempo 150\nloop\n", "r C5 G5", 70560},  // rounded up to one 4/4 bar of 1.6 s
        {"tempo 120\nmeter 6/8\nloop\nbars 2\n", "r C5 G5 | r C5 G5 |", 132300},  // 3 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const Result result = render(std::string(c.head) +
                                     "instrument lead square\n"
                                     "  envelope 2ms 50ms 0.7 150ms\n"
                                     "  echo 8 0.5 0.5\n"
                                     "track lead\n  " +
                                     c.music + "\n");
        ASSERT_EQ(result.exitCode, 0) << result.error;
        const std::vector<double>& x = result.samples;
        // The tempo counts quarters in 6/8 too: a bar is three of them, 1.5 s at 120, so two bars
        // are 3 * 44100 = 132300 samples.
        EXPECT_EQ(x.size(), c.samples);
        EXPECT_GT(rmsOf(x, 0, kRate / 20), 0.01) << "the echo of the last note wraps to the start";
        expectSeamJoins(x, c.head);
        EXPECT_LE(peakOf(x), kMinus1Db);
    }
}

// Folding the tail onto the start must give exactly what playing the music over and over gives:
// the middle pass of a three-times-repeated render, level aside. (No noise: its random values
// follow the note count.)
TEST_F(SynthTest, LoopSoundsLikeTheMusicPlayedOverAndOver) {
    const std::string instruments =
        "tempo 120\n"
        "instrument lead square\n  duty 0.25\n  envelope 3ms 80ms 0.6 300ms\n"
        "  vibrato 5 0.2 10ms\n  lowpass 3000\n  echo 8. 0.45 0.4\n"
        "instrument bass triangle\n  envelope 3ms 80ms 0.8 200ms\n";
    const std::string lead = "/8 C5 E5 G5 C6 ~ G5 E5 G5 | B4 D5 G5 B5 D6/2 |";
    const std::string bass = "C3/2 G2/2 | G2/2 D3/4 G2/4 |";
    const Result loop = render(
        instruments + "loop\ntrack lead\n  " + lead + "\ntrack bass\n  " + bass + "\n", "loop");
    const Result repeated =
        render(instruments + "track lead\n  [ " + lead + " ]*3\ntrack bass\n  [ " + bass + " ]*3\n",
               "repeated");
    ASSERT_EQ(loop.exitCode, 0) << loop.error;
    ASSERT_EQ(repeated.exitCode, 0) << repeated.error;
    const std::vector<double>& a = loop.samples;
    // Two bars of 4/4 at tempo 120 last 2 s each, so one pass is 176400 samples; the tail must not
    // lengthen it.
    ASSERT_EQ(a.size(), 2u * 2 * kRate);
    ASSERT_GE(repeated.samples.size(), 2 * a.size());
    // The middle pass has a full pass before it, whose tail runs into it just as the loop's own
    // tail is folded in. One pass is enough: the echo returns every 0.375 s at 0.45 of its level,
    // so after ten returns, still within 4 s, it is down to about 0.0003.
    const std::vector<double> b(repeated.samples.begin() + a.size(),
                                repeated.samples.begin() + 2 * a.size());
    double ab = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        bb += b[i] * b[i];
    }
    // This is the factor that brings b closest to a in least squares. It removes the difference in
    // level between the two files, so what remains is a difference in shape.
    const double scale = ab / bb;
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - scale * b[i]));
    EXPECT_LT(worst, 4.0 / 32768) << "largest difference, in full scale";
}

TEST_F(SynthTest, LevelsNeverClipAndEffectsMatchInLoudness) {
    // Very different raw levels: one quiet sine, one wall of loud squares and noise.
    const Result quiet = render(
        "instrument a sine\n  volume -40\n  envelope 5ms 50ms 0.8 50ms\ntrack a\n  A4/0.3s\n",
        "quiet");
    std::string wall;
    for (int i = 0; i < 6; ++i) {
        wall +=
            "instrument s" + std::to_string(i) + " square\n  volume 24\n  envelope 1ms 1ms 1 5ms\n";
    }
    wall += "instrument n noise\n  volume 24\n  pitch C8\n";
    // The six squares play C2 to C7 at once, one track each.
    for (int i = 0; i < 6; ++i)
        wall += "track s" + std::to_string(i) + "\n  C" + std::to_string(i + 2) + "/0.3s\n";
    wall += "track n\n  x/0.3s\n";
    // A long soft tail after the burst: loudness is how loud it gets, not its average.
    const std::string tail = "instrument t sine\ntrack t\n  r/0.3s A4/1.5s\n";
    const Result loud = render(wall + tail, "loud");
    // Cutting at "track n" drops the noise track but keeps its instrument, leaving a looped song
    // of the six squares only.
    const Result song = render("tempo 120\nloop\n" + wall.substr(0, wall.rfind("track n")), "song");
    for (const Result* r : {&quiet, &loud, &song}) {
        ASSERT_EQ(r->exitCode, 0) << r->error;
        EXPECT_LE(peakOf(r->samples), kMinus1Db);
        EXPECT_GT(peakOf(r->samples), 0.05) << "brought up to a useful level";
    }
    // The volume settings lie 64 dB apart, yet the loudest 100 ms must come out within 1.5 dB.
    // Only the two one-shot sounds are compared; the song is held to the peak limits alone.
    EXPECT_NEAR(loudest100msDb(quiet.samples), loudest100msDb(loud.samples), 1.5);
}

// Every score the game ships renders, stays under -1 dBFS without DC, and a song's loop joins.
TEST_F(SynthTest, ShippedScoresRenderCleanly) {
#ifndef PP_ASSET_DIR
    GTEST_SKIP() << "PP_ASSET_DIR not set";
#else
    const fs::path sounds = fs::path(PP_ASSET_DIR) / "sounds";
    ASSERT_TRUE(fs::is_directory(sounds));
    int scores = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(sounds)) {
        if (entry.path().extension() != ".score") continue;
        ++scores;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const Result result = renderFile(entry.path(), name);
        ASSERT_EQ(result.exitCode, 0) << result.error;
        const std::vector<double>& x = result.samples;
        // At least 20 ms of sound. It also guards the division by the size and the calls to front
        // and back below.
        ASSERT_GT(x.size(), std::size_t(kRate / 50));
        EXPECT_LE(peakOf(x), kMinus1Db);
        double sum = 0;
        for (double v : x) sum += v;
        EXPECT_LT(std::abs(sum / x.size()), 1e-3) << "DC offset";

        // The score itself tells whether it is a song: a line whose first word is loop. Reading by
        // words skips indentation, and a blank line leaves the word empty.
        std::istringstream lines(readAll(entry.path()));
        bool loop = false;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            loop = loop || first == "loop";
        }
        if (loop) {
            expectSeamJoins(x, name);
            // Steps through whole 100 ms blocks side by side; a shorter remainder at the end is
            // not measured.
            for (std::size_t i = 0; i + kRate / 10 <= x.size(); i += kRate / 10) {
                ASSERT_GT(rmsOf(x, i, i + kRate / 10), 0.003) << "silent gap at " << i;
            }
        } else {
            EXPECT_LT(std::abs(x.front()), 0.01) << "starts without a click";
            EXPECT_LT(std::abs(x.back()), 0.001) << "ends without a click";
        }
    }
    // Without this an empty sounds folder would pass, as the loop would have checked nothing.
    EXPECT_GT(scores, 0);
#endif
}

}  // namespace
