#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Lines come from the main thread and from the background writer's; a sink is not made to
// take two at once. Recursive: a sink may itself log.
std::recursive_mutex& logMutex() {
    static std::recursive_mutex m;
    return m;
}
thread_local LogSink* threadSink = nullptr;  // a worker's run's sink (see LogTarget)
}  // namespace

void logLineTo(const LogSink& sink, std::string_view line) {
    std::lock_guard lock(logMutex());
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void logLine(std::string_view line) {
    logLineTo(threadSink ? *threadSink : currentLogSink(), line);
}

LogSink setLogSink(LogSink s) {
    std::lock_guard lock(logMutex());
    LogSink old = std::move(currentLogSink());
    currentLogSink() = std::move(s);
    return old;
}

LogTarget::LogTarget(LogSink& sink) : previous_(threadSink) { threadSink = &sink; }
LogTarget::~LogTarget() { threadSink = previous_; }

}  // namespace engine
