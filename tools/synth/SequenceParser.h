#pragma once

// Turns the lines of a pattern or track into timed notes. A sequence line is a row of words:
//   C4  F#5/8  C4+E4+G4/2  C4>C5/0.2s  x  r  r/4  ~  /8  v60  |  @name*2  [ ... ]*3
// See tools/synth/README.md for what each one means.

#include <map>
#include <string>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

struct BarLine {
    Duration at;  // from the start of its own pattern or track
    int line = 0;
};

class SequenceParser {
  public:
    // `patterns` holds the patterns defined so far, by name; `firstLine` is the block's header.
    SequenceParser(const std::map<std::string, Sequence>& patterns, int firstLine);

    // Reads one line's words; throws ScoreError on the first bad word.
    void feed(const std::vector<std::string>& words, int line);

    // Ends the block: throws if a repeat group is still open.
    Sequence finish();

    const std::vector<BarLine>& barLines() const { return barLines_; }

  private:
    struct Group {
        std::size_t firstNote;
        Duration start;
        int line;
    };

    void word(const std::string& word, int line);
    void notes(const std::string& word, int line);
    void tie(const std::string& word, int line);
    void pattern(const std::string& word, int line);
    void closeGroup(const std::string& word, int line);
    void repeat(std::size_t firstNote, Duration start, int times, int line);
    Duration lengthAfterSlash(const std::string& word, std::size_t slash, int line) const;
    void checkSize(int line) const;

    const std::map<std::string, Sequence>& patterns_;
    Sequence sequence_;
    std::vector<BarLine> barLines_;
    std::vector<Group> groups_;
    std::vector<std::size_t> lastNotes_;  // the notes a following '~' lengthens
    Duration defaultLength_{1.0, 0.0};
    double velocity_ = 1.0;
    int firstLine_;
};

}  // namespace synth
