#pragma once
// Diagnostic lines: plain text, one per event, to standard error. Tests can capture them.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

void logLine(std::string_view line);
// Replaces the sink (nullptr restores standard error); returns the previous one.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);
// The current run's sink, empty for standard error (see engine/runtime/Runtime.h).
LogSink& currentLogSink();
// Writes one line to `sink` (empty: standard error). Lines from any thread are taken one at a
// time.
void logLineTo(const LogSink& sink, std::string_view line);
// While one lives, logLine on its thread goes to `sink` rather than the current run's: a worker
// thread logs for the run that started it.
class LogTarget {
  public:
    explicit LogTarget(LogSink& sink);
    ~LogTarget();
    LogTarget(const LogTarget&) = delete;
    LogTarget& operator=(const LogTarget&) = delete;

  private:
    LogSink* previous_;
};

}  // namespace engine
