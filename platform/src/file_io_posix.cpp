/*
 * Reads whole files with a size cap and writes files atomically on POSIX systems. A write goes to
 * a randomly named temporary file beside the target, which is then fsynced, closed, renamed over
 * the target, and the folder synced. DocumentReader owns a read descriptor and repeats its opening
 * error on every Read. AtomicFileWriter must be used as Create, any number of Appends, then
 * Commit. Any failure records a sticky error, closes the temporary file and unlinks it. FromErrno
 * turns errno into FileError throughout.
 */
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
#include <utility>

#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"

namespace ruvo::platform {
namespace {

// Six characters from a 62-letter alphabet give 62^6, about 5.7e10, names, so exclusive creation
// rarely has to retry.
constexpr std::size_t kTemporaryRandomLength = 6;
// Number of name collisions (EEXIST) tolerated before creating the temporary file gives up with
// WriteFailed.
constexpr int kTemporaryNameAttempts = 100;
// 65536 bytes are asked for per read; a shorter answer means the end of the file was reached.
constexpr std::size_t kReadChunk = 1 << 16;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
public:
    // Any negative value stands for no descriptor, so nothing is closed.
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
    // Hands the descriptor to a new owner and leaves -1 behind, so the destructor no longer closes
    // it.
    [[nodiscard]] int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

void CloseIfOpen(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

// Maps an errno value to the nearest FileError; `otherwise` covers every code not listed, e.g. EIO
// during a write gives WriteFailed.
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
        // Opening a symbolic link with O_NOFOLLOW fails with ELOOP, so a link where a file was
        // expected reads as not regular.
        case ELOOP:
            return FileError::NotRegular;
        default:
            return otherwise;
    }
}

// Bytes 1 to 31 count, so a tab (9) or newline (10) anywhere in the path makes it an invalid name.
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

// Cuts at the last '/', e.g. "a/b/c.txt" gives "a/b/" and "c.txt", "c.txt" gives "" and "c.txt",
// and "dir/" gives an empty name, which CheckWriteTarget rejects.
SplitPath Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Reads to the real end rather than trusting the size at opening: the file may change.
FileError ReadAll(DocumentReader& reader, std::uint64_t maxSize, Bytes& data) {
    try {
        data.reserve(static_cast<std::size_t>(reader.size()));
        std::size_t filled = 0;
        while (true) {
            // Checked before each read, so a file that grew past maxSize since opening is refused;
            // e.g. with maxSize 100, a first full chunk of 65536 bytes stops the next round.
            if (filled > maxSize) {
                return FileError::TooLarge;
            }
            data.resize(filled + kReadChunk);
            const DocumentReader::Piece piece =
                reader.Read(std::span(data).subspan(filled, kReadChunk));
            if (piece.error != FileError::None) {
                return piece.error;
            }
            filled += piece.count;
            // A full chunk may still be the end; a file of exactly 65536 bytes needs one more read
            // that returns 0 bytes.
            if (piece.count < kReadChunk) {
                data.resize(filled);
                return FileError::None;
            }
        }
    } catch (const std::bad_alloc&) {
        // A buffer that cannot be allocated counts as a file too large to read, not as a crash.
        return FileError::TooLarge;
    } catch (const std::length_error&) {
        return FileError::TooLarge;
    }
}

// Loops because write may take only part of the data; an EINTR interruption is retried instead of
// reported.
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
    // One generator per thread, seeded once; the names only need to rarely collide, since O_EXCL
    // catches any collision.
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
    // fixed is the leading dot, the infix and the random part; when name plus fixed exceeds
    // NAME_MAX, the name is cut so the whole is exactly NAME_MAX bytes.
    const std::size_t fixed = 1 + kTemporaryNameInfix.size() + kTemporaryRandomLength;
    const std::size_t keep =
        target.name.size() + fixed > NAME_MAX ? NAME_MAX - fixed : target.name.size();
    return target.folder + "." + target.name.substr(0, keep) + std::string(kTemporaryNameInfix) +
           RandomSuffix();
}

// After a failure, fd is -1 and path is empty, with the reason in error.
struct Temporary {
    int fd = -1;
    std::string path;
    FileError error = FileError::None;
};

// O_EXCL never reuses an existing name and O_NOFOLLOW refuses a link planted at it; only EEXIST
// leads to a fresh name.
Temporary CreateTemporary(const SplitPath& target, const WriteOptions& options) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string path = TemporaryPath(target);
        // open() applies the umask to the mode, as creating the target directly would.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              options.mode);
        if (fd >= 0) {
            return {fd, std::move(path), FileError::None};
        }
        // Any other failure, such as no access to the folder, will not change with another name,
        // so it ends the attempts.
        if (errno != EEXIST) {
            return {-1, {}, FromErrno(errno, FileError::WriteFailed)};
        }
    }
    return {-1, {}, FileError::WriteFailed};
}

// Makes the rename itself durable. File systems that cannot sync a folder say EINVAL.
FileError SyncFolder(const std::string& folder) {
    // An empty folder part means the target is in the working folder, which is opened as ".".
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
    // Checks run before any file is created, so a bad name leaves nothing behind on disk.
    if (path.empty() || HoldsControlCharacter(path) || target.name.empty()) {
        return FileError::InvalidName;
    }
    // PATH_MAX counts the terminating null, so a path of exactly PATH_MAX bytes is already too
    // long.
    if (target.name.size() > NAME_MAX || path.size() >= PATH_MAX) {
        return FileError::NameTooLong;
    }
    struct stat existing {};
    // lstat judges the name itself: a link to a folder passes, and the rename in Commit later
    // replaces the link.
    if (::lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return FileError::IsFolder;
    }
    return FileError::None;
}

}  // namespace

DocumentReader DocumentReader::Open(const std::string& path, std::uint64_t maxSize) {
    // An empty path fails as NotFound without calling open.
    if (path.empty()) {
        return {-1, 0, FileError::NotFound};
    }
    // Non-blocking so that a dropped FIFO or device does not hang the open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        return {-1, 0, FromErrno(errno, FileError::ReadFailed)};
    }
    struct stat info {};
    // fstat looks at the opened file itself, so the checks hold even if the name is changed
    // meanwhile.
    if (::fstat(file.get(), &info) != 0) {
        return {-1, 0, FromErrno(errno, FileError::ReadFailed)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {-1, 0, FileError::IsFolder};
    }
    if (!S_ISREG(info.st_mode)) {
        return {-1, 0, FileError::NotRegular};
    }
    // The size at opening only sizes the buffer and enforces the limit up front; ReadAll still
    // reads to the real end.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxSize) {
        return {-1, 0, FileError::TooLarge};
    }
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return {file.Release(), size, FileError::None};
}

DocumentReader::DocumentReader(int fd, std::uint64_t size, FileError error)
    : fd_(fd), size_(size), error_(error) {}

// The source is left with -1, so only one of the two readers ever closes the descriptor.
DocumentReader::DocumentReader(DocumentReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), error_(other.error_) {}

DocumentReader& DocumentReader::operator=(DocumentReader&& other) noexcept {
    if (this != &other) {
        // Takes the other descriptor first, then closes the one this reader held before.
        CloseIfOpen(std::exchange(fd_, std::exchange(other.fd_, -1)));
        size_ = other.size_;
        error_ = other.error_;
    }
    return *this;
}

DocumentReader::~DocumentReader() {
    CloseIfOpen(fd_);
}

// Fills the whole buffer unless the file ends or an error occurs, so a count below buffer.size()
// means end of file.
DocumentReader::Piece DocumentReader::Read(std::span<std::uint8_t> buffer) {
    Piece piece;
    if (fd_ < 0) {
        // A reader without a descriptor repeats the error from Open; a moved-from reader has no
        // error and reports ReadFailed.
        piece.error = error_ == FileError::None ? FileError::ReadFailed : error_;
        return piece;
    }
    while (piece.count < buffer.size()) {
        const ssize_t got = ::read(fd_, buffer.data() + piece.count, buffer.size() - piece.count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            piece.error = FromErrno(errno, FileError::ReadFailed);
            return piece;
        }
        // read returning 0 is end of file; the bytes gathered so far are returned without error.
        if (got == 0) {
            break;
        }
        piece.count += static_cast<std::size_t>(got);
    }
    return piece;
}

ReadResult ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
    ReadResult result;
    DocumentReader reader = DocumentReader::Open(path, maxSize);
    result.error = reader.error();
    if (result.ok()) {
        result.error = ReadAll(reader, maxSize, result.data);
    }
    // On any error the caller never sees the bytes that were already read.
    if (!result.ok()) {
        result.data.clear();
    }
    return result;
}

// Always returns a writer; a failure here is stored in error_ and comes back from the next Append
// or Commit.
AtomicFileWriter AtomicFileWriter::Create(const std::string& path, const WriteOptions& options) {
    AtomicFileWriter writer;
    writer.target_ = path;
    const SplitPath target = Split(path);
    if (const FileError error = CheckWriteTarget(path, target); error != FileError::None) {
        writer.error_ = error;
        return writer;
    }
    Temporary temporary = CreateTemporary(target, options);
    if (temporary.error != FileError::None) {
        writer.error_ = temporary.error;
        return writer;
    }
    writer.fd_ = temporary.fd;
    writer.temporary_ = std::move(temporary.path);
    // open applied the umask to options.mode; fchmod sets the exact mode when the umask must not
    // apply.
    if (!options.applyUmask && ::fchmod(writer.fd_, options.mode) != 0) {
        writer.Fail(FromErrno(errno, FileError::WriteFailed));
    }
    return writer;
}

// The temporary path is taken, not copied, so the moved-from writer's destructor unlinks nothing.
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      error_(other.error_) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        // This writer's own unfinished temporary file is removed before it takes over the other's.
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, {});
        error_ = other.error_;
    }
    return *this;
}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

// Can be called more than once; after a successful Commit, temporary_ is empty, so the target is
// never unlinked here.
void AtomicFileWriter::Discard() {
    CloseIfOpen(std::exchange(fd_, -1));
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

// Records the error before discarding, so every later Append or Commit returns the same error.
FileError AtomicFileWriter::Fail(FileError error) {
    error_ = error;
    Discard();
    return error;
}

FileError AtomicFileWriter::Append(ByteView data) {
    if (error_ != FileError::None) {
        return error_;
    }
    // With no error recorded, a missing descriptor means Commit already ran, so writing after it
    // fails.
    if (fd_ < 0) {
        return Fail(FileError::WriteFailed);
    }
    if (const FileError error = WriteAll(fd_, data); error != FileError::None) {
        return Fail(error);
    }
    return FileError::None;
}

FileError AtomicFileWriter::Commit() {
    if (error_ != FileError::None) {
        return error_;
    }
    if (fd_ < 0) {
        return Fail(FileError::WriteFailed);
    }
    // Flushed before the rename, so the target name never points to data that has not reached the
    // disk.
    if (::fsync(fd_) != 0) {
        return Fail(FromErrno(errno, FileError::WriteFailed));
    }
    // Closed here, so that a failing close (a late write error on some file systems) is seen.
    if (::close(std::exchange(fd_, -1)) != 0) {
        return Fail(FromErrno(errno, FileError::WriteFailed));
    }
    // rename replaces the target in one step; readers see either the old file or the new one.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return Fail(FromErrno(errno, FileError::WriteFailed));
    }
    // Cleared right after the rename, because the temporary name now is the target, which Discard
    // must not unlink.
    temporary_.clear();
    // The copy is in place even when the folder cannot be synced; the caller hears of it.
    error_ = SyncFolder(Split(target_).folder);
    return error_;
}

// A failure in Create reaches the caller through Append's sticky error; empty data commits an
// empty file.
FileError WriteWholeFile(const std::string& path, ByteView data, const WriteOptions& options) {
    AtomicFileWriter writer = AtomicFileWriter::Create(path, options);
    if (writer.Append(data) != FileError::None) {
        return writer.error();
    }
    return writer.Commit();
}

FileError DeleteDocument(const std::string& path) {
    struct stat info {};
    // lstat, so a link is judged by itself rather than by what it points to.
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
    // The mode and access checks above come first, so a document that is marked read-only is
    // refused before anything is removed.
    if (::unlink(path.c_str()) != 0) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    return FileError::None;
}

}  // namespace ruvo::platform
