#pragma once

#include <string>

#include "posix_file.h"
#include "ruvo/platform/file_io.h"

namespace ruvo::platform::detail {

// A file written beside its target under a temporary name and put in its place only when
// the whole of it is on disk. Until Commit succeeds the target stays byte for byte as it
// was; a writer that gives up (or is destroyed) removes its temporary file.
//
// The writer holds an exclusive lock on its temporary file from its creation until it has
// been renamed, so that a temporary file nobody holds was left by a killed writer. Such
// leftovers are removed whenever a new one is opened in the same folder.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target's name and creates the temporary file.
    [[nodiscard]] FileError Open(const std::string& path, const WriteOptions& options);
    // Where the content goes, from the start of the file.
    [[nodiscard]] int fd() const { return file_.get(); }
    // Syncs and closes the temporary file, renames it over the target and syncs the folder.
    // Should the folder sync fail, the old target is put back.
    [[nodiscard]] FileError Commit();

private:
    void Discard();

    std::string name_;  // the target's name within its folder
    std::string temporaryName_;
    FileDescriptor folder_;
    FileDescriptor file_;
    FileDescriptor lock_;  // shares the lock with file_ and keeps it past file_'s close
    bool committed_ = false;
};

}  // namespace ruvo::platform::detail
