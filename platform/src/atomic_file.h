#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/folder.h"

namespace ruvo::platform::detail {

// A copy written beside its target and given the target's name only when the whole of it is
// on disk: until Commit succeeds an existing file at the target stays as it was, and a file
// destroyed without a successful Commit leaves nothing behind. AtomicFileWriter
// (atomic_file_writer.cpp) keeps the writer's state over it; each system family makes it with
// its own calls (posix/atomic_file_posix.cpp, windows/atomic_file_windows.cpp).
class AtomicFile {
public:
    AtomicFile() = default;
    virtual ~AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target's name and what has it, and creates the file, open to its writer alone.
    [[nodiscard]] virtual FileError Open(const std::string& path, const WriteOptions& options) = 0;
    // The same for a name in an open folder, which must outlive this file.
    [[nodiscard]] virtual FileError Open(const Folder& folder, const std::string& name,
                                         const WriteOptions& options) = 0;
    // Writes the whole of data at offset, each byte before offset being already written.
    [[nodiscard]] virtual FileError Write(std::uint64_t offset, ByteView data) = 0;
    // Fills the buffer with the file's bytes from offset, as the system gives them back; a
    // short count means the file ends sooner. May run on another thread while Write runs.
    [[nodiscard]] virtual DocumentReader::Piece Read(std::uint64_t offset,
                                                     std::span<std::uint8_t> buffer) const = 0;
    // Puts the file on disk and gives it the target's name, replacing the target only when the
    // options allow.
    [[nodiscard]] virtual FileError Commit() = 0;
    // After a successful Commit: the file that was named, as it was named; nothing when that
    // cannot be told.
    [[nodiscard]] virtual std::optional<FileStamp> Committed() const = 0;
};

// A file of this system's family, not open yet.
[[nodiscard]] std::unique_ptr<AtomicFile> NewAtomicFile();

// Whether name, in the folder, is (itself, not through a link) the file stamped, holding size
// bytes.
[[nodiscard]] bool NamesFile(const Folder& folder, const std::string& name, const FileStamp& stamp,
                             std::uint64_t size);

}  // namespace ruvo::platform::detail
