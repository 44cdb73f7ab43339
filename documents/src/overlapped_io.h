#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <span>
#include <thread>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/thread_sync.h"

// Reading, transforming, writing and checking a document overlap: while one piece is
// transformed, the next is read, the one before is written and, for a copy checked as it is
// written, the ones before that are read back and checked, each on a thread of its own. One read
// and one write are in flight at a time, and kChecksInFlight checks; a buffer handed to a read or
// a write stays untouched by the caller until the matching Wait, or the next Submit or Finish,
// has returned (for a check, see Submit). A document of one piece has nothing to overlap: given no
// thread, its reads, writes and checks run on the caller's.
namespace ruvo::documents {

// Checks a writer may have handed over and not yet seen end: the one running and one waiting.
// A check is the longest work on a piece, and one held up for a moment would otherwise hold up
// the writes behind it, and the transforms behind those.
inline constexpr std::size_t kChecksInFlight = 2;

// A thread of its own that runs jobs one at a time, in order, kept for the whole document or
// batch: starting a thread for every piece costs more than the overlap gains. Started at the
// first job.
class JobThread {
public:
    // At most `depth` jobs wait or run at a time.
    explicit JobThread(std::size_t depth = 1) : depth_(depth) {}
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Waits until fewer than depth jobs wait or run, then queues this one; runs it here when no
    // thread can be had.
    void Run(std::function<void()> job);
    // Waits until the last job has ended.
    void Wait();

private:
    void Loop();

    Mutex mutex_;
    ConditionVariable changed_;
    std::deque<std::function<void()>> jobs_;  // the first runs, the others wait
    std::size_t depth_;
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
    // Writes run on `writes` and the checks after them on `checks`; given no thread, on the
    // caller's.
    OverlappedWriter(platform::AtomicFileWriter& copy, JobThread* writes, JobThread* checks)
        : copy_(copy), writes_(writes), checks_(checks) {}
    // Waits for the write and the check in flight, which use the copy and buffers of the
    // caller's.
    ~OverlappedWriter();
    OverlappedWriter(const OverlappedWriter&) = delete;
    OverlappedWriter& operator=(const OverlappedWriter&) = delete;

    // Waits for the write before, then starts writing data. Once it is written, afterWrite (if
    // any) is handed to the check thread, where it runs after the ones before it have ended,
    // while the next pieces are written: the buffers it reads must stay untouched until the
    // kChecksInFlight-th write after this one has been waited for. Gives the first error seen;
    // after one, nothing more is written.
    [[nodiscard]] platform::FileError Submit(ByteView data, std::function<void()> afterWrite = {});
    // Waits for the last write, not for its check; the first error seen.
    [[nodiscard]] platform::FileError Written();
    // Waits for the last write and its check; the first error seen.
    [[nodiscard]] platform::FileError Finish();

private:
    platform::AtomicFileWriter& copy_;
    platform::FileError error_ = platform::FileError::None;  // written by the jobs
    JobThread* writes_;  // none: writes run on the caller's thread
    JobThread* checks_;  // none: checks run on the thread that wrote
};

}  // namespace ruvo::documents
