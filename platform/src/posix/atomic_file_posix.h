#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "atomic_file.h"
#include "leftover_record.h"
#include "posix_file.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/folder.h"

namespace ruvo::platform::detail {

// The POSIX AtomicFile's own file.
//
// Where the file system allows it the file has no name at all while it is written, so that
// a killed writer leaves nothing to clean, and it is linked to the target's name, which never
// replaces anything. Otherwise (FUSE exFAT and NTFS, network shares) it has a temporary name,
// noted in the user's leftover record before anything is written into it; where the file
// system keeps them it also carries a mark no document carries and is held locked until it
// is renamed, so that a marked temporary file nobody holds was left by a killed writer. A new
// file that must not replace anything first takes the target's name with an empty file of
// its own, created only where the name is free and noted the same way, and the complete
// temporary file takes the name from that empty file, once it is checked to be still ours and
// still empty. Leftovers go when the next writer of the same user opens.
class AtomicFile::Native {
public:
    Native() = default;
    ~Native();

    // The file is readable by its owner only until Commit.
    [[nodiscard]] FileError Open(const std::string& path, const WriteOptions& options);
    [[nodiscard]] FileError Open(const Folder& folder, const std::string& name,
                                 const WriteOptions& options);
    [[nodiscard]] FileError Write(std::uint64_t offset, ByteView data);
    [[nodiscard]] DocumentReader::Piece Read(std::uint64_t offset,
                                             std::span<std::uint8_t> buffer) const;
    // Gives the file its owner and mode, syncs and closes it, names it (replacing the target
    // only when the options allow) and syncs the folder. Should the folder sync fail, the
    // old target is put back.
    [[nodiscard]] FileError Commit();
    // The status of the file the name led to just after it was given, when that was the file
    // written.
    [[nodiscard]] std::optional<FileStamp> Committed() const;

private:
    // Before a write that makes the file longer than last noted: notes a named temporary
    // file's size and time now and that it will hold at most upTo bytes until noted again, so
    // that a writer killed meanwhile leaves it known after a remount (see leftover_record.h).
    void NoteWriting(std::uint64_t upTo);
    [[nodiscard]] FileError OpenIn(int folder, const std::string& folderPath, std::string name,
                                   const WriteOptions& options);
    [[nodiscard]] FileError OpenNamed();
    [[nodiscard]] FileError HoldName();
    [[nodiscard]] FileError GiveFinalMode();
    [[nodiscard]] FileError NameWithoutReplacing();
    [[nodiscard]] FileError PutOverHeldName();
    [[nodiscard]] FileError CheckHeldName();
    [[nodiscard]] FileError NameTemporarily();
    [[nodiscard]] FileError Replace();
    void Discard();
    void Note(LeftoverRecord::Kind kind, const std::string& name, const struct stat& file,
              std::uint64_t upTo = 0);
    [[nodiscard]] std::optional<struct stat> NamedFile() const;

    WriteOptions options_;
    std::string name_;  // the target's name within its folder
    // Where the folder is, from the root, and what it is, for the leftover record.
    std::string folderPath_;
    struct stat folderInfo_ {};
    VolumePlace place_;
    std::string temporaryName_;
    FileDescriptor ownFolder_;  // the folder of a target given by its path
    int folder_ = -1;           // the target's folder, ours or the caller's
    // The empty file that holds the target's name for a new file, while there is one.
    struct stat nameHolder_ {};
    bool holdsName_ = false;
    LeftoverRecord record_;
    bool recorded_ = false;
    bool secondNameLeft_ = false;  // the temporary name of a copy linked to its own
    bool linkedByName_ = false;    // the copy got its name as a second name of its temporary one
    std::optional<struct stat> named_;
    FileDescriptor file_;
    // The same open file as file_, past its close: it holds the lock of a named temporary
    // file and is what an unnamed file is named through.
    FileDescriptor keeper_;
    bool unnamed_ = false;
    bool committed_ = false;
    std::uint64_t notedUpTo_ = 0;       // the most the leftover record was told of
    std::uint64_t writebackStart_ = 0;  // bytes before it are on their way to disk
};

}  // namespace ruvo::platform::detail
