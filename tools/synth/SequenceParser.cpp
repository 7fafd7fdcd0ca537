/*
 * Turns the words of one pattern or track block into a Sequence, with sequence_.length as the
 * clock: a new note starts there, and notes, rests, ties and patterns move it on. feed() splits
 * brackets from their neighbours, word() picks the handler by the first character, and finish()
 * hands over the result after the last line. Groups and patterns are repeated by copying notes
 * already built. lastNotes_ holds the indices that a tie may lengthen, and is cleared where a tie
 * must not reach back.
 */
#include "tools/synth/SequenceParser.h"

#include "tools/synth/ScoreError.h"
#include "tools/synth/ScoreValues.h"

namespace synth {
namespace {

// Beyond this a score is surely a runaway repeat, not music.
constexpr std::size_t kMaxNotes = 200000;
constexpr int kMaxRepeat = 256;

}  // namespace

SequenceParser::SequenceParser(const std::map<std::string, Sequence>& patterns, int firstLine)
    : patterns_(patterns), firstLine_(firstLine) {}

void SequenceParser::feed(const std::vector<std::string>& words, int line) {
    for (const std::string& w : words) {
        // Brackets may touch their neighbours: "[C4" and "E4]*2" read as "[ C4" and "E4 ]*2".
        std::size_t at = 0;
        while (at < w.size() && w[at] == '[') {
            // Remembers where the group's notes and time begin, for closeGroup(). Clearing
            // lastNotes_ stops a tie inside the group from lengthening a note before it, which the
            // repeats would not copy.
            groups_.push_back({sequence_.notes.size(), sequence_.length, line});
            lastNotes_.clear();
            ++at;
        }
        // Each ']' starts a word of its own, so "C4]*2]*3" closes two groups.
        while (at < w.size()) {
            std::size_t close = w.find(']', at + 1);
            if (close == std::string::npos) close = w.size();
            word(w.substr(at, close - at), line);
            at = close;
        }
    }
}

Sequence SequenceParser::finish() {
    if (!groups_.empty()) {
        throw ScoreError(groups_.back().line, "'[' is never closed with ']'");
    }
    // A block of rests alone passes, as rests add length; one with only bar lines or settings does
    // not.
    if (sequence_.length.beats <= 0.0 && sequence_.length.seconds <= 0.0) {
        throw ScoreError(firstLine_, "this block has no notes or rests");
    }
    return sequence_;
}

void SequenceParser::word(const std::string& w, int line) {
    if (w == "|") {
        barLines_.push_back({sequence_.length, line});
    } else if (w[0] == ']') {
        closeGroup(w, line);
    } else if (w[0] == '@') {
        pattern(w, line);
    } else if (w[0] == '/') {
        // Length and velocity settings apply to the notes read after them and last until changed,
        // even past a ']'. Repeats copy notes as they were made, so in "[C4 v50 E4]*2" both C4s
        // keep the earlier velocity.
        defaultLength_ = parseLength(w.substr(1), line, "default length");
    } else if (w[0] == 'v' && w.size() > 1) {
        velocity_ = parseInteger(w.substr(1), line, "velocity", 0, 100) / 100.0;
    } else {
        // "x*4" or "r/1*8": the same note or rest several times over.
        const std::size_t star = w.find('*');
        const int times = star == std::string::npos ? 1
                                                    : parseInteger(w.substr(star + 1), line,
                                                                   "repeat count", 1, kMaxRepeat);
        const std::string once = w.substr(0, star);
        for (int k = 0; k < times; ++k) {
            if (once[0] == '~') {
                tie(once, line);
            } else {
                notes(once, line);
            }
        }
    }
}

Duration SequenceParser::lengthAfterSlash(const std::string& w, std::size_t slash, int line) const {
    if (slash == std::string::npos) return defaultLength_;
    return parseLength(w.substr(slash + 1), line, "note length");
}

void SequenceParser::notes(const std::string& w, int line) {
    const std::size_t slash = w.find('/');
    // The first '/' ends the tones, so a '+' before it joins chord notes and one after it joins
    // lengths: "C4+E4/4+8" is two notes of 1.5 beats.
    const std::string tones = w.substr(0, slash);
    const Duration length = lengthAfterSlash(w, slash, line);
    lastNotes_.clear();
    if (tones == "r") {
        sequence_.length += length;
        return;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t plus = tones.find('+', from);
        const std::string tone = tones.substr(from, plus == std::string::npos ? plus : plus - from);
        Note note;
        note.start = sequence_.length;
        note.length = length;
        note.velocity = velocity_;
        if (tone == "x") {
            note.hit = true;
        } else {
            if (!looksLikePitch(tone)) {
                throw ScoreError(line, quote(w) +
                                           " is not a note (C4), rest (r), hit (x), tie (~), "
                                           "length (/8), velocity (v80), bar (|), pattern "
                                           "(@name) or repeat ([ ]*2)");
            }
            const std::size_t arrow = tone.find('>');
            if (arrow != std::string::npos && arrow + 1 == tone.size()) {
                throw ScoreError(line, "slide " + quote(w) + " needs a target note (C4>G4)");
            }
            note.pitch = parsePitch(tone.substr(0, arrow), line);
            note.pitchTo =
                arrow == std::string::npos ? note.pitch : parsePitch(tone.substr(arrow + 1), line);
        }
        lastNotes_.push_back(sequence_.notes.size());
        sequence_.notes.push_back(note);
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    // Moves on once for the whole chord, whose notes share one start.
    sequence_.length += length;
    checkSize(line);
}

void SequenceParser::tie(const std::string& w, int line) {
    if (w.size() > 1 && w[1] != '/') {
        throw ScoreError(line, quote(w) + " is not a tie (write ~ or ~/4)");
    }
    if (lastNotes_.empty()) {
        throw ScoreError(line, "'~' must follow a note: it holds that note longer");
    }
    const Duration length = lengthAfterSlash(w, w.size() > 1 ? 1 : std::string::npos, line);
    // Every note of a chord grows, and the clock moves on once. After "/8", "C4 ~ ~/4" is one note
    // of 0.5 + 0.5 + 1 = 2 beats.
    for (std::size_t index : lastNotes_) sequence_.notes[index].length += length;
    sequence_.length += length;
}

void SequenceParser::pattern(const std::string& w, int line) {
    const std::size_t star = w.find('*');
    const std::string name = w.substr(1, star == std::string::npos ? star : star - 1);
    const int times = star == std::string::npos
                          ? 1
                          : parseInteger(w.substr(star + 1), line, "repeat count", 1, kMaxRepeat);
    // ScoreParser stores a pattern only when its block closes, so a pattern cannot find itself
    // here.
    const auto found = patterns_.find(name);
    if (found == patterns_.end()) {
        throw ScoreError(line, "no pattern named " + quote(name) + " above this line");
    }
    lastNotes_.clear();
    const std::size_t first = sequence_.notes.size();
    const Duration start = sequence_.length;
    for (Note note : found->second.notes) {
        note.start += start;
        sequence_.notes.push_back(note);
    }
    sequence_.length += found->second.length;
    checkSize(line);
    // The first copy is already in place, so repeat() adds the other times - 1.
    repeat(first, start, times, line);
}

void SequenceParser::closeGroup(const std::string& w, int line) {
    if (groups_.empty()) throw ScoreError(line, "']' without an opening '['");
    int times = 1;
    if (w.size() > 1) {
        if (w[1] != '*') throw ScoreError(line, quote(w) + " is not a repeat (write ]*3)");
        times = parseInteger(w.substr(2), line, "repeat count", 1, kMaxRepeat);
    }
    const Group group = groups_.back();
    groups_.pop_back();
    // The saved indices belong to the first pass, so a tie after the repeats would lengthen the
    // wrong notes.
    lastNotes_.clear();
    repeat(group.firstNote, group.start, times, line);
}

// Appends times - 1 shifted copies of the notes from firstNote on; the end is fixed beforehand
// because the list grows meanwhile. The span is measured on the clock, so rests at the end of a
// group are kept. Beats and seconds shift separately: 2 beats and 0.02 s played 3 times take 6
// beats and 0.06 s.
void SequenceParser::repeat(std::size_t firstNote, Duration start, int times, int line) {
    const std::size_t last = sequence_.notes.size();
    const Duration span{sequence_.length.beats - start.beats,
                        sequence_.length.seconds - start.seconds};
    for (int k = 1; k < times; ++k) {
        for (std::size_t i = firstNote; i < last; ++i) {
            Note copy = sequence_.notes[i];
            copy.start += span * k;
            sequence_.notes.push_back(copy);
        }
        // Checked after each pass, since nested repeats multiply: three levels of 256 would turn
        // one note into 16,777,216.
        checkSize(line);
    }
    sequence_.length += span * (times - 1);
}

void SequenceParser::checkSize(int line) const {
    if (sequence_.notes.size() > kMaxNotes) {
        throw ScoreError(line, "too many notes (more than " + std::to_string(kMaxNotes) +
                                   "): check the repeat counts");
    }
}

}  // namespace synth
