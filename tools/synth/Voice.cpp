/*
 * Renders one note at a time by adding it into a caller's buffer. The constructor turns the
 * instrument's durations into seconds for a fixed tempo. For each sample, play() then goes from
 * pitch to phase step, phase to waveform, through the optional low-pass and high-pass, and last to
 * envelope and gain. Phase, filter memory and random state are local to play(), so notes can be
 * played in any order and overlapping ones simply sum. The instrument is held by reference and
 * must outlive the Voice.
 */
#include "tools/synth/Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A noise note draws new random values this many times faster than its pitch, so higher notes
// sound brighter (and C7 or above is plain white noise).
constexpr double kNoiseRateFactor = 16.0;
// Ramps shorter than this click, whatever the score asks for.
constexpr double kShortestAttack = 0.001;
constexpr double kShortestRelease = 0.003;
constexpr double kVibratoFadeIn = 0.15;

// Band-limited step correction (polyBLEP): rounds off the jump of a square or saw so high notes
// do not alias into a gritty whine.
double blep(double t, double dt) {
    // `t` is the phase in [0, 1) and `dt` the phase step of one sample; only the samples next to
    // the wrap are corrected. With dt 0.1, phase 0.95 gives +0.25 and phase 0.05 gives -0.25. The
    // sign suits an upward jump of 2, so callers subtract it for a downward one.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Two-pole state-variable low-pass (trapezoidal form): stable even while its cutoff moves.
class LowPass {
  public:
    void setCutoff(double hz) {
        // The tangent below shoots up towards half the sample rate, so the cutoff stops short of
        // it; the lower bound keeps g above zero.
        hz = std::clamp(hz, 20.0, 0.45 * kSampleRate);
        const double g = std::tan(std::numbers::pi * hz / kSampleRate);
        const double k = std::numbers::sqrt2;  // Q of 0.707: no resonant peak
        a1_ = 1.0 / (1.0 + g * (g + k));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // ic1_ and ic2_ carry the filter's memory from sample to sample. setCutoff() leaves them
    // alone, so the cutoff can move in mid-note without restarting the filter. Before the first
    // setCutoff() the coefficients are zero and the output is silence.
    double step(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return v2;
    }

  private:
    double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

class Random {
  public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        // The xorshift in next() maps zero to zero, so a zero state would repeat one value
        // forever.
        if (state_ == 0) state_ = 1;
    }
    double next() {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }

  private:
    unsigned state_;
};

}  // namespace

// The floors also keep envelope(), the sweep, the low-pass glide and the release from dividing by
// zero. The vibrato delay needs none: it is never a divisor, and zero selects vibrato at full
// depth from the start.
Voice::Voice(const Instrument& instrument, double secondsPerBeat)
    : instrument_(instrument),
      secondsPerBeat_(secondsPerBeat),
      attack_(std::max(kShortestAttack, instrument.attack.toSeconds(secondsPerBeat))),
      decay_(std::max(kShortestAttack, instrument.decay.toSeconds(secondsPerBeat))),
      release_(std::max(kShortestRelease, instrument.release.toSeconds(secondsPerBeat))),
      sweepTime_(std::max(1e-4, instrument.sweepTime.toSeconds(secondsPerBeat))),
      vibratoDelay_(instrument.vibratoDelay.toSeconds(secondsPerBeat)),
      lowpassTime_(std::max(1e-4, instrument.lowpassTime.toSeconds(secondsPerBeat))) {}

// Rises in a straight line, then falls along a squared curve that flattens as it nears the sustain
// level. With sustain 0.5, half-way through the decay gives 0.5 + 0.5 * 0.25 = 0.625.
double Voice::envelope(double t) const {
    if (t < attack_) return t / attack_;
    const double u = (t - attack_) / decay_;
    const double s = instrument_.sustain;
    if (u < 1.0) return s + (1.0 - s) * (1.0 - u) * (1.0 - u);
    return s;
}

void Voice::play(const Note& note, unsigned seed, float* out, std::size_t size) const {
    const Instrument& ins = instrument_;
    // At least one sample long, because the slide divides by it.
    const double held =
        std::max(1.0 / kSampleRate, note.length.toSeconds(secondsPerBeat_) * ins.gate);
    const std::size_t first =
        static_cast<std::size_t>(std::llround(note.start.toSeconds(secondsPerBeat_) * kSampleRate));
    const std::size_t heldSamples = static_cast<std::size_t>(std::llround(held * kSampleRate));
    const std::size_t total = heldSamples + static_cast<std::size_t>(release_ * kSampleRate);
    // Must come before `size - first` below, which is unsigned and would wrap to a huge count.
    if (first >= size) return;

    const double basePitch = note.hit ? ins.hitPitch : note.pitch;
    const double slide = note.hit ? 0.0 : note.pitchTo - note.pitch;
    const bool pitchMoves = slide != 0.0 || ins.sweepSemitones != 0.0 || ins.vibratoDepth > 0.0;
    // The release starts from the level actually reached. A note held 0.05 s with a 0.1 s attack
    // lets go from 0.5, not from the sustain level, so there is no jump.
    const double releaseFrom = envelope(held);
    const double gain = ins.volume * note.velocity;
    // The mean of a square wave over one cycle. At duty 0.25 it is -0.5, and taking it away leaves
    // +1.5 and -0.5, which balance; otherwise the envelope would move a constant offset up and
    // down with the note.
    const double dc = ins.wave == Wave::Square ? 2.0 * ins.duty - 1.0 : 0.0;

    auto step = [](double pitch) {
        // Pitch counts semitones, with 69 at 440 Hz, so 81 gives 880 Hz. The clamp bounds the step
        // even when slide, sweep and vibrato add up to an extreme pitch. The result is in cycles
        // per sample.
        const double hz = std::clamp(440.0 * std::exp2((pitch - 69.0) / 12.0), 1.0, 18000.0);
        return hz / kSampleRate;
    };
    double dt = step(basePitch);
    double phase = 0.0;
    Random random(seed);
    // Drawn before the loop so that noise sounds from its first sample instead of waiting for the
    // first redraw.
    double noiseValue = random.next();
    double noisePhase = 0.0;

    const bool lowpassOn = ins.lowpassFrom > 0.0;
    const bool lowpassMoves = lowpassOn && ins.lowpassTo != ins.lowpassFrom;
    LowPass lowpass;
    if (lowpassOn) lowpass.setCutoff(ins.lowpassFrom);
    const bool highpassOn = ins.highpass > 0.0;
    const double highpassKeep = 1.0 / (1.0 + kTwoPi * ins.highpass / kSampleRate);
    double highpassIn = 0.0, highpassOut = 0.0;

    const std::size_t end = std::min(total, size - first);
    for (std::size_t i = 0; i < end; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (pitchMoves) {
            // The moves add up in semitones. The slide spans the held time and the sweep its own
            // time; both then stay at their end value, so the release tail keeps the final pitch.
            double pitch = basePitch + slide * std::min(1.0, t / held) +
                           ins.sweepSemitones * std::min(1.0, t / sweepTime_);
            if (ins.vibratoDepth > 0.0 && t >= vibratoDelay_) {
                // A delayed vibrato eases in, as a singer's does; an undelayed one (a spring,
                // a trill) is at full depth from the start.
                const double since = t - vibratoDelay_;
                const double ease =
                    vibratoDelay_ > 0.0 ? std::min(1.0, since / kVibratoFadeIn) : 1.0;
                pitch += ins.vibratoDepth * ease * std::sin(kTwoPi * ins.vibratoRate * since);
            }
            dt = step(pitch);
        }

        double value = 0.0;
        switch (ins.wave) {
            case Wave::Sine: value = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: {
                // A quarter cycle ahead, so it starts at zero like the sine.
                double shifted = phase + 0.25;
                if (shifted >= 1.0) shifted -= 1.0;
                value = 1.0 - 4.0 * std::abs(shifted - 0.5);
                break;
            }
            // The saw drops from 1 to -1 at the wrap, hence the minus.
            case Wave::Saw: value = 2.0 * phase - 1.0 - blep(phase, dt); break;
            case Wave::Square: {
                // Phase measured from the falling edge: at duty 0.25, phase 0.30 gives 1.05,
                // wrapped to 0.05. This lets blep() treat that edge as if it were the wrap.
                double fall = phase + 1.0 - ins.duty;
                if (fall >= 1.0) fall -= 1.0;
                value = (phase < ins.duty ? 1.0 : -1.0) + blep(phase, dt) - blep(fall, dt) - dc;
                break;
            }
            case Wave::Noise:
                // The cap allows at most one draw per sample, so one subtraction is enough to
                // wrap. A dt of 0.01 adds 0.16 a sample, holding each value for about six samples.
                noisePhase += std::min(1.0, dt * kNoiseRateFactor);
                if (noisePhase >= 1.0) {
                    noisePhase -= 1.0;
                    noiseValue = random.next();
                }
                value = noiseValue;
                break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;

        if (lowpassOn) {
            // The tangent and power are costly, so the cutoff moves only every 32 samples. It
            // glides by equal ratios: from 8000 to 500 Hz, the half-way point is 2000 Hz.
            if (lowpassMoves && i % 32 == 0) {
                const double u = std::min(1.0, t / lowpassTime_);
                lowpass.setCutoff(ins.lowpassFrom * std::pow(ins.lowpassTo / ins.lowpassFrom, u));
            }
            value = lowpass.step(value);
        }
        if (highpassOn) {
            // Passes on changes in the input and lets a constant level die away. It needs the
            // previous input as well as the previous output, so both are stored each sample.
            highpassOut = highpassKeep * (highpassOut + value - highpassIn);
            highpassIn = value;
            value = highpassOut;
        }

        double level;
        if (i < heldSamples) {
            level = envelope(t);
        } else {
            // `held` was rounded to whole samples, so the tail can run slightly past the release
            // time. Without the test, squaring a negative `r` would make the level rise again.
            const double r = 1.0 - (t - held) / release_;
            level = r > 0.0 ? releaseFrom * r * r : 0.0;
        }
        // Adds rather than assigns, so the buffer must hold valid samples beforehand. Sums may
        // pass 1; nothing is clipped here.
        out[first + i] += static_cast<float>(value * level * gain);
    }
}

}  // namespace synth
