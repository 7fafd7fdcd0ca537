#pragma once

// Reads a whole score (see tools/synth/README.md) into a Score. Every mistake is a ScoreError
// carrying the line to blame.

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/synth/Score.h"
#include "tools/synth/SequenceParser.h"

namespace synth {

class ScoreParser {
  public:
    ScoreParser();
    ~ScoreParser();

    Score parse(std::istream& in);

  private:
    enum class Block { None, Instrument, Pattern, Track };

    void line(const std::vector<std::string>& words, int line);
    void command(const std::vector<std::string>& words, int line);
    void setting(const std::vector<std::string>& words, int line);
    void closeBlock();
    void checkWhole(int lastLine);

    Score score_;
    std::map<std::string, Sequence> patterns_;
    std::map<std::string, int> instrumentLines_;
    std::vector<BarLine> barLines_;
    std::vector<int> trackLines_;
    Block block_ = Block::None;
    std::unique_ptr<SequenceParser> sequence_;
    std::string blockName_;
    int blockLine_ = 0;
    int trackInstrument_ = 0;
    int barsLine_ = 0;
    int tempoLine_ = 0;
};

}  // namespace synth
