// The atomic writer's state, the same on every system, over the family's AtomicFile.
#include <memory>
#include <utility>

#include "atomic_file.h"
#include "ruvo/platform/file_stream.h"

namespace ruvo::platform {

AtomicFileWriter AtomicFileWriter::Create(const std::string& path, const WriteOptions& options) {
    return Created(path, options);
}

AtomicFileWriter AtomicFileWriter::Create(const Folder& folder, const std::string& name,
                                          const WriteOptions& options) {
    return Created(folder, name, options);
}

// Opens the target before returning. On failure, Fail records the error and drops file_, so every
// later Append and Commit returns that same error and ReadBack reports it.
template <typename... Target>
AtomicFileWriter AtomicFileWriter::Created(const Target&... target) {
    AtomicFileWriter writer;
    writer.file_ = std::make_unique<detail::AtomicFile>();
    if (const FileError error = writer.file_->Open(target...); error != FileError::None) {
        writer.Fail(error);
    }
    return writer;
}

AtomicFileWriter::AtomicFileWriter() = default;
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept = default;
AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept = default;
AtomicFileWriter::~AtomicFileWriter() = default;

FileError AtomicFileWriter::Fail(FileError error) {
    error_ = error;
    file_.reset();
    return error;
}

FileError AtomicFileWriter::Append(ByteView data) {
    if (error_ != FileError::None) {
        return error_;
    }
    // With no error recorded, a missing file means Commit already ran successfully and released
    // it, so appending afterwards is refused.
    if (!file_) {
        return Fail(FileError::WriteFailed);
    }
    if (const FileError error = file_->Write(written_, data); error != FileError::None) {
        // The file stays open until Commit or the writer goes, when it is given up: what was
        // written before may be being read back on another thread.
        error_ = error;
        return error;
    }
    // written_ is the offset of the next write, so pieces land back to back: appending 10 bytes
    // and then 5 writes at offsets 0 and 10 and leaves written_ at 15.
    written_ += data.size();
    return FileError::None;
}

DocumentReader::Piece AtomicFileWriter::ReadBack(std::uint64_t offset,
                                                 std::span<std::uint8_t> buffer) const {
    if (!file_) {
        // After a successful Commit the file is gone with no error recorded, so a read then
        // reports ReadFailed.
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    return file_->Read(offset, buffer);
}

FileError AtomicFileWriter::Commit() {
    if (error_ != FileError::None) {
        return error_;
    }
    if (!file_) {
        return Fail(FileError::WriteFailed);
    }
    // The stamp is kept only on success, and file_ is released either way.
    error_ = file_->Commit();
    if (error_ == FileError::None) {
        committed_ = file_->Committed();
    }
    file_.reset();
    return error_;
}

bool AtomicFileWriter::NamedIn(const Folder& folder, const std::string& name) const {
    // NamedIn is true only after a Commit without error; it hands the committed stamp and the byte
    // count to NamesFile.
    return error_ == FileError::None && committed_ &&
           detail::NamesFile(folder, name, *committed_, written_);
}

}  // namespace ruvo::platform
