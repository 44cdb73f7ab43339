#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>
#include <random>
#include <stdexcept>
#include <string_view>

#include "ruvo/platform/file_io.h"

namespace ruvo::platform {
namespace {

constexpr std::size_t kTemporaryRandomLength = 6;
constexpr int kTemporaryNameAttempts = 100;
constexpr std::size_t kReadChunk = 1 << 16;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close (a late write error on some file systems) is seen.
    [[nodiscard]] bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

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
        case ENOSPC:
        case EDQUOT:
            return FileError::NoSpace;
        case EFBIG:
        case EOVERFLOW:
        case ENOMEM:
            return FileError::TooLarge;
        case ELOOP:
            return FileError::NotRegular;
        default:
            return otherwise;
    }
}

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

FileError ReadAll(int fd, std::size_t sizeHint, std::uint64_t maxSize, Bytes& data) {
    try {
        data.reserve(sizeHint);
        std::size_t filled = 0;
        while (true) {
            if (filled > maxSize) {
                return FileError::TooLarge;
            }
            // Read to the real end rather than trusting the size: the file may change.
            data.resize(filled + kReadChunk);
            const ssize_t got = ::read(fd, data.data() + filled, kReadChunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return FromErrno(errno, FileError::ReadFailed);
            }
            if (got == 0) {
                data.resize(filled);
                return FileError::None;
            }
            filled += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc&) {
        return FileError::TooLarge;
    } catch (const std::length_error&) {
        return FileError::TooLarge;
    }
}

FileError WriteAll(int fd, ByteView data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t put = ::write(fd, data.data() + written, data.size() - written);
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

std::string RandomSuffix() {
    static constexpr std::string_view kAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) {
        suffix += kAlphabet[pick(generator)];
    }
    return suffix;
}

// `.<name>.ruvo-tmp-XXXXXX` beside the target; the name is shortened when the whole would
// pass the file system's limit, so a long but valid target name still gets a temporary.
std::string TemporaryPath(const SplitPath& target) {
    const std::size_t fixed = 1 + kTemporaryNameInfix.size() + kTemporaryRandomLength;
    const std::size_t keep =
        target.name.size() + fixed > NAME_MAX ? NAME_MAX - fixed : target.name.size();
    return target.folder + "." + target.name.substr(0, keep) + std::string(kTemporaryNameInfix) +
           RandomSuffix();
}

struct Temporary {
    int fd = -1;
    std::string path;
    FileError error = FileError::None;
};

Temporary CreateTemporary(const SplitPath& target, const WriteOptions& options) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string path = TemporaryPath(target);
        // open() applies the umask to the mode, as creating the target directly would.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              options.mode);
        if (fd >= 0) {
            return {fd, std::move(path), FileError::None};
        }
        if (errno != EEXIST) {
            return {-1, {}, FromErrno(errno, FileError::WriteFailed)};
        }
    }
    return {-1, {}, FileError::WriteFailed};
}

FileError FillAndSync(FileDescriptor& file, ByteView data, const WriteOptions& options) {
    if (!options.applyUmask && ::fchmod(file.get(), options.mode) != 0) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    if (const FileError error = WriteAll(file.get(), data); error != FileError::None) {
        return error;
    }
    if (::fsync(file.get()) != 0) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    if (!file.Close()) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    return FileError::None;
}

// Makes the rename itself durable. File systems that cannot sync a folder say EINVAL.
FileError SyncFolder(const std::string& folder) {
    const FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    if (::fsync(dir.get()) != 0 && errno != EINVAL) {
        return FileError::WriteFailed;
    }
    return FileError::None;
}

FileError CheckWriteTarget(const std::string& path, const SplitPath& target) {
    if (path.empty() || HoldsControlCharacter(path) || target.name.empty()) {
        return FileError::InvalidName;
    }
    if (target.name.size() > NAME_MAX || path.size() >= PATH_MAX) {
        return FileError::NameTooLong;
    }
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return FileError::IsFolder;
    }
    return FileError::None;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
    ReadResult result;
    if (path.empty()) {
        result.error = FileError::NotFound;
        return result;
    }
    // Non-blocking so that a dropped FIFO or device does not hang the open.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        result.error = FromErrno(errno, FileError::ReadFailed);
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.error = FromErrno(errno, FileError::ReadFailed);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.error = FileError::IsFolder;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = FileError::NotRegular;
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
        result.error = FileError::TooLarge;
        return result;
    }
    result.error =
        ReadAll(file.get(), static_cast<std::size_t>(info.st_size), maxSize, result.data);
    if (!result.ok()) {
        result.data.clear();
    }
    return result;
}

FileError WriteWholeFile(const std::string& path, ByteView data, const WriteOptions& options) {
    const SplitPath target = Split(path);
    if (const FileError error = CheckWriteTarget(path, target); error != FileError::None) {
        return error;
    }
    Temporary temporary = CreateTemporary(target, options);
    if (temporary.error != FileError::None) {
        return temporary.error;
    }
    FileDescriptor file(temporary.fd);
    FileError error = FillAndSync(file, data, options);
    if (error == FileError::None && ::rename(temporary.path.c_str(), path.c_str()) != 0) {
        error = FromErrno(errno, FileError::WriteFailed);
    }
    if (error != FileError::None) {
        ::unlink(temporary.path.c_str());
        return error;
    }
    return SyncFolder(target.folder);
}

FileError DeleteDocument(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) {
        return path.empty() ? FileError::NotFound : FromErrno(errno, FileError::WriteFailed);
    }
    if (S_ISDIR(info.st_mode)) {
        return FileError::IsFolder;
    }
    // Removing a link would leave the document it names on disk.
    if (!S_ISREG(info.st_mode)) {
        return FileError::NotRegular;
    }
    // No write bit stands for the Windows read-only attribute, which binds even root; for
    // other users the rights on the document decide, as Windows' attribute does for all.
    if ((info.st_mode & kAnyWriteBit) == 0 || ::access(path.c_str(), W_OK) != 0) {
        return FileError::NoAccess;
    }
    if (::unlink(path.c_str()) != 0) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    return FileError::None;
}

}  // namespace ruvo::platform
