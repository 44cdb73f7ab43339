#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/file_stream.h"
#include "temporary_name.h"

namespace ruvo::platform::detail {

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close (a late write error on some file systems) is seen.
    [[nodiscard]] bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    [[nodiscard]] int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// The FileError for an errno value, or otherwise when none fits better.
[[nodiscard]] FileError FromErrno(int error, FileError otherwise);

// Whether the user may not change the file name in the folder at (or AT_FDCWD), whose status is
// info: no write bit at all stands for the Windows read-only attribute, which binds even root;
// otherwise the rights on the file decide (an immutable file or a read-only mount included).
[[nodiscard]] bool IsReadOnly(int at, const char* name, const struct stat& info);

// Whether two statuses are of one file.
[[nodiscard]] inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The identity of the file a status is of.
[[nodiscard]] inline FileIdentity IdentityOf(const struct stat& info) {
    return {.device = static_cast<std::uint64_t>(info.st_dev),
            .inode = static_cast<std::uint64_t>(info.st_ino)};
}

// Which file a status is of, and the state of its content and attributes.
[[nodiscard]] FileStamp StampOf(const struct stat& info);

// Fills the buffer by calls of read(into, size, done) until it is full or the file ends; done
// counts the bytes already placed.
template <typename ReadCall>
[[nodiscard]] DocumentReader::Piece Fill(std::span<std::uint8_t> buffer, ReadCall read) {
    DocumentReader::Piece piece;
    while (piece.count < buffer.size()) {
        const ssize_t got =
            read(buffer.data() + piece.count, buffer.size() - piece.count, piece.count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            piece.error = FromErrno(errno, FileError::ReadFailed);
            return piece;
        }
        if (got == 0) {
            break;
        }
        piece.count += static_cast<std::size_t>(got);
    }
    return piece;
}

// A new file under name in the open folder, for writing and reading back (a copy is checked
// through the descriptor it was written through); fails with EEXIST, touching nothing, when
// anything has the name, a symbolic link included.
[[nodiscard]] FileDescriptor CreateNewFile(int folder, const char* name, mode_t mode);

// Takes an exclusive lock (flock) on the open file, waiting for it unless flags hold LOCK_NB.
[[nodiscard]] bool LockExclusively(int fd, int flags);

// Calls visit with the name of each entry of the open folder; a folder that cannot be listed
// has none.
void ForEachEntry(int folder, const std::function<void(const char*)>& visit);

// The process's file mode creation mask, read without changing it where the system allows.
[[nodiscard]] mode_t CurrentUmask();

}  // namespace ruvo::platform::detail
