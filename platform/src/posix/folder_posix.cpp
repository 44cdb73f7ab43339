#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "posix_file.h"
#include "ruvo/platform/folder.h"

namespace ruvo::platform {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A folder that may be searched but not read still leads to its documents: it is held by its
// path alone (O_PATH), which serves every call made relative to it, and cannot be listed.
int OpenFolderAt(int at, const char* name, int flags) {
    const int fd = ::openat(at, name, kFolderFlags | flags);
    if (fd >= 0 || errno != EACCES) {
        return fd;
    }
    const int held = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
    if (held < 0) {
        errno = EACCES;  // the reason the folder could not be read
    }
    return held;
}

std::error_code SystemError(int error) {
    return {error, std::generic_category()};
}

FolderEntry::Kind KindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return FolderEntry::Kind::Document;
    }
    return S_ISDIR(mode) ? FolderEntry::Kind::Folder : FolderEntry::Kind::Other;
}

}  // namespace

Folder::Folder(std::intptr_t native, std::string path) : native_(native), path_(std::move(path)) {
    struct stat info {};
    if (native_ == kNoFolder) {
        return;
    }
    if (::fstat(static_cast<int>(native_), &info) != 0) {
        const int error = errno;
        Close();
        error_ = detail::FromErrno(error, FileError::ReadFailed);
        systemError_ = SystemError(error);
        return;
    }
    identity_ = detail::IdentityOf(info);
}

Folder Folder::Open(const std::string& path) {
    if (path.empty()) {
        return Failed(path, FileError::NotFound, SystemError(ENOENT));
    }
    const int fd = OpenFolderAt(AT_FDCWD, path.c_str(), 0);
    if (fd < 0) {
        const int error = errno;
        return Failed(path, detail::FromErrno(error, FileError::ReadFailed), SystemError(error));
    }
    return {fd, path};
}

Folder Folder::Child(const std::string& name) const {
    std::string path = JoinedPath(name);
    if (native_ == kNoFolder) {
        return Failed(std::move(path), error_, systemError_);
    }
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return Failed(std::move(path), FileError::InvalidName, SystemError(EINVAL));
    }
    const int fd = OpenFolderAt(static_cast<int>(native_), name.c_str(), O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        // A link, or a file where a folder was looked for, is no folder of this one's.
        const FileError meaning = error == ELOOP || error == ENOTDIR
                                      ? FileError::NotRegular
                                      : detail::FromErrno(error, FileError::ReadFailed);
        return Failed(std::move(path), meaning, SystemError(error));
    }
    return {fd, std::move(path)};
}

FolderListing Folder::List() const {
    FolderListing listing;
    if (native_ == kNoFolder) {
        listing.error = systemError_;
        return listing;
    }
    // A descriptor of its own to list through, which closes with the listing; a folder held
    // by its path alone may not be read.
    const int fd = static_cast<int>(native_);
    const int flags = ::fcntl(fd, F_GETFL);
    const int scan = flags < 0 || (flags & O_PATH) != 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* entries = scan < 0 ? nullptr : ::fdopendir(scan);
    if (entries == nullptr) {
        listing.error = SystemError(flags >= 0 && (flags & O_PATH) != 0 ? EACCES : errno);
        if (scan >= 0) {
            ::close(scan);
        }
        return listing;
    }
    ::rewinddir(entries);
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) {
            if (errno != 0) {
                listing.error = SystemError(errno);
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        FolderEntry found;
        found.name = std::string(name);
        struct stat info {};
        if (::fstatat(::dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            found.error = SystemError(errno);
        } else {
            found.kind = KindOf(info.st_mode);
            found.identity = detail::IdentityOf(info);
        }
        listing.entries.push_back(std::move(found));
    }
    ::closedir(entries);
    return listing;
}

void Folder::Close() noexcept {
    if (native_ >= 0) {
        ::close(static_cast<int>(native_));
        native_ = kNoFolder;
    }
}

}  // namespace ruvo::platform
