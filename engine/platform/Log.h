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

}  // namespace engine
