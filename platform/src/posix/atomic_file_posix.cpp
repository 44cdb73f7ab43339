#include "atomic_file_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>

#include "atomic_file_native.h"
#include "linux/access_acl.h"
#include "linux/temporary_file.h"
#include "linux/writeback.h"
#include "temporary_name.h"

namespace ruvo::platform {
namespace detail {
namespace {

constexpr int kTemporaryNameAttempts = 100;
// How much of a copy is handed to the disk at a time while it is written.
constexpr std::uint64_t kWritebackStep = std::uint64_t{8} << 20;

// The most handed to one write call. The page cache takes a write in blocks of memory sized
// after the call, and large blocks can be dear to come by: on a virtual machine whose host takes
// back free memory, a GiB written in calls of 4 MiB cost 2.5 to 3.5 s of system time, in calls
// of 128 KiB 1 to 2 s, and in calls of this size about 0.5 s, where a few thousand more calls
// cost a few hundredths of a second.
constexpr std::size_t kMostPerWrite = std::size_t{32} << 10;
constexpr mode_t kTemporaryMode = 0600;
constexpr mode_t kPermissionBits = 0777;  // no set-id or sticky bit is ever passed on

struct SplitPath {
    std::string folder;  // with its trailing '/', or empty for the working folder
    std::string name;
};

SplitPath Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The longest name the folder's file system takes. It counts bytes, or (NTFS, exFAT) UTF-16
// units, of which a UTF-8 name never has more than bytes: a name that fits in bytes fits.
std::size_t NameLimit(int folder) {
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// How much of the target's name a temporary name keeps within the file system's limit.
std::size_t TemporaryKeep(int folder) {
    const std::size_t fixed = 1 + kTemporaryNameInfix.size() + kTemporaryRandomLength;
    const std::size_t limit = NameLimit(folder);
    return limit > fixed ? limit - fixed : 1;
}

// The folder's path from the root, for the leftover record; empty when it cannot be told.
std::string AbsoluteFolder(const std::string& folder) {
    if (folder.starts_with('/')) {
        return folder;
    }
    char working[PATH_MAX];
    if (::getcwd(working, sizeof working) == nullptr) {
        return {};
    }
    return std::string(working) + "/" + folder;
}

// Once the folder is open it exists: a missing entry later means something else (the folder
// removed meanwhile, a missing /proc), not a missing folder.
FileError InFolderError(int error) {
    return error == ENOENT || error == ENOTDIR ? FileError::WriteFailed
                                               : FromErrno(error, FileError::WriteFailed);
}

// Kernels and file systems that cannot do a step in one call say so with these.
bool Unsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Only the folder's own entry changes on a rename; file systems that cannot sync a folder
// say EINVAL.
bool SyncFolder(int folder) {
    return ::fsync(folder) == 0 || errno == EINVAL;
}

FileDescriptor OpenToLock(int folder, const char* name) {
    return FileDescriptor(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

// Removes a temporary file whose writer is gone. Only our own plain files carrying the
// temporary mark are considered, never a file by its name alone, and one whose lock is held
// belongs to a writer still at work.
void RemoveIfStale(int folder, const char* name) {
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid()) {
        return;
    }
    const FileDescriptor file = OpenToLock(folder, name);
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !SameFile(named, opened) ||
        !HoldsTemporaryMark(file.get()) || !LockExclusively(file.get(), LOCK_NB)) {
        return;
    }
    // The name may have gone to another file since it was opened.
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened)) {
        ::unlinkat(folder, name, 0);
    }
}

void RemoveStaleTemporaries(int folder) {
    ForEachEntry(folder, [folder](const char* name) {
        if (IsTemporaryName(name)) {
            RemoveIfStale(folder, name);
        }
    });
}

// A second name for the file about to be replaced, so that it can be put back.
class OldTarget {
public:
    OldTarget(int folder, const std::string& target) : folder_(folder) {
        struct stat info {};
        if (::fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            state_ = errno == ENOENT ? State::Absent : State::Lost;
            return;
        }
        // Locked before the second name exists, so that no writer takes it for a leftover
        // while we live, and marked, so that one can once we are killed.
        if (S_ISREG(info.st_mode)) {
            lock_ = OpenToLock(folder, target.c_str());
            if (lock_.valid()) {
                (void)LockExclusively(lock_.get(), LOCK_NB);
                marked_ = MarkAsTemporary(lock_.get());
            }
        }
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            std::string name = TemporaryName(target, TemporaryKeep(folder));
            if (::linkat(folder, target.c_str(), folder, name.c_str(), 0) == 0) {
                struct stat linked {};
                if (::fstatat(folder, name.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
                    SameFile(linked, info)) {
                    name_ = std::move(name);
                    state_ = State::Kept;
                } else {
                    ::unlinkat(folder, name.c_str(), 0);  // the target changed meanwhile
                }
                break;
            }
            if (errno != EEXIST) {
                break;  // no hard links here: the old file cannot be put back
            }
        }
        if (state_ != State::Kept) {
            Unmark();
        }
    }
    // With its second name the mark goes too: the file is the user's again, or gone. A second
    // name that could not be removed keeps the mark, so that a later writer removes it.
    ~OldTarget() {
        if (state_ != State::Kept || RemoveSecondName()) {
            Unmark();
        }
    }
    OldTarget(const OldTarget&) = delete;
    OldTarget& operator=(const OldTarget&) = delete;

    // Undoes the replacement of target by the file open as replacement.
    void PutBack(const std::string& target, int replacement) {
        if (state_ == State::Kept) {
            // Should even that fail, the old content stays under its second name, unmarked, so
            // that no later writer takes it for a leftover.
            state_ = ::renameat(folder_, name_.c_str(), folder_, target.c_str()) == 0
                         ? State::Absent
                         : State::Lost;
            Unmark();
            return;
        }
        struct stat named {};
        struct stat ours {};
        if (state_ == State::Absent &&
            ::fstatat(folder_, target.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            ::fstat(replacement, &ours) == 0 && SameFile(named, ours)) {
            ::unlinkat(folder_, target.c_str(), 0);
        }
    }

private:
    // The old file's content, once replaced, goes with its second name, also should the
    // removal fail (a full NTFS volume).
    bool RemoveSecondName() {
        const FileDescriptor file(::openat(
            folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.valid() && EmptyAndRemove(folder_, name_, file.get())) {
            return true;
        }
        return ::unlinkat(folder_, name_.c_str(), 0) == 0;
    }

    void Unmark() {
        if (marked_) {
            ClearTemporaryMark(lock_.get());
            marked_ = false;
        }
    }

    enum class State { Absent, Kept, Lost };
    int folder_;
    State state_ = State::Lost;
    std::string name_;
    FileDescriptor lock_;
    bool marked_ = false;
};

// A file system that cannot make a second name for a file says so with EPERM (FUSE exFAT)
// or EOPNOTSUPP: no missing right of the user's.
FileError LinkError(int error) {
    return error == EEXIST                        ? FileError::Exists
           : error == EPERM || Unsupported(error) ? FileError::WriteFailed
                                                  : InFolderError(error);
}

// Writes data at the file's offset. Calls end at multiples of their most in the file, whatever
// the data's own start, so that each fills whole pages of the cache: a decrypted copy's pieces
// start just short of a page, and calls that straddled pages cost a tenth more system time.
FileError WriteAll(int fd, ByteView data, std::uint64_t offset) {
    std::size_t written = 0;
    while (written < data.size()) {
        const std::size_t toBoundary = kMostPerWrite - (offset + written) % kMostPerWrite;
        const ssize_t put =
            ::write(fd, data.data() + written, std::min(data.size() - written, toBoundary));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return FromErrno(errno, FileError::WriteFailed);
        }
        written += static_cast<std::size_t>(put);
    }
    return FileError::None;
}

}  // namespace

bool NamesFile(const Folder& folder, const std::string& name, const FileStamp& stamp,
               std::uint64_t size) {
    struct stat named {};
    if (::fstatat(static_cast<int>(folder.native()), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) !=
        0) {
        return false;
    }
    const FileStamp now = StampOf(named);
    return now.identity == stamp.identity && now.size == size;
}

AtomicFile::Native::~Native() {
    if (!committed_) {
        Discard();
    }
}

// What is given up goes, emptied first: should the removal fail (a full NTFS volume answers
// ENOSPC), no content stays behind, and the record keeps it for the next writer.
void AtomicFile::Native::Discard() {
    bool allGone = true;
    if (!temporaryName_.empty()) {
        const int ours = file_.valid() ? file_.get() : keeper_.get();
        allGone = EmptyAndRemove(folder_, temporaryName_, ours);
        temporaryName_.clear();
    }
    if (holdsName_) {
        struct stat named {};
        if (::fstatat(folder_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(named, nameHolder_) && named.st_size == 0 &&
            ::unlinkat(folder_, name_.c_str(), 0) != 0 && errno != ENOENT) {
            allGone = false;
        }
        holdsName_ = false;
    }
    if (allGone) {
        record_.Remove();
    } else {
        record_.Leave();
    }
}

// Noted before anything is written into it; a file that cannot be noted (no state folder of
// the user's own) is still written, and a kill leaves it unrecorded.
void AtomicFile::Native::Note(LeftoverRecord::Kind kind, const std::string& name,
                              const struct stat& file, std::uint64_t upTo) {
    if (recorded_) {
        (void)record_.Note(kind, folderInfo_, folderPath_, place_, name, file, upTo);
    }
}

void AtomicFile::Native::NoteWriting(std::uint64_t upTo) {
    struct stat info {};
    if (recorded_ && !temporaryName_.empty() && ::fstat(file_.get(), &info) == 0) {
        Note(LeftoverRecord::Kind::Temporary, temporaryName_, info, upTo);
    }
}

FileError AtomicFile::Native::Write(std::uint64_t offset, ByteView data) {
    const std::uint64_t end = offset + data.size();
    // A named temporary file is noted before it grows past what was noted, so that it is known
    // by its size should the writer be killed (see leftover_record.h).
    if (end > notedUpTo_) {
        notedUpTo_ = end + kWritebackStep;
        NoteWriting(notedUpTo_);
    }
    if (const FileError error = WriteAll(file_.get(), data, offset); error != FileError::None) {
        return error;
    }
    // A large copy goes to disk while the rest is still being made, not all at the final sync.
    if (end - writebackStart_ >= kWritebackStep) {
        StartWriteback(file_.get(), writebackStart_, end - writebackStart_);
        writebackStart_ = end;
    }
    return FileError::None;
}

DocumentReader::Piece AtomicFile::Native::Read(std::uint64_t offset,
                                               std::span<std::uint8_t> buffer) const {
    const int fd = file_.get();
    return Fill(buffer, [fd, offset](std::uint8_t* into, std::size_t size, std::size_t done) {
        return ::pread(fd, into, size, static_cast<off_t>(offset + done));
    });
}

FileError AtomicFile::Native::Open(const std::string& path, const WriteOptions& options) {
    SplitPath target = Split(path);
    if (path.empty() || HoldsControlCharacter(path) || target.name.empty()) {
        return FileError::InvalidName;
    }
    // How long a name may be is the file system's to say, in bytes or in UTF-16 units.
    if (path.size() >= PATH_MAX) {
        return FileError::NameTooLong;
    }
    // Opened first, so that a folder we could not sync fails the write before it starts.
    ownFolder_ = FileDescriptor(::open(target.folder.empty() ? "." : target.folder.c_str(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!ownFolder_.valid()) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    return OpenIn(ownFolder_.get(), target.folder.empty() ? "." : target.folder,
                  std::move(target.name), options);
}

FileError AtomicFile::Native::Open(const Folder& folder, const std::string& name,
                                   const WriteOptions& options) {
    if (name.empty() || HoldsControlCharacter(name) || name.find('/') != std::string::npos) {
        return FileError::InvalidName;
    }
    if (folder.error() != FileError::None) {
        return folder.error();
    }
    // A folder held by its path alone cannot be synced: one that can is opened through it, and
    // a folder we could not sync fails the write before it starts.
    const int held = static_cast<int>(folder.native());
    const int flags = ::fcntl(held, F_GETFL);
    if (flags >= 0 && (flags & O_PATH) == 0) {
        return OpenIn(held, folder.path(), name, options);
    }
    ownFolder_ = FileDescriptor(::openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!ownFolder_.valid()) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    return OpenIn(ownFolder_.get(), folder.path(), name, options);
}

FileError AtomicFile::Native::OpenIn(int folder, const std::string& folderPath, std::string name,
                                     const WriteOptions& options) {
    folder_ = folder;
    // Before the name is looked at: a killed writer may have left an empty file holding it.
    RemoveLeftoversOfEndedWriters();
    struct stat existing {};
    if (::fstatat(folder_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return FileError::IsFolder;
        }
        // Nothing is written for a name that is taken; the naming checks again at the end.
        if (!options.replaceExisting) {
            return FileError::Exists;
        }
    } else if (errno == ENAMETOOLONG || errno == EILSEQ) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    name_ = std::move(name);
    options_ = options;

    file_ = OpenUnnamed(folder_);
    unnamed_ = file_.valid();
    if (!unnamed_) {
        if (!Unsupported(errno)) {
            return InFolderError(errno);
        }
        folderPath_ = AbsoluteFolder(folderPath.empty() ? "." : folderPath);
        recorded_ = !folderPath_.empty() && ::fstat(folder_, &folderInfo_) == 0 && record_.Open();
        if (recorded_) {
            place_ = PlaceOf(folder_, folderPath_);
        }
        FileError error = options_.replaceExisting ? FileError::None : HoldName();
        if (error == FileError::None) {
            error = OpenNamed();
        }
        if (error != FileError::None) {
            Discard();
            return error;
        }
    } else if (options_.replaceExisting) {
        // Replacing goes through a temporary name, which a killed writer may have left.
        RemoveStaleTemporaries(folder_);
    }
    keeper_ = FileDescriptor(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
    if (!keeper_.valid()) {
        const FileError error = InFolderError(errno);
        Discard();
        return error;
    }
    return FileError::None;
}

// Where a file cannot get its name without replacing what has it, the name is taken first,
// by an empty file that only a free name can get.
FileError AtomicFile::Native::HoldName() {
    const FileDescriptor holder = CreateNewFile(folder_, name_.c_str(), kTemporaryMode);
    if (!holder.valid()) {
        return errno == EEXIST ? FileError::Exists : InFolderError(errno);
    }
    if (::fstat(holder.get(), &nameHolder_) != 0) {
        const FileError error = InFolderError(errno);
        ::unlinkat(folder_, name_.c_str(), 0);
        return error;
    }
    holdsName_ = true;
    Note(LeftoverRecord::Kind::NameHolder, name_, nameHolder_);
    return FileError::None;
}

FileError AtomicFile::Native::OpenNamed() {
    RemoveStaleTemporaries(folder_);
    std::size_t keep = TemporaryKeep(folder_);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(name_, keep);
        FileDescriptor file = CreateNewFile(folder_, name.c_str(), kTemporaryMode);
        if (!file.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            // A limit the file system did not tell (one counted otherwise than asked): a
            // shorter part of the target's name will do.
            if (errno == ENAMETOOLONG && keep > 1) {
                keep /= 2;
                continue;
            }
            return InFolderError(errno);
        }
        struct stat info {};
        if (::fstat(file.get(), &info) != 0) {
            const FileError error = InFolderError(errno);
            ::unlinkat(folder_, name.c_str(), 0);
            return error;
        }
        temporaryName_ = std::move(name);
        file_ = std::move(file);
        Note(LeftoverRecord::Kind::Temporary, temporaryName_, info);
        // Unmarked where the file system keeps no marks: then only the record tells it ours.
        (void)MarkAsTemporary(file_.get());
        // Where locks are not supported nobody can take the file for a leftover either.
        const bool locked = LockExclusively(file_.get(), 0);
        if (locked && ::fstat(file_.get(), &info) == 0 && info.st_nlink == 0) {
            // Another writer removed it as a leftover before we held it: take a new name.
            temporaryName_.clear();
            file_.Reset();
            continue;
        }
        return FileError::None;
    }
    return FileError::WriteFailed;
}

// The mode comes last, once the owner is right: a change of owner may clear bits, and the
// file is never more open than its final mode while it is written.
FileError AtomicFile::Native::GiveFinalMode() {
    mode_t mode = options_.mode & kPermissionBits;
    if (options_.applyUmask) {
        mode &= ~CurrentUmask();
    }
    const bool root = ::geteuid() == 0;
    if (root && (options_.owner != WriteOptions::kKeepOwner ||
                 options_.group != WriteOptions::kKeepGroup)) {
        if (::fchown(file_.get(), options_.owner, options_.group) != 0) {
            return InFolderError(errno);
        }
    } else if (!root && options_.group != WriteOptions::kKeepGroup) {
        // The group's bits were meant for the document's group, not whichever the file got.
        struct stat info {};
        if (::fstat(file_.get(), &info) != 0) {
            return InFolderError(errno);
        }
        if (info.st_gid != options_.group &&
            ::fchown(file_.get(), WriteOptions::kKeepOwner, options_.group) != 0) {
            mode &= ~static_cast<mode_t>(S_IRWXG);
        }
    }
    // Entries a folder's default ACL gave the file would open with the group's bits.
    if (!KeepOnlyModeBits(file_.get(), mode) || ::fchmod(file_.get(), mode) != 0) {
        return InFolderError(errno);
    }
    return FileError::None;
}

FileError AtomicFile::Native::NameWithoutReplacing() {
    if (unnamed_) {
        if (NameUnnamed(keeper_.get(), folder_, name_.c_str()) != 0) {
            return LinkError(errno);
        }
        return FileError::None;
    }
    return PutOverHeldName();
}

// The complete file takes the name its empty holder kept free, once the holder is checked to
// be still ours and still empty: whatever else has the name meanwhile is left alone. Where the
// file system makes second names (ntfs-3g), the holder goes and the file is linked to the
// name, which fails rather than replaces should anyone take the name in between (and
// ntfs-3g's rename over a file breaks for long names). Elsewhere (FUSE exFAT) the name is
// held anew and the file renamed over that holder.
FileError AtomicFile::Native::PutOverHeldName() {
    if (const FileError error = CheckHeldName(); error != FileError::None) {
        return error;
    }
    if (::unlinkat(folder_, name_.c_str(), 0) != 0 && errno != ENOENT) {
        return InFolderError(errno);
    }
    holdsName_ = false;
    if (::linkat(folder_, temporaryName_.c_str(), folder_, name_.c_str(), 0) == 0) {
        linkedByName_ = true;
        // Should the temporary name stay, it is a second name of the copy, which the leftover
        // record keeps for the next writer to remove, without emptying the copy.
        secondNameLeft_ = ::unlinkat(folder_, temporaryName_.c_str(), 0) != 0;
    } else if (errno != EPERM && !Unsupported(errno)) {
        return LinkError(errno);
    } else if (const FileError error = HoldName(); error != FileError::None) {
        return error;
    } else if (::renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0) {
        return InFolderError(errno);
    }
    temporaryName_.clear();
    holdsName_ = false;
    // The copy under its own name is no temporary file.
    ClearTemporaryMark(keeper_.get());
    return FileError::None;
}

// Whether the name is still held by our empty file; a holder someone removed is made again.
FileError AtomicFile::Native::CheckHeldName() {
    struct stat named {};
    if (::fstatat(folder_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            return InFolderError(errno);
        }
        holdsName_ = false;
        return HoldName();
    }
    if (!holdsName_ || !SameFile(named, nameHolder_) || !S_ISREG(named.st_mode) ||
        named.st_size != 0) {
        holdsName_ = false;
        return FileError::Exists;
    }
    return FileError::None;
}

// An unnamed file cannot take a name that is in use; it gets a temporary one first, locked
// and marked as a named temporary file is from its creation.
FileError AtomicFile::Native::NameTemporarily() {
    (void)LockExclusively(keeper_.get(), LOCK_NB);
    (void)MarkAsTemporary(keeper_.get());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(name_, TemporaryKeep(folder_));
        if (NameUnnamed(keeper_.get(), folder_, name.c_str()) == 0) {
            temporaryName_ = std::move(name);
            return FileError::None;
        }
        if (errno != EEXIST) {
            return LinkError(errno);
        }
    }
    return FileError::WriteFailed;
}

FileError AtomicFile::Native::Replace() {
    if (unnamed_) {
        if (const FileError error = NameTemporarily(); error != FileError::None) {
            return error;
        }
    }
    OldTarget old(folder_, name_);
    if (::renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0) {
        const FileError error = InFolderError(errno);
        Discard();
        return error;
    }
    temporaryName_.clear();
    // The copy under its own name is no temporary file.
    ClearTemporaryMark(keeper_.get());
    if (!SyncFolder(folder_)) {
        // The rename may not last; a failed save must leave the old file, not maybe the new.
        old.PutBack(name_, keeper_.get());
        (void)SyncFolder(folder_);
        return FileError::WriteFailed;
    }
    return FileError::None;
}

FileError AtomicFile::Native::Commit() {
    FileError error = GiveFinalMode();
    if (error == FileError::None && (::fsync(file_.get()) != 0 || !file_.Close())) {
        error = InFolderError(errno);
    }
    if (error != FileError::None) {
        Discard();
        return error;
    }
    if (options_.replaceExisting) {
        error = Replace();
    } else if (error = NameWithoutReplacing(); error == FileError::None && !SyncFolder(folder_)) {
        // The name may not last; a failed save leaves no copy rather than maybe one.
        (void)EmptyAndRemove(folder_, name_, keeper_.get());
        (void)SyncFolder(folder_);
        error = FileError::WriteFailed;
    }
    committed_ = error == FileError::None;
    if (committed_) {
        named_ = NamedFile();
    }
    if (committed_ && secondNameLeft_) {
        record_.Leave();
    } else if (committed_) {
        record_.Remove();
    }
    return error;
}

std::optional<FileStamp> AtomicFile::Native::Committed() const {
    return named_ ? std::optional<FileStamp>(StampOf(*named_)) : std::nullopt;
}

// A file system may number each name of a file apart (sshfs, whose FUSE layer numbers paths):
// there a copy linked to its name shows another number under it than its descriptor does. Its
// name is still known to lead to it, as a link never replaces, and the file there shows the
// size and time of the one written.
std::optional<struct stat> AtomicFile::Native::NamedFile() const {
    struct stat named {};
    struct stat written {};
    if (::fstatat(folder_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstat(keeper_.get(), &written) != 0 || !S_ISREG(named.st_mode)) {
        return std::nullopt;
    }
    const bool sameTimes = named.st_mtim.tv_sec == written.st_mtim.tv_sec &&
                           named.st_mtim.tv_nsec == written.st_mtim.tv_nsec;
    if (SameFile(named, written) || (linkedByName_ && named.st_dev == written.st_dev &&
                                     named.st_size == written.st_size && sameTimes)) {
        return named;
    }
    return std::nullopt;
}

}  // namespace detail
}  // namespace ruvo::platform
