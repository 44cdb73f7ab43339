#include "overlapped_io.h"

#include <system_error>
#include <utility>

namespace ruvo::documents {

using platform::DocumentReader;
using platform::FileError;

JobThread::~JobThread() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void JobThread::Run(std::function<void()> job) {
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&JobThread::Loop, this);
        } catch (const std::system_error&) {
            job();
            return;
        }
    }
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return jobs_.size() < depth_; });
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void JobThread::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty(); });
}

void JobThread::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        // Jobs handed over before the stop still run: their callers wait for them.
        if (jobs_.empty()) {
            return;
        }
        // Stays first, and counted, while it runs; what is queued behind it meanwhile does not
        // move it.
        std::function<void()>& job = jobs_.front();
        lock.unlock();
        job();
        lock.lock();
        jobs_.pop_front();
        changed_.notify_all();
    }
}

namespace {

// Runs the job on the thread, or here when there is none.
void RunOn(JobThread* thread, std::function<void()> job) {
    if (thread != nullptr) {
        thread->Run(std::move(job));
    } else {
        job();
    }
}

void WaitFor(JobThread* thread) {
    if (thread != nullptr) {
        thread->Wait();
    }
}

}  // namespace

OverlappedReader::~OverlappedReader() {
    WaitFor(thread_);
}

void OverlappedReader::Start(std::span<std::uint8_t> buffer) {
    RunOn(thread_, [this, buffer] { piece_ = document_.Read(buffer); });
}

DocumentReader::Piece OverlappedReader::Wait() {
    WaitFor(thread_);
    return piece_;
}

OverlappedWriter::~OverlappedWriter() {
    // The last write may still hand its check over.
    WaitFor(writes_);
    WaitFor(checks_);
}

FileError OverlappedWriter::Submit(ByteView data, std::function<void()> afterWrite) {
    if (Written() != FileError::None) {
        return error_;
    }
    RunOn(writes_, [this, data, afterWrite = std::move(afterWrite)]() mutable {
        error_ = copy_.Append(data);
        if (error_ == FileError::None && afterWrite) {
            // Waits for the check before: the writer stays at most one piece ahead of the
            // checks, and the buffers of the pieces in between stay few.
            RunOn(checks_, std::move(afterWrite));
        }
    });
    return FileError::None;
}

FileError OverlappedWriter::Written() {
    WaitFor(writes_);
    return error_;
}

FileError OverlappedWriter::Finish() {
    const FileError error = Written();
    WaitFor(checks_);
    return error;
}

}  // namespace ruvo::documents
