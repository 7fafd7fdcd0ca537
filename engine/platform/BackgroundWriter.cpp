#include "engine/platform/BackgroundWriter.h"

#include <unistd.h>

#include <utility>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace engine {

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_ && threadPid_ == ::getpid())
        thread_->join();  // the loop empties the queue before it ends
    else if (thread_)
        (void)thread_.release();  // the parent's, in a forked child: nothing here to join
}

void BackgroundWriter::start() {
    if (thread_ && threadPid_ == ::getpid()) return;
    if (thread_) (void)thread_.release();
    threadPid_ = ::getpid();
    thread_ = std::make_unique<std::thread>([this] { loop(); });
}

void BackgroundWriter::write(std::string path, std::string contents) {
    if constexpr (!kThreads) {
        runHere({std::move(path), std::move(contents), {}});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!queue_.empty() && queue_.back().path == path) {
            queue_.back().contents = std::move(contents);
            return;  // it has not started: the thread takes jobs off the queue before running them
        }
        queue_.push_back({std::move(path), std::move(contents), {}});
        start();
    }
    wake_.notify_one();
}

void BackgroundWriter::post(std::function<void()> job) {
    if constexpr (!kThreads) {
        runHere({{}, {}, std::move(job)});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({{}, {}, std::move(job)});
        start();
    }
    wake_.notify_one();
}

bool BackgroundWriter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !working_; });
    return !std::exchange(failed_, false);
}

bool BackgroundWriter::busy() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || working_;
}

bool BackgroundWriter::run(Job& job) {
    if (job.run) {
        job.run();
        return true;
    }
    return writeFileAtomic(job.path, job.contents);
}

void BackgroundWriter::runHere(Job job) {
    const LogTarget target(sink_);
    const bool ok = run(job);
    std::lock_guard lock(mutex_);
    if (!ok) failed_ = true;
}

void BackgroundWriter::loop() {
    // Whatever the jobs log (writeFileAtomic's "cannot write" line among it) reaches the run
    // that handed them over.
    const LogTarget target(sink_);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, with nothing left to do
        Job job = std::move(queue_.front());
        queue_.pop_front();
        working_ = true;
        lock.unlock();
        const bool ok = run(job);
        lock.lock();
        working_ = false;
        if (!ok) failed_ = true;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
