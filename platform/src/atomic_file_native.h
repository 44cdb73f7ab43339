#pragma once

// AtomicFile's calls, each handed to the family's Native. Included by the one family file
// that defines Native (posix/atomic_file_posix.cpp or windows/atomic_file_windows.cpp), where
// Native is complete; a build has one family, so these are defined once.
#include <memory>

#include "atomic_file.h"

namespace ruvo::platform::detail {

AtomicFile::AtomicFile() : native_(std::make_unique<Native>()) {}
AtomicFile::~AtomicFile() = default;

FileError AtomicFile::Open(const std::string& path, const WriteOptions& options) {
    return native_->Open(path, options);
}

FileError AtomicFile::Open(const Folder& folder, const std::string& name,
                           const WriteOptions& options) {
    return native_->Open(folder, name, options);
}

FileError AtomicFile::Write(std::uint64_t offset, ByteView data) {
    return native_->Write(offset, data);
}

DocumentReader::Piece AtomicFile::Read(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    return native_->Read(offset, buffer);
}

FileError AtomicFile::Commit() {
    return native_->Commit();
}

std::optional<FileStamp> AtomicFile::Committed() const {
    return native_->Committed();
}

}  // namespace ruvo::platform::detail
