#pragma once
// One thread that does a run's slow disk work in the order it was handed over, so a frame only
// pays for building what is to be written. Writes go through writeFileAtomic on that thread with
// all of its guarantees; any other job (a database's work) runs there too, in turn. Lines the
// jobs log go to the sink the writer was made with, never to whichever run is current by then.
// A build without threads (the browser's) does each job at once, where it is handed over.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/Log.h"

namespace engine {

class BackgroundWriter {
  public:
    // `sink` must outlive the writer; it is read, under the log's lock, each time a job logs.
    explicit BackgroundWriter(LogSink& sink) : sink_(sink) {}
    // Waits for everything handed over, then lets the thread go.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues CONTENTS to be written atomically to PATH. When the last thing queued is a write
    // to PATH that has not started, CONTENTS takes its place: only the newest state of a file
    // matters, and nothing queued between is ever overtaken.
    void write(std::string path, std::string contents);
    // Queues any other job, run on the thread in turn.
    void post(std::function<void()> job);
    // Waits until everything queued before it is done. False when a write finished since the
    // previous wait failed (its line is in the log); the previous file is then as it was.
    bool wait();
    // Whether anything is queued or under way.
    bool busy() const;

  private:
    struct Job {
        std::string path;  // a write when not empty
        std::string contents;
        std::function<void()> run;
    };
    void start();  // on first use: most runs and tests never need the thread
    void loop();
    bool run(Job& job);     // false when a write failed
    void runHere(Job job);  // where there are no threads: the job, at once, on the caller's

    LogSink& sink_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or the writer ends
    std::condition_variable idle_;  // the queue ran dry
    std::deque<Job> queue_;
    bool working_ = false;  // a job has been taken off the queue and is under way
    bool stopping_ = false;
    bool failed_ = false;  // a write failed since the last wait()
    // Made on first use. A forked child has the handle but not the thread: it leaves the
    // handle be (a thread object may not be dropped while it looks joinable) and starts its own.
    std::unique_ptr<std::thread> thread_;
    int threadPid_ = 0;
};

// The current run's (see engine/runtime/Runtime.h).
BackgroundWriter& backgroundWriter();

}  // namespace engine
