#pragma once

#include <windows.h>

#include <string>

#include "atomic_file.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/folder.h"
#include "windows_file.h"

namespace ruvo::platform::detail {

// The Windows AtomicFile's own file. While it is written it has a temporary name but is already
// marked for deletion (delete-pending), so that a crash or a kill leaves nothing behind: Windows
// removes it when its last handle closes. Commit flushes it, clears the mark and renames it to the
// target's name, without replacing unless the options allow it. Every name is found in the target's
// folder, opened once, whatever its path leads to meanwhile.
//
// Windows has no permission bits, umask or POSIX owners: the file takes its folder's
// inherited access list, as every file Windows creates does, and the mode and owner of the
// options are not used. A read-only target is never replaced: Ruvo checks the attribute
// itself, because a replacing rename on some systems (Wine) overwrites a read-only file.
class AtomicFile::Native {
public:
    Native() = default;

    // The file is delete-pending until Commit.
    [[nodiscard]] FileError Open(const std::string& path, const WriteOptions& options);
    [[nodiscard]] FileError Open(const Folder& folder, const std::string& name,
                                 const WriteOptions& options);
    // Read and written at explicit offsets.
    [[nodiscard]] FileError Write(std::uint64_t offset, ByteView data);
    [[nodiscard]] DocumentReader::Piece Read(std::uint64_t offset,
                                             std::span<std::uint8_t> buffer) const;
    // Flushes the file, names it (replacing the target only when the options allow) and
    // flushes the folder. Should the folder flush fail, a new name is given up again.
    [[nodiscard]] FileError Commit();
    // The file as it was just before it was named, through the handle the bytes went to.
    [[nodiscard]] std::optional<FileStamp> Committed() const { return committed_; }

private:
    [[nodiscard]] FileError OpenIn(HANDLE folder, const WriteOptions& options);
    [[nodiscard]] FileError CheckTarget() const;
    [[nodiscard]] FileError Create(const std::string& name);
    [[nodiscard]] bool SetDeletePending(bool pending) const;
    [[nodiscard]] FileError Rename() const;

    WriteOptions options_;
    Handle ownFolder_;         // the folder of a target given by its path
    HANDLE folder_ = nullptr;  // the target's folder, ours or the caller's
    std::wstring name_;        // the target's name within its folder
    Handle file_;
    std::optional<FileStamp> committed_;
};

}  // namespace ruvo::platform::detail
