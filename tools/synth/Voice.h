#pragma once

// Plays single notes of one instrument: oscillator, envelope, pitch moves, filters. Echo is the
// track's business (Renderer), since repeats of one note overlap the next.

#include <cstddef>

#include "tools/synth/Score.h"

namespace synth {

class Voice {
  public:
    Voice(const Instrument& instrument, double secondsPerBeat);

    // Adds the note into out[0, size) at kSampleRate; whatever falls past `size` is dropped.
    // `seed` makes noise repeatable from build to build.
    void play(const Note& note, unsigned seed, float* out, std::size_t size) const;

    // Seconds a note still sounds after its key lifts.
    double releaseSeconds() const { return release_; }

  private:
    double envelope(double t) const;  // level while held, t seconds after the start

    const Instrument& instrument_;
    double secondsPerBeat_;
    double attack_;
    double decay_;
    double release_;
    double sweepTime_;
    double vibratoDelay_;
    double lowpassTime_;
};

}  // namespace synth
