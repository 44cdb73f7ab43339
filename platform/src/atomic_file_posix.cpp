#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <random>
#include <string_view>

#include "atomic_file.h"
#include "temporary_file.h"

namespace ruvo::platform {
namespace detail {
namespace {

constexpr std::string_view kRandomAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTemporaryRandomLength = 6;
constexpr int kTemporaryNameAttempts = 100;
constexpr mode_t kTemporaryMode = 0600;
constexpr mode_t kPermissionBits = 0777;  // no set-id or sticky bit is ever passed on

bool HoldsControlCharacter(std::string_view path) {
    for (const char c : path) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 1 && code <= 31) {
            return true;
        }
    }
    return false;
}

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

std::string RandomSuffix() {
    thread_local std::minstd_rand generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kRandomAlphabet.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) {
        suffix += kRandomAlphabet[pick(generator)];
    }
    return suffix;
}

// `.<name>.ruvo-tmp-XXXXXX`; the name is shortened when the whole would pass the file
// system's limit, so that a long but valid target name still gets a temporary file.
std::string TemporaryName(const std::string& name) {
    const std::size_t fixed = 1 + kTemporaryNameInfix.size() + kTemporaryRandomLength;
    const std::size_t keep = name.size() + fixed > NAME_MAX ? NAME_MAX - fixed : name.size();
    return "." + name.substr(0, keep) + std::string(kTemporaryNameInfix) + RandomSuffix();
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

bool LockExclusively(int fd, int flags) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | flags);
    } while (result != 0 && errno == EINTR);
    return result == 0;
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
    const int scan = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scan < 0) {
        return;
    }
    DIR* entries = ::fdopendir(scan);
    if (entries == nullptr) {
        ::close(scan);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (IsTemporaryName(entry->d_name)) {
            RemoveIfStale(folder, entry->d_name);
        }
    }
    ::closedir(entries);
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
            std::string name = TemporaryName(target);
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
        if (state_ != State::Kept || ::unlinkat(folder_, name_.c_str(), 0) == 0) {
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

// Removes name when it still leads to the file open as ours.
void RemoveIfOurs(int folder, const std::string& name, int ours) {
    struct stat named {};
    struct stat opened {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstat(ours, &opened) == 0 && SameFile(named, opened)) {
        ::unlinkat(folder, name.c_str(), 0);
    }
}

}  // namespace

AtomicFile::~AtomicFile() {
    if (!committed_) {
        Discard();
    }
}

void AtomicFile::Discard() {
    if (!temporaryName_.empty()) {
        ::unlinkat(folder_.get(), temporaryName_.c_str(), 0);
        temporaryName_.clear();
    }
}

FileError AtomicFile::Open(const std::string& path, const WriteOptions& options) {
    SplitPath target = Split(path);
    if (path.empty() || HoldsControlCharacter(path) || target.name.empty()) {
        return FileError::InvalidName;
    }
    if (target.name.size() > NAME_MAX || path.size() >= PATH_MAX) {
        return FileError::NameTooLong;
    }
    // Opened first, so that a folder we could not sync fails the write before it starts.
    folder_ = FileDescriptor(::open(target.folder.empty() ? "." : target.folder.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_.valid()) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    struct stat existing {};
    if (::fstatat(folder_.get(), target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return FileError::IsFolder;
        }
        // Nothing is written for a name that is taken; the naming checks again at the end.
        if (!options.replaceExisting) {
            return FileError::Exists;
        }
    }
    name_ = std::move(target.name);
    options_ = options;

    file_ = OpenUnnamed(folder_.get());
    unnamed_ = file_.valid();
    if (!unnamed_) {
        if (!Unsupported(errno)) {
            return InFolderError(errno);
        }
        if (const FileError error = OpenNamed(); error != FileError::None) {
            return error;
        }
    } else if (options_.replaceExisting) {
        // Replacing goes through a temporary name, which a killed writer may have left.
        RemoveStaleTemporaries(folder_.get());
    }
    keeper_ = FileDescriptor(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
    if (!keeper_.valid()) {
        const FileError error = InFolderError(errno);
        Discard();
        return error;
    }
    return FileError::None;
}

FileError AtomicFile::OpenNamed() {
    RemoveStaleTemporaries(folder_.get());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(name_);
        FileDescriptor file(::openat(folder_.get(), name.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                     kTemporaryMode));
        if (!file.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return InFolderError(errno);
        }
        temporaryName_ = std::move(name);
        file_ = std::move(file);
        // Unmarked where the file system keeps no marks: then it is never taken for a leftover.
        (void)MarkAsTemporary(file_.get());
        // Where locks are not supported nobody can take the file for a leftover either.
        const bool locked = LockExclusively(file_.get(), 0);
        struct stat info {};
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
FileError AtomicFile::GiveFinalMode() {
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
    if (::fchmod(file_.get(), mode) != 0) {
        return InFolderError(errno);
    }
    return FileError::None;
}

FileError AtomicFile::NameWithoutReplacing() {
    if (unnamed_) {
        if (NameUnnamed(keeper_.get(), folder_.get(), name_.c_str()) != 0) {
            return errno == EEXIST ? FileError::Exists : InFolderError(errno);
        }
        return FileError::None;
    }
    int result = RenameWithoutReplacing(folder_.get(), temporaryName_.c_str(), name_.c_str());
    if (result != 0 && Unsupported(errno)) {
        // A second name never replaces either; the temporary one then goes.
        result = ::linkat(folder_.get(), temporaryName_.c_str(), folder_.get(), name_.c_str(), 0);
        if (result == 0) {
            Discard();
        }
    }
    if (result != 0) {
        return errno == EEXIST ? FileError::Exists : InFolderError(errno);
    }
    temporaryName_.clear();
    // The copy under its own name is no temporary file.
    ClearTemporaryMark(keeper_.get());
    return FileError::None;
}

// An unnamed file cannot take a name that is in use; it gets a temporary one first, locked
// and marked as a named temporary file is from its creation.
FileError AtomicFile::NameTemporarily() {
    (void)LockExclusively(keeper_.get(), LOCK_NB);
    (void)MarkAsTemporary(keeper_.get());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(name_);
        if (NameUnnamed(keeper_.get(), folder_.get(), name.c_str()) == 0) {
            temporaryName_ = std::move(name);
            return FileError::None;
        }
        if (errno != EEXIST) {
            return InFolderError(errno);
        }
    }
    return FileError::WriteFailed;
}

FileError AtomicFile::Replace() {
    if (unnamed_) {
        if (const FileError error = NameTemporarily(); error != FileError::None) {
            return error;
        }
    }
    OldTarget old(folder_.get(), name_);
    if (::renameat(folder_.get(), temporaryName_.c_str(), folder_.get(), name_.c_str()) != 0) {
        const FileError error = InFolderError(errno);
        Discard();
        return error;
    }
    temporaryName_.clear();
    // The copy under its own name is no temporary file.
    ClearTemporaryMark(keeper_.get());
    if (!SyncFolder(folder_.get())) {
        // The rename may not last; a failed save must leave the old file, not maybe the new.
        old.PutBack(name_, keeper_.get());
        (void)SyncFolder(folder_.get());
        return FileError::WriteFailed;
    }
    return FileError::None;
}

FileError AtomicFile::Commit() {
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
    } else if (error = NameWithoutReplacing();
               error == FileError::None && !SyncFolder(folder_.get())) {
        // The name may not last; a failed save leaves no copy rather than maybe one.
        RemoveIfOurs(folder_.get(), name_, keeper_.get());
        (void)SyncFolder(folder_.get());
        error = FileError::WriteFailed;
    }
    committed_ = error == FileError::None;
    return error;
}

}  // namespace detail

bool IsTemporaryName(std::string_view name) {
    const std::size_t fixed = kTemporaryNameInfix.size() + detail::kTemporaryRandomLength;
    // A dot, at least one byte of the target's name, the infix and the random characters.
    if (name.size() < 2 + fixed || name.front() != '.') {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - fixed);
    return tail.starts_with(kTemporaryNameInfix) &&
           tail.substr(kTemporaryNameInfix.size()).find_first_not_of(detail::kRandomAlphabet) ==
               std::string_view::npos;
}

}  // namespace ruvo::platform
