#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_stream.h"

// Reading, transforming and writing a document overlap: while one piece is transformed, the
// next is read and the one before is written, each on a thread of its own. One read and one
// write are in flight at a time; a buffer handed to either stays untouched by the caller until
// the matching Wait, or the next Submit or Finish, has returned. A document of one piece has
// nothing to overlap: given no thread, the reads and writes run on the caller's.
namespace ruvo::documents {

// A thread of its own that runs one job at a time, kept for the whole document or batch:
// starting a thread for every piece costs more than the overlap gains. Started at the first
// job.
class JobThread {
public:
    JobThread() = default;
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Waits for the job before, then starts this one; runs it here when no thread can be had.
    void Run(std::function<void()> job);
    // Waits until the last job has ended.
    void Wait();

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;  // set while a job waits or runs
    bool stopping_ = false;
    std::thread thread_;
};

class OverlappedReader {
public:
    OverlappedReader(platform::DocumentReader& document, JobThread* thread)
        : document_(document), thread_(thread) {}
    // Waits for the read in flight, which uses the document and a buffer of the caller's.
    ~OverlappedReader();
    OverlappedReader(const OverlappedReader&) = delete;
    OverlappedReader& operator=(const OverlappedReader&) = delete;

    // Starts filling the buffer from where the last read ended.
    void Start(std::span<std::uint8_t> buffer);
    // The piece started last, once it has been read.
    [[nodiscard]] platform::DocumentReader::Piece Wait();

private:
    platform::DocumentReader& document_;
    platform::DocumentReader::Piece piece_;  // written by the job, read after Wait
    JobThread* thread_;                      // none: reads run on the caller's thread
};

class OverlappedWriter {
public:
    OverlappedWriter(platform::AtomicFileWriter& copy, JobThread* thread)
        : copy_(copy), thread_(thread) {}
    // Waits for the write in flight, which uses the copy and a buffer of the caller's.
    ~OverlappedWriter();
    OverlappedWriter(const OverlappedWriter&) = delete;
    OverlappedWriter& operator=(const OverlappedWriter&) = delete;

    // Waits for the write before, then starts writing data; once it is written, afterWrite (if
    // any) runs on the same thread. Gives the first error seen; after one, nothing more is
    // written.
    [[nodiscard]] platform::FileError Submit(ByteView data, std::function<void()> afterWrite = {});
    // Waits for the last write; the first error seen.
    [[nodiscard]] platform::FileError Finish();

private:
    platform::AtomicFileWriter& copy_;
    platform::FileError error_ = platform::FileError::None;  // written by the jobs
    JobThread* thread_;  // none: writes run on the caller's thread
};

}  // namespace ruvo::documents
