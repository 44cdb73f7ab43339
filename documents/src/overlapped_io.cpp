#include "overlapped_writer.h"

#include <exception>

namespace ruvo::documents {

using platform::FileError;

OverlappedWriter::~OverlappedWriter() {
    (void)Finish();
}

FileError OverlappedWriter::Submit(ByteView data) {
    if (Finish() != FileError::None) {
        return error_;
    }
    try {
        pending_ = std::async(std::launch::async, [this, data] { return copy_.Append(data); });
    } catch (const std::exception&) {
        // No thread to be had: the piece is written here instead.
        error_ = copy_.Append(data);
    }
    return error_;
}

FileError OverlappedWriter::Finish() {
    if (pending_.valid()) {
        const FileError error = pending_.get();
        if (error_ == FileError::None) {
            error_ = error;
        }
    }
    return error_;
}

}  // namespace ruvo::documents
