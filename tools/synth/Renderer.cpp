/*
 * Renders a score by playing each track's notes into a scratch buffer, adding that track's echo
 * and summing the result into one mix. Buffer length is worked out first, from the longest track
 * or loop plus the longest release and echo. The mix then loses its DC offset, is folded into a
 * loop or trimmed as a one-shot, and is scaled once at the end. That order matters: level is
 * measured on the samples that will actually be returned.
 */
#include "tools/synth/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Voice.h"

namespace synth {
namespace {

// Echo repeats and filter tails below this are inaudible and may be cut.
constexpr double kSilent = 1e-4;
constexpr double kLoudnessWindow = 0.1;  // seconds: about how long the ear sums loudness over
constexpr double kDcCutoff = 10.0;       // Hz
// At 10 Hz the filter decays with a time constant of about 16 ms, so this is nearly 19 of them.
constexpr double kSettle = 0.3;          // seconds for the DC filter's own tail
constexpr double kEndFade = 0.005;
// A one-shot ends where it has fallen 60 dB below its peak: the rest only makes files long.
constexpr double kTrimBelow = 1e-3;

std::size_t toSamples(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double echoSeconds(const Instrument& ins, double secondsPerBeat) {
    if (ins.echoMix <= 0.0) return 0.0;
    const double delay = ins.echoDelay.toSeconds(secondsPerBeat);
    double repeats = 1.0;
    if (ins.echoFeedback > 0.0 && ins.echoMix > kSilent) {
        // Solves mix * feedback^n = kSilent for n. With mix and feedback both 0.5, n is 12.3,
        // rounded up to 13, giving 14 repeats with the first. Feedback must be below 1, where its
        // logarithm is negative.
        repeats += std::ceil(std::log(kSilent / ins.echoMix) / std::log(ins.echoFeedback));
    }
    return delay * repeats;
}

// A feedback delay: the dry sound, then repeats each `feedback` times the one before.
void addEcho(std::vector<float>& track, const Instrument& ins, double secondsPerBeat) {
    if (ins.echoMix <= 0.0) return;
    // At least one sample, or the loop below would read wet[n] while computing it.
    const std::size_t delay =
        std::max<std::size_t>(1, toSamples(ins.echoDelay.toSeconds(secondsPerBeat)));
    std::vector<float> wet(track.size(), 0.0f);
    const float feedback = static_cast<float>(ins.echoFeedback);
    for (std::size_t n = delay; n < track.size(); ++n) {
        wet[n] = track[n - delay] + feedback * wet[n - delay];
    }
    const float mix = static_cast<float>(ins.echoMix);
    // Added only once `wet` is finished; mixing in earlier would send repeats through the delay
    // twice.
    for (std::size_t n = 0; n < track.size(); ++n) track[n] += mix * wet[n];
}

void removeDc(std::vector<float>& mix) {
    const double keep = 1.0 - 2.0 * std::numbers::pi * kDcCutoff / kSampleRate;
    double lastIn = 0.0, lastOut = 0.0;
    for (float& x : mix) {
        // A steady input cancels in x - lastIn, leaving only the old output, which shrinks by
        // `keep` each sample.
        const double out = x - lastIn + keep * lastOut;
        lastIn = x;
        lastOut = out;
        x = static_cast<float>(out);
    }
}

// What sounds past the loop's end belongs at its start: playing the loop again and again sums
// exactly these shifted copies, so the folded file is what a listener hears from the second
// time round on, seam included.
std::vector<float> fold(const std::vector<float>& mix, std::size_t length) {
    std::vector<float> loop(length, 0.0f);
    // With a length of 100, sample 250 lands on 50. The length must not be zero.
    for (std::size_t i = 0; i < mix.size(); ++i) loop[i % length] += mix[i];
    return loop;
}

void trimTail(std::vector<float>& samples, double peak) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > peak * kTrimBelow) last = i;
    }
    // Keeps one more millisecond after the last audible sample, never growing the buffer.
    samples.resize(std::min(samples.size(), last + 1 + toSamples(0.001)));
    const std::size_t fade = std::min(samples.size(), toSamples(kEndFade));
    for (std::size_t i = 0; i < fade; ++i) {
        // Runs backwards from the end: the final sample is multiplied by 0, earlier ones by
        // steadily more.
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
}

double loudestWindowRms(const std::vector<float>& samples) {
    const std::size_t window = toSamples(kLoudnessWindow);
    double sum = 0.0, best = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += double(samples[i]) * samples[i];
        // Drops the sample that just left the window, so one pass is enough.
        if (i >= window) sum -= double(samples[i - window]) * samples[i - window];
        best = std::max(best, sum);
    }
    // Divides by the full window even for shorter sounds, so a steady 50 ms sound measures about 3
    // dB lower than one lasting 100 ms.
    return std::sqrt(best / window);
}

double wholeRms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float x : samples) sum += double(x) * x;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

double peakOf(const std::vector<float>& samples) {
    double peak = 0.0;
    for (float x : samples) peak = std::max(peak, double(std::abs(x)));
    return peak;
}

}  // namespace

std::vector<float> Renderer::render(const Score& score) {
    const double secondsPerBeat = 60.0 / score.tempo;
    double music = 0.0;
    double musicBeats = 0.0;
    double tail = 0.0;
    for (const Track& track : score.tracks) {
        const Duration& length = track.sequence.length;
        music = std::max(music, length.toSeconds(secondsPerBeat));
        // A length may mix beats and seconds: at 120 beats a minute, 3 beats plus 1 second is 5
        // beats.
        musicBeats = std::max(musicBeats, length.beats + length.seconds / secondsPerBeat);
        const Instrument& ins = score.instruments[track.instrument];
        tail = std::max(
            tail, Voice(ins, secondsPerBeat).releaseSeconds() + echoSeconds(ins, secondsPerBeat));
    }
    std::size_t loopLength = 0;
    if (score.loop) {
        // A bar count in the score wins. Otherwise bars are rounded up, and the 1e-9 stops a
        // rounding error just over 4 bars from making it 5.
        const double bars = score.bars > 0
                                ? score.bars
                                : std::max(1.0, std::ceil(musicBeats / score.beatsPerBar - 1e-9));
        loopLength = std::max<std::size_t>(1, toSamples(bars * score.beatsPerBar * secondsPerBeat));
    }
    const std::size_t size = std::max(toSamples(music), loopLength) + toSamples(tail + kSettle);

    std::vector<float> mix(size, 0.0f);
    std::vector<float> track(size);
    for (std::size_t t = 0; t < score.tracks.size(); ++t) {
        const Instrument& ins = score.instruments[score.tracks[t].instrument];
        const Voice voice(ins, secondsPerBeat);
        // The buffer is reused, so the previous track must be cleared before notes are added.
        std::fill(track.begin(), track.end(), 0.0f);
        const std::vector<Note>& notes = score.tracks[t].sequence.notes;
        for (std::size_t n = 0; n < notes.size(); ++n) {
            // Derived from score, track and note positions alone, so rendering again hands out the
            // same seeds. Unsigned overflow simply wraps.
            const unsigned seed =
                score.seed * 7919u + static_cast<unsigned>(t) * 104729u + static_cast<unsigned>(n);
            voice.play(notes[n], seed, track.data(), track.size());
        }
        addEcho(track, ins, secondsPerBeat);
        for (std::size_t i = 0; i < size; ++i) mix[i] += track[i];
    }
    // Done before folding, so the filter's own tail also wraps into the loop's start.
    removeDc(mix);

    std::vector<float> out = score.loop ? fold(mix, loopLength) : std::move(mix);
    double peak = peakOf(out);
    // Silence is returned as it is; scaling would divide by zero.
    if (peak <= 0.0) return out;
    if (!score.loop) trimTail(out, peak);

    const double loudness = score.loop ? wholeRms(out) : loudestWindowRms(out);
    const double target =
        std::pow(10.0, ((score.loop ? kSongLoudnessDb : kEffectLoudnessDb) + score.gainDb) / 20.0);
    // The smaller gain wins. An effect with peak 0.5, loudness 0.1 and no gain could rise 1.78
    // times to reach -15 dB, but the ceiling allows 1.76.
    const double scale = std::min(kCeiling / peak, target / loudness);
    for (float& x : out) x = static_cast<float>(x * scale);
    return out;
}

}  // namespace synth
