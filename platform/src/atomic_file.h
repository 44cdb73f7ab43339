#pragma once

#include <string>

#include "posix_file.h"
#include "ruvo/platform/file_io.h"

namespace ruvo::platform::detail {

// A file written beside its target and given the target's name only when the whole of it
// is on disk. Until Commit succeeds the target stays byte for byte as it was; a writer that
// gives up (or is destroyed) leaves nothing behind.
//
// Where the file system allows it the file has no name at all while it is written, so that
// a killed writer leaves nothing to clean. Otherwise it has a temporary name and a mark no
// document carries, and is held locked until it is renamed, so that a marked temporary file
// nobody holds was left by a killed writer; such leftovers are removed when a writer that
// needs a temporary name opens in the same folder.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target's name and what has it, and creates the file, readable by its owner
    // only.
    [[nodiscard]] FileError Open(const std::string& path, const WriteOptions& options);
    // Where the content goes, from the start of the file.
    [[nodiscard]] int fd() const { return file_.get(); }
    // Gives the file its owner and mode, syncs and closes it, names it (replacing the target
    // only when the options allow) and syncs the folder. Should the folder sync fail, the
    // old target is put back.
    [[nodiscard]] FileError Commit();

private:
    [[nodiscard]] FileError OpenNamed();
    [[nodiscard]] FileError GiveFinalMode();
    [[nodiscard]] FileError NameWithoutReplacing();
    [[nodiscard]] FileError NameTemporarily();
    [[nodiscard]] FileError Replace();
    void Discard();

    WriteOptions options_;
    std::string name_;  // the target's name within its folder
    std::string temporaryName_;
    FileDescriptor folder_;
    FileDescriptor file_;
    // The same open file as file_, past its close: it holds the lock of a named temporary
    // file and is what an unnamed file is named through.
    FileDescriptor keeper_;
    bool unnamed_ = false;
    bool committed_ = false;
};

}  // namespace ruvo::platform::detail
