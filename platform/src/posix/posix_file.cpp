#include "posix_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace ruvo::platform::detail {
namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr const char* kProcessStatus = "/proc/self/status";

// Linux shows the mask in the process's status, so that no thread sees it changed.
bool ReadUmaskFromStatus(mode_t& mask) {
    std::FILE* status = std::fopen(kProcessStatus, "re");
    if (status == nullptr) {
        return false;
    }
    char line[256];
    unsigned int value = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
        found = std::sscanf(line, "Umask: %o", &value) == 1;
    }
    std::fclose(status);
    mask = static_cast<mode_t>(value) & 0777;
    return found;
}

}  // namespace

FileStamp StampOf(const struct stat& info) {
    constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
    const auto nanoseconds = [](const struct timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
    };
    return {.identity = IdentityOf(info),
            .size = static_cast<std::uint64_t>(info.st_size),
            .modifiedNs = nanoseconds(info.st_mtim),
            .changedNs = nanoseconds(info.st_ctim)};
}

FileError FromErrno(int error, FileError otherwise) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EISDIR:
            return FileError::IsFolder;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return FileError::NoAccess;
        case ENAMETOOLONG:
            return FileError::NameTooLong;
        // A name the file system cannot store (not UTF-8 where names are UTF-16).
        case EILSEQ:
            return FileError::InvalidName;
        case ENOSPC:
        case EDQUOT:
            return FileError::NoSpace;
        // Past the process's file size limit (ulimit -f) or what the file system holds.
        case EFBIG:
            return FileError::TooLargeForPlace;
        case EOVERFLOW:
            return FileError::TooLarge;
        case ENOMEM:
            return FileError::OutOfMemory;
        case EMFILE:
        case ENFILE:
            return FileError::TooManyOpenFiles;
        case ELOOP:
            return FileError::NotRegular;
        default:
            return otherwise;
    }
}

FileDescriptor CreateNewFile(int folder, const char* name, mode_t mode) {
    return FileDescriptor(
        ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

bool LockExclusively(int fd, int flags) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | flags);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

void ForEachEntry(int folder, const std::function<void(const char*)>& visit) {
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
        visit(entry->d_name);
    }
    ::closedir(entries);
}

bool IsReadOnly(int at, const char* name, const struct stat& info) {
    return (info.st_mode & kAnyWriteBit) == 0 || ::faccessat(at, name, W_OK, 0) != 0;
}

mode_t CurrentUmask() {
    mode_t mask = 0;
    if (ReadUmaskFromStatus(mask)) {
        return mask;
    }
    // Elsewhere the only way is to set it and put it back, one thread at a time: two
    // interleaved would leave the process with the mask set here.
    static std::mutex settingUmask;
    const std::lock_guard lock(settingUmask);
    mask = ::umask(0077);
    ::umask(mask);
    return mask;
}

}  // namespace ruvo::platform::detail
