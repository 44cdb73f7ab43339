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
// (atomic_file_writer.cpp) keeps the writer's state over it. One declaration for every system:
// each family defines it over a Native of its own, with its own calls
// (posix/atomic_file_posix.cpp, windows/atomic_file_windows.cpp). It has no calls, so
// that nothing but the system's calls stands between the writer and the file.
class AtomicFile {
public:
    AtomicFile();
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target's name and what has it, and creates the file, open to its writer alone.
    [[nodiscard]] FileError Open(const std::string& path, const WriteOptions& options);
    // The same for a name in an open folder, which must outlive this file.
    [[nodiscard]] FileError Open(const Folder& folder, const std::string& name,
                                 const WriteOptions& options);
    // Writes the whole of data at offset, each byte before offset being already written.
    [[nodiscard]] FileError Write(std::uint64_t offset, ByteView data);
    // Fills the buffer with the file's bytes from offset, as the system gives them back; a
    // short count means the file ends sooner. May run on another thread while Write runs.
    [[nodiscard]] DocumentReader::Piece Read(std::uint64_t offset,
                                             std::span<std::uint8_t> buffer) const;
    // Puts the file on disk and gives it the target's name, replacing the target only when the
    // options allow.
    [[nodiscard]] FileError Commit();
    // After a successful Commit: the file that was named, as it was named; nothing when that
    // cannot be told.
    [[nodiscard]] std::optional<FileStamp> Committed() const;

    // The family's own file, its state and its calls.
    class Native;

private:
    std::unique_ptr<Native> native_;
};

// Whether name, in the folder, is (itself, not through a link) the file stamped, holding size
// bytes.
[[nodiscard]] bool NamesFile(const Folder& folder, const std::string& name, const FileStamp& stamp,
                             std::uint64_t size);

}  // namespace ruvo::platform::detail
