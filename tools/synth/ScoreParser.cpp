/*
 * Reads a score line by line, with state kept between lines so that each line is read according to
 * the block it stands in. A command closes the open block first; other lines go to the open
 * instrument as settings or to a SequenceParser as music. Closing a music block files its sequence
 * as a named pattern or as a track. Patterns and instruments must be defined above their use, but
 * tempo, meter, loop and bars may stand anywhere, so the checks that depend on them run after the
 * last line.
 */
#include "tools/synth/ScoreParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "tools/synth/ScoreError.h"
#include "tools/synth/ScoreValues.h"

namespace synth {
namespace {

// Longer than any game sound needs; protects the build from a typo like "bars 10000".
constexpr double kMaxSeconds = 600.0;
// Every note's held part and release added up: beyond this the build would grind for minutes.
constexpr double kMaxVoiceSeconds = 3600.0;

// Envelope and effect times past these are typos, and would only make huge buffers.
Duration limited(Duration length, int line, const char* what, double maxSeconds) {
    // The two parts are tested separately, since the tempo that would join them may still change
    // further down. Beats get four times the figure: with maxSeconds 30, up to 120 beats pass,
    // which last 30 s at 240 beats per minute.
    if (length.seconds > maxSeconds || length.beats > 4.0 * maxSeconds) {
        std::ostringstream message;
        message << what << " is too long (at most " << maxSeconds << " s)";
        throw ScoreError(line, message.str());
    }
    return length;
}

// Keep this list in step with the branches in command(): a word listed here without a branch there
// would close the open block and then be ignored, as that chain has no final else. The words are
// recognised inside every block, so none of them can begin a line of music.
bool isCommand(const std::string& w) {
    static const char* const kCommands[] = {"tempo", "meter",      "loop",    "bars", "gain",
                                            "seed",  "instrument", "pattern", "track"};
    for (const char* c : kCommands) {
        if (w == c) return true;
    }
    return false;
}

// Keep this in step with setting(), which would silently pass over a listed word that it has no
// branch for.
bool isSetting(const std::string& w) {
    static const char* const kSettings[] = {"duty",  "envelope", "volume",  "gate",     "pitch",
                                            "sweep", "vibrato",  "lowpass", "highpass", "echo"};
    for (const char* s : kSettings) {
        if (w == s) return true;
    }
    return false;
}

// Words of a line, without the comment: a '#' that starts a word ("F#5" is a note).
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        if (w[0] == '#') break;
        words.push_back(w);
    }
    return words;
}

// Counts the values after the command word, so words must not be empty: size() - 1 would wrap to a
// huge number. parse() skips blank lines, which keeps this true.
void expectCount(const std::vector<std::string>& words, std::size_t low, std::size_t high, int line,
                 const char* usage) {
    const std::size_t args = words.size() - 1;
    if (args < low || args > high) {
        throw ScoreError(line, std::string("wrong number of values; write: ") + usage);
    }
}

// Leaving out '*' matters to SequenceParser, which cuts "@riff*2" at the star to get the name. The
// cast is needed because std::isalnum is undefined for negative values, which a char beyond ASCII
// can have.
bool isName(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

void expectName(const std::string& w, int line) {
    if (!isName(w)) {
        throw ScoreError(line, quote(w) + " is not a name (letters, digits, '_' and '-')");
    }
}

Wave parseWave(const std::string& w, int line) {
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "sine") return Wave::Sine;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    throw ScoreError(line, quote(w) + " is not a wave (square, triangle, sine, saw, noise)");
}

double decibels(const std::string& w, int line, const char* what) {
    return parseNumber(w, line, what, -60.0, 24.0);
}

}  // namespace

ScoreParser::ScoreParser() = default;
ScoreParser::~ScoreParser() = default;

Score ScoreParser::parse(std::istream& in) {
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        const std::vector<std::string> words = splitWords(text);
        // Blank and comment-only lines still count in number, so messages point at the real line,
        // but they do not end a block.
        if (!words.empty()) line(words, number);
    }
    // No command follows the last block, so it is closed here; otherwise its track would be
    // missing when checkWhole() looks at the tracks.
    closeBlock();
    checkWhole(std::max(number, 1));
    return score_;
}

void ScoreParser::line(const std::vector<std::string>& words, int number) {
    const std::string& first = words[0];
    if (isCommand(first)) {
        // Must come before command(), which overwrites blockName_, blockLine_ and sequence_ for
        // the next block. It runs for any command, so a tempo line under an instrument also ends
        // that instrument, and a setting after it is refused.
        closeBlock();
        command(words, number);
    } else if (block_ == Block::Instrument) {
        if (!isSetting(first)) {
            throw ScoreError(number, quote(first) +
                                         " is not an instrument setting (duty, envelope, volume, "
                                         "gate, pitch, sweep, vibrato, lowpass, highpass, echo)");
        }
        setting(words, number);
    } else if (block_ == Block::Pattern || block_ == Block::Track) {
        sequence_->feed(words, number);
    } else if (isSetting(first)) {
        throw ScoreError(number, quote(first) + " belongs under an 'instrument' line");
    } else {
        throw ScoreError(number, quote(first) +
                                     " is not a command (tempo, meter, loop, bars, gain, seed, "
                                     "instrument, pattern, track)");
    }
}

void ScoreParser::command(const std::vector<std::string>& words, int number) {
    const std::string& name = words[0];
    if (name == "tempo") {
        expectCount(words, 1, 1, number, "tempo BEATS_PER_MINUTE");
        score_.tempo = parseNumber(words[1], number, "tempo", 20.0, 400.0);
        tempoLine_ = number;
    } else if (name == "meter") {
        expectCount(words, 1, 1, number, "meter 4  or  meter 6/8");
        const std::string& w = words[1];
        const std::size_t slash = w.find('/');
        // Without a slash, substr(0, npos) takes the whole word and the lower number is 4. A beat
        // is a quarter note, so "6/8" gives 6 * 4 / 8 = 3 beats per bar and "4" gives 4.
        const int top = parseInteger(w.substr(0, slash), number, "beats per bar", 1, 32);
        const int bottom = slash == std::string::npos
                               ? 4
                               : parseInteger(w.substr(slash + 1), number, "meter note", 1, 32);
        if (bottom != 1 && bottom != 2 && bottom != 4 && bottom != 8 && bottom != 16) {
            throw ScoreError(number, "meter note must be 1, 2, 4, 8 or 16");
        }
        score_.beatsPerBar = top * 4.0 / bottom;
    } else if (name == "loop") {
        expectCount(words, 0, 0, number, "loop");
        score_.loop = true;
    } else if (name == "bars") {
        expectCount(words, 1, 1, number, "bars COUNT");
        score_.bars = parseInteger(words[1], number, "bars", 1, 512);
        barsLine_ = number;
    } else if (name == "gain") {
        expectCount(words, 1, 1, number, "gain DECIBELS");
        score_.gainDb = decibels(words[1], number, "gain");
    } else if (name == "seed") {
        expectCount(words, 1, 1, number, "seed NUMBER");
        score_.seed = static_cast<unsigned>(parseInteger(words[1], number, "seed", 0, 1 << 30));
    } else if (name == "instrument") {
        expectCount(words, 2, 2, number, "instrument NAME WAVE");
        expectName(words[1], number);
        if (instrumentLines_.count(words[1])) {
            throw ScoreError(number, "instrument " + quote(words[1]) +
                                         " is already defined on line " +
                                         std::to_string(instrumentLines_[words[1]]));
        }
        Instrument instrument;
        instrument.name = words[1];
        instrument.wave = parseWave(words[2], number);
        instrumentLines_[words[1]] = number;
        score_.instruments.push_back(instrument);
        block_ = Block::Instrument;
    } else if (name == "pattern" || name == "track") {
        expectCount(words, 1, 1, number, name == "track" ? "track INSTRUMENT" : "pattern NAME");
        expectName(words[1], number);
        if (name == "pattern") {
            if (patterns_.count(words[1])) {
                throw ScoreError(number, "pattern " + quote(words[1]) + " is already defined");
            }
            block_ = Block::Pattern;
        } else {
            // Tracks keep an index rather than a pointer, because instruments can still be added
            // below and the vector may then move its elements. The list only grows, so the index
            // stays right.
            int index = -1;
            for (std::size_t i = 0; i < score_.instruments.size(); ++i) {
                if (score_.instruments[i].name == words[1]) index = static_cast<int>(i);
            }
            if (index < 0) {
                throw ScoreError(number,
                                 "no instrument named " + quote(words[1]) + " above this line");
            }
            trackInstrument_ = index;
            block_ = Block::Track;
        }
        blockName_ = words[1];
        blockLine_ = number;
        // Each block gets a fresh parser, so its time starts at zero and a default length or
        // velocity set in one block does not carry into the next.
        sequence_ = std::make_unique<SequenceParser>(patterns_, number);
    }
}

void ScoreParser::setting(const std::vector<std::string>& words, int number) {
    // line() calls this only while an instrument block is open, so back() exists and is the
    // instrument that opened it.
    Instrument& ins = score_.instruments.back();
    const std::string& name = words[0];
    if (name == "duty") {
        expectCount(words, 1, 1, number, "duty 0.25");
        if (ins.wave != Wave::Square) throw ScoreError(number, "duty is for square waves only");
        ins.duty = parseNumber(words[1], number, "duty", 0.05, 0.95);
    } else if (name == "envelope") {
        expectCount(words, 4, 4, number, "envelope ATTACK DECAY SUSTAIN RELEASE");
        ins.attack = limited(parseLength(words[1], number, "attack"), number, "attack", 30.0);
        ins.decay = limited(parseLength(words[2], number, "decay"), number, "decay", 30.0);
        ins.sustain = parseNumber(words[3], number, "sustain", 0.0, 1.0);
        ins.release = limited(parseLength(words[4], number, "release"), number, "release", 30.0);
    } else if (name == "volume") {
        expectCount(words, 1, 1, number, "volume DECIBELS");
        // Decibels become an amplitude factor: 0 gives 1, -6 gives 10^(-0.3), about 0.5, and 20
        // gives 10.
        ins.volume = std::pow(10.0, decibels(words[1], number, "volume") / 20.0);
    } else if (name == "gate") {
        expectCount(words, 1, 1, number, "gate 0.8");
        ins.gate = parseNumber(words[1], number, "gate", 0.05, 1.0);
    } else if (name == "pitch") {
        expectCount(words, 1, 1, number, "pitch C6");
        ins.hitPitch = parsePitch(words[1], number);
    } else if (name == "sweep") {
        expectCount(words, 2, 2, number, "sweep SEMITONES TIME");
        ins.sweepSemitones = parseNumber(words[1], number, "sweep", -96.0, 96.0);
        ins.sweepTime = parseLength(words[2], number, "sweep time");
    } else if (name == "vibrato") {
        expectCount(words, 2, 3, number, "vibrato RATE_HZ DEPTH_SEMITONES [DELAY]");
        ins.vibratoRate = parseNumber(words[1], number, "vibrato rate", 0.0, 200.0);
        ins.vibratoDepth = parseNumber(words[2], number, "vibrato depth", 0.0, 24.0);
        if (words.size() > 3) ins.vibratoDelay = parseLength(words[3], number, "vibrato delay");
    } else if (name == "lowpass") {
        expectCount(words, 1, 3, number, "lowpass HZ  or  lowpass FROM_HZ TO_HZ TIME");
        // The size includes the command word, so 3 means two frequencies without a time. One value
        // or three are valid, which the count check alone cannot express.
        if (words.size() == 3) {
            throw ScoreError(number, "lowpass glide needs a time: lowpass FROM_HZ TO_HZ TIME");
        }
        ins.lowpassFrom = parseNumber(words[1], number, "lowpass", 20.0, 20000.0);
        ins.lowpassTo = ins.lowpassFrom;
        if (words.size() == 4) {
            ins.lowpassTo = parseNumber(words[2], number, "lowpass target", 20.0, 20000.0);
            ins.lowpassTime = parseLength(words[3], number, "lowpass time");
        }
    } else if (name == "highpass") {
        expectCount(words, 1, 1, number, "highpass HZ");
        ins.highpass = parseNumber(words[1], number, "highpass", 10.0, 20000.0);
    } else if (name == "echo") {
        expectCount(words, 3, 3, number, "echo DELAY FEEDBACK MIX");
        ins.echoDelay =
            limited(parseLength(words[1], number, "echo delay"), number, "echo delay", 2.0);
        // The limit below 1 makes each repeat quieter than the one before: at 0.9 the tenth repeat
        // is down to about 0.39 of the first.
        ins.echoFeedback = parseNumber(words[2], number, "echo feedback", 0.0, 0.9);
        ins.echoMix = parseNumber(words[3], number, "echo mix", 0.0, 1.0);
    }
}

// Stores the result of an open pattern or track and returns to Block::None. An instrument needs no
// storing, as it was added when its block began. finish() may throw on an unclosed '[' or an empty
// block, and does so before anything is stored.
void ScoreParser::closeBlock() {
    if (block_ == Block::Pattern || block_ == Block::Track) {
        Sequence sequence = sequence_->finish();
        // Gathered from patterns and tracks alike, each position counted from the start of its own
        // block. A pattern's bar lines are thus checked even if no track plays it, and not again
        // where it is used.
        barLines_.insert(barLines_.end(), sequence_->barLines().begin(),
                         sequence_->barLines().end());
        if (block_ == Block::Pattern) {
            patterns_[blockName_] = std::move(sequence);
        } else {
            score_.tracks.push_back({trackInstrument_, std::move(sequence)});
            trackLines_.push_back(blockLine_);
        }
    }
    sequence_.reset();
    block_ = Block::None;
}

void ScoreParser::checkWhole(int lastLine) {
    // Bar lines wait until here: the meter line may come after the music.
    for (const BarLine& bar : barLines_) {
        if (bar.at.seconds != 0.0) {
            throw ScoreError(bar.line, "bar line after a length in seconds cannot fall on a bar");
        }
        const double into = std::fmod(bar.at.beats, score_.beatsPerBar);
        // Sums of triplets can land just under or over the bar, where fmod gives a value near the
        // bar length or near 0. Taking the smaller distance accepts both: in a 4-beat bar,
        // 3.9999999 is 0.0000001 short and passes, while 3.5 is 0.5 short and fails.
        if (std::min(into, score_.beatsPerBar - into) > 1e-6) {
            std::ostringstream message;
            message << "bar line falls " << into << " beats into a " << score_.beatsPerBar
                    << "-beat bar";
            throw ScoreError(bar.line, message.str());
        }
    }
    if (score_.tracks.empty()) throw ScoreError(lastLine, "nothing to play: no track");
    const double secondsPerBeat = 60.0 / score_.tempo;
    double longest = 0.0;
    double longestBeats = 0.0;
    for (const Track& track : score_.tracks) {
        longest = std::max(longest, track.sequence.length.toSeconds(secondsPerBeat));
        longestBeats = std::max(longestBeats, track.sequence.length.beats +
                                                  track.sequence.length.seconds / secondsPerBeat);
    }
    if (score_.bars > 0 && !score_.loop) {
        throw ScoreError(barsLine_, "'bars' sets a loop's length: add a 'loop' line");
    }
    if (score_.loop && score_.bars > 0 && longestBeats > score_.bars * score_.beatsPerBar + 1e-6) {
        std::ostringstream message;
        message << "the music is " << longestBeats / score_.beatsPerBar
                << " bars long, more than 'bars " << score_.bars << "'";
        throw ScoreError(barsLine_, message.str());
    }
    double voiceSeconds = 0.0;
    for (std::size_t t = 0; t < score_.tracks.size(); ++t) {
        const Instrument& ins = score_.instruments[score_.tracks[t].instrument];
        const double release = ins.release.toSeconds(secondsPerBeat);
        for (const Note& note : score_.tracks[t].sequence.notes) {
            // Estimates the rendering work, not the playing time, so notes that sound together
            // count separately. A 1 s note with gate 0.8 and a 0.06 s release adds 0.86 s.
            voiceSeconds += note.length.toSeconds(secondsPerBeat) * ins.gate + release;
        }
        // Tested after each track, so the blame falls on the one that takes the running total past
        // the limit.
        if (voiceSeconds > kMaxVoiceSeconds) {
            throw ScoreError(trackLines_[t], "the notes add up to more than an hour of sound");
        }
    }
    const double loopSeconds = score_.bars * score_.beatsPerBar * secondsPerBeat;
    if (std::max(longest, loopSeconds) > kMaxSeconds) {
        throw ScoreError(tempoLine_ > 0 ? tempoLine_ : lastLine,
                         "the sound would last longer than 10 minutes");
    }
}

}  // namespace synth
