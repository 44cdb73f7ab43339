#pragma once

#include <future>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_stream.h"

namespace ruvo::documents {

// Appends pieces to a copy on another thread, so that writing one piece overlaps reading and
// transforming the next. One write is in flight at a time: the caller fills two buffers in
// turn, and a buffer handed to Submit stays untouched until the next Submit or Finish returns.
class OverlappedWriter {
public:
    explicit OverlappedWriter(platform::AtomicFileWriter& copy) : copy_(copy) {}
    ~OverlappedWriter();
    OverlappedWriter(const OverlappedWriter&) = delete;
    OverlappedWriter& operator=(const OverlappedWriter&) = delete;

    // Waits for the write before, then starts writing data. Gives the first error seen; after
    // one, nothing more is written.
    [[nodiscard]] platform::FileError Submit(ByteView data);
    // Waits for the last write; the first error seen.
    [[nodiscard]] platform::FileError Finish();

private:
    platform::AtomicFileWriter& copy_;
    std::future<platform::FileError> pending_;
    platform::FileError error_ = platform::FileError::None;
};

}  // namespace ruvo::documents
