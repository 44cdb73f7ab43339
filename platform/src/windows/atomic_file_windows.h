#pragma once

#include <windows.h>

#include <string>

#include "ruvo/platform/file_io.h"
#include "ruvo/platform/folder.h"
#include "windows_file.h"

namespace ruvo::platform::detail {

// A file written beside its target and given the target's name only when the whole of it
// is on disk. While it is written it has a temporary name but is already marked for deletion
// (delete-pending), so that a crash or a kill leaves nothing behind: Windows removes it when
// its last handle closes. Commit flushes it, clears the mark and renames it to the target's
// name, without replacing unless the options allow it. Every name is found in the target's
// folder, opened once, whatever its path leads to meanwhile.
//
// Windows has no permission bits, umask or POSIX owners: the file takes its folder's
// inherited access list, as every file Windows creates does, and the mode and owner of the
// options are not used. A read-only target is never replaced: Ruvo checks the attribute
// itself, because a replacing rename on some systems (Wine) overwrites a read-only file.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target's name and what has it, and creates the delete-pending file.
    [[nodiscard]] FileError Open(const std::string& path, const WriteOptions& options);
    // The same for a name in an open folder, which must outlive this file.
    [[nodiscard]] FileError Open(const Folder& folder, const std::string& name,
                                 const WriteOptions& options);
    // Where the content goes, read and written at explicit offsets.
    [[nodiscard]] HANDLE handle() const { return file_.get(); }
    // Flushes the file, names it (replacing the target only when the options allow) and
    // flushes the folder. Should the folder flush fail, a new name is given up again.
    [[nodiscard]] FileError Commit();

private:
    [[nodiscard]] FileError OpenIn(HANDLE folder, const WriteOptions& options);
    [[nodiscard]] FileError CheckTarget() const;
    [[nodiscard]] FileError Create(const std::string& name);
    [[nodiscard]] bool SetDeletePending(bool pending) const;
    [[nodiscard]] FileError Rename() const;

    WriteOptions options_;
    Handle ownFolder_;     // the folder of a target given by its path
    HANDLE folder_ = nullptr;  // the target's folder, ours or the caller's
    std::wstring name_;        // the target's name within its folder
    Handle file_;
};

}  // namespace ruvo::platform::detail
