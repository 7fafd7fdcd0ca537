#pragma once

// What a parsed score holds: instruments, and tracks of timed notes. Plain data, filled by
// ScoreParser and read by Renderer.

#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

// A span of time as a score writes it: musical beats plus plain seconds. Keeping both lets a
// length mix them ("4+20ms") and lets the tempo line sit anywhere in the file.
struct Duration {
    double beats = 0.0;
    double seconds = 0.0;

    double toSeconds(double secondsPerBeat) const { return beats * secondsPerBeat + seconds; }
    Duration& operator+=(const Duration& other) {
        beats += other.beats;
        seconds += other.seconds;
        return *this;
    }
    friend Duration operator+(Duration a, const Duration& b) { return a += b; }
    friend Duration operator*(Duration a, double k) {
        a.beats *= k;
        a.seconds *= k;
        return a;
    }
};

enum class Wave { Square, Triangle, Sine, Saw, Noise };

struct Instrument {
    std::string name;
    Wave wave = Wave::Square;
    double duty = 0.5;  // square only: part of the cycle spent high
    Duration attack{0.0, 0.004};
    Duration decay{0.0, 0.08};
    double sustain = 0.7;  // level held after the decay, 0..1
    Duration release{0.0, 0.06};
    double volume = 1.0;          // linear
    double gate = 1.0;            // part of each note's length the key is held
    double hitPitch = 60.0;       // MIDI pitch that an "x" hit plays
    double sweepSemitones = 0.0;  // pitch moves this far over sweepTime from each note's start
    Duration sweepTime;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones either side
    Duration vibratoDelay;
    double lowpassFrom = 0.0;  // Hz; 0 leaves the voice unfiltered
    double lowpassTo = 0.0;    // Hz reached after lowpassTime
    Duration lowpassTime;
    double highpass = 0.0;  // Hz; 0 is off
    Duration echoDelay;
    double echoFeedback = 0.0;  // each repeat's level relative to the one before
    double echoMix = 0.0;       // level of the first repeat; 0 is no echo
};

struct Note {
    Duration start;
    Duration length;
    double pitch = 60.0;    // MIDI number
    double pitchTo = 60.0;  // slide target, reached at the end of the held part
    bool hit = false;       // "x": plays the instrument's own pitch
    double velocity = 1.0;
};

struct Sequence {
    std::vector<Note> notes;
    Duration length;
};

struct Track {
    int instrument = 0;
    Sequence sequence;
};

struct Score {
    double tempo = 120.0;  // quarter notes per minute
    double beatsPerBar = 4.0;
    bool loop = false;
    int bars = 0;         // loop length; 0 rounds the longest track up to whole bars
    double gainDb = 0.0;  // relative to the standard loudness
    unsigned seed = 1;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;
};

}  // namespace synth
