#pragma once

#include <stdexcept>
#include <string>

namespace synth {

// A mistake in a score, with the line it was found on (1-based).
class ScoreError : public std::runtime_error {
  public:
    ScoreError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

}  // namespace synth
