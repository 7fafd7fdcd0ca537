#include "engine/platform/Log.h"

#include <cstdio>

namespace engine {
void logLine(std::string_view line) {
    if (const LogSink& sink = currentLogSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(currentLogSink());
    currentLogSink() = std::move(s);
    return old;
}

}  // namespace engine
