#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "atomic_file.h"
#include "posix_file.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "linux/writeback.h"

namespace ruvo::platform {

// The public header's own types are these systems' types, so values pass through unchanged.
static_assert(std::is_same_v<FileMode, mode_t> && std::is_same_v<UserId, uid_t> &&
              std::is_same_v<GroupId, gid_t>);

namespace {

using detail::FileDescriptor;
using detail::FromErrno;

// How much of a copy is handed to the disk at a time while it is written.
constexpr std::uint64_t kWritebackStep = std::uint64_t{8} << 20;

// The most handed to one write call. The page cache takes a write in blocks of memory sized
// after the call, and large blocks can be dear to come by: on a virtual machine whose host takes
// back free memory, a GiB written in calls of 4 MiB cost 2.5 to 3.5 s of system time, in calls
// of 128 KiB 1 to 2 s, and in calls of this size about 0.5 s, where a few thousand more calls
// cost a few hundredths of a second.
constexpr std::size_t kMostPerWrite = std::size_t{32} << 10;

// Non-blocking so that a dropped FIFO or device does not hang the open.
constexpr int kDocumentFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

void CloseIfOpen(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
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

// Fills the buffer by calls of read(into, size, done) until it is full or the file ends; done
// counts the bytes already placed.
template <typename ReadCall>
DocumentReader::Piece Fill(std::span<std::uint8_t> buffer, ReadCall read) {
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

detail::FileStamp StampOf(const struct stat& info) {
    constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
    const auto nanoseconds = [](const struct timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
    };
    return {.identity = {.device = static_cast<std::uint64_t>(info.st_dev),
                         .inode = static_cast<std::uint64_t>(info.st_ino)},
            .size = static_cast<std::uint64_t>(info.st_size),
            .modifiedNs = nanoseconds(info.st_mtim),
            .changedNs = nanoseconds(info.st_ctim)};
}

// Whether name, relative to the folder at, is the file committed, holding all that was written:
// the name itself, not what a link there would lead to.
bool NamesCommitted(int at, const std::string& name, const detail::FileStamp& committed,
                    std::uint64_t written) {
    struct stat named {};
    if (::fstatat(at, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    const detail::FileStamp now = StampOf(named);
    return now.identity == committed.identity && now.size == written;
}

// Removes the plain file named name relative to the folder at, when it is the file read (if
// one is given).
FileError DeleteNamed(int at, const char* name, const FileIdentity* read) {
    struct stat info {};
    if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    if (S_ISDIR(info.st_mode)) {
        return FileError::IsFolder;
    }
    // Removing a link would leave the document it names on disk.
    if (!S_ISREG(info.st_mode)) {
        return FileError::NotRegular;
    }
    if (read != nullptr && detail::IdentityOf(info) != *read) {
        return FileError::Replaced;
    }
    // As Windows' read-only attribute binds every user.
    if (detail::IsReadOnly(at, name, info)) {
        return FileError::NoAccess;
    }
    if (info.st_nlink > 1) {
        return FileError::OtherNames;
    }
    if (::unlinkat(at, name, 0) != 0) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    return FileError::None;
}

}  // namespace

// The reader of a document just opened (or not, when the descriptor is invalid, errno saying
// why): plain documents of at most maxSize bytes only.
DocumentReader DocumentReader::FromOpened(std::intptr_t native, std::uint64_t maxSize) {
    FileDescriptor file(static_cast<int>(native));
    if (!file.valid()) {
        return {-1, 0, FromErrno(errno, FileError::ReadFailed)};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return {-1, 0, FromErrno(errno, FileError::ReadFailed)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {-1, 0, FileError::IsFolder};
    }
    if (!S_ISREG(info.st_mode)) {
        return {-1, 0, FileError::NotRegular};
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxSize) {
        return {-1, 0, FileError::TooLarge};
    }
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    DocumentReader reader(file.Release(), size, FileError::None);
    reader.copyOptions_ = {.mode = info.st_mode, .owner = info.st_uid, .group = info.st_gid};
    reader.opened_ = StampOf(info);
    return reader;
}

DocumentReader DocumentReader::Open(const std::string& path, std::uint64_t maxSize) {
    if (path.empty()) {
        return {-1, 0, FileError::NotFound};
    }
    return FromOpened(::open(path.c_str(), kDocumentFlags), maxSize);
}

DocumentReader DocumentReader::Open(const Folder& folder, const DocumentPlace& place,
                                    std::uint64_t maxSize) {
    if (folder.error() != FileError::None) {
        return {-1, 0, folder.error()};
    }
    if (place.name.empty()) {
        return {-1, 0, FileError::NotFound};
    }
    const int flags = kDocumentFlags | (place.named ? 0 : O_NOFOLLOW);
    DocumentReader reader =
        FromOpened(::openat(static_cast<int>(folder.native()), place.name.c_str(), flags), maxSize);
    reader.throughLink_ = place.named;
    return std::move(reader).Expect(place);
}

DocumentReader& DocumentReader::operator=(DocumentReader&& other) noexcept {
    if (this != &other) {
        CloseIfOpen(std::exchange(fd_, std::exchange(other.fd_, -1)));
        size_ = other.size_;
        error_ = other.error_;
        copyOptions_ = other.copyOptions_;
        opened_ = other.opened_;
        throughLink_ = other.throughLink_;
    }
    return *this;
}

DocumentReader::~DocumentReader() {
    CloseIfOpen(fd_);
}

DocumentReader::Piece DocumentReader::Read(std::span<std::uint8_t> buffer) {
    if (fd_ < 0) {
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    return Fill(buffer, [this](std::uint8_t* into, std::size_t size, std::size_t) {
        return ::read(fd_, into, size);
    });
}

bool DocumentReader::OpenIn(const Folder& folder, const std::string& name) const {
    struct stat named {};
    return fd_ >= 0 &&
           ::fstatat(static_cast<int>(folder.native()), name.c_str(), &named,
                     throughLink_ ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
           detail::IdentityOf(named) == opened_.identity;
}

bool DocumentReader::Unchanged() const {
    struct stat now {};
    return fd_ >= 0 && ::fstat(fd_, &now) == 0 && StampOf(now) == opened_;
}

AtomicFileWriter AtomicFileWriter::Create(const std::string& path, const WriteOptions& options) {
    AtomicFileWriter writer;
    writer.file_ = std::make_unique<detail::AtomicFile>();
    if (const FileError error = writer.file_->Open(path, options); error != FileError::None) {
        writer.Fail(error);
    }
    return writer;
}

AtomicFileWriter AtomicFileWriter::Create(const Folder& folder, const std::string& name,
                                          const WriteOptions& options) {
    AtomicFileWriter writer;
    writer.file_ = std::make_unique<detail::AtomicFile>();
    if (const FileError error = writer.file_->Open(folder, name, options);
        error != FileError::None) {
        writer.Fail(error);
    }
    return writer;
}

AtomicFileWriter::AtomicFileWriter() = default;
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept = default;
AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept = default;
AtomicFileWriter::~AtomicFileWriter() = default;

FileError AtomicFileWriter::Fail(FileError error) {
    error_ = error;
    file_.reset();
    return error;
}

FileError AtomicFileWriter::Append(ByteView data) {
    if (error_ != FileError::None) {
        return error_;
    }
    if (!file_) {
        return Fail(FileError::WriteFailed);
    }
    // A named temporary file is noted before it grows past what was noted, so that it is known
    // by its size should the writer be killed (see leftover_record.h).
    if (written_ + data.size() > notedUpTo_) {
        notedUpTo_ = written_ + data.size() + kWritebackStep;
        file_->NoteWriting(notedUpTo_);
    }
    if (const FileError error = WriteAll(file_->fd(), data, written_); error != FileError::None) {
        // The file stays open until Commit or the writer goes, when it is given up: what was
        // written before may be being read back on another thread.
        error_ = error;
        return error;
    }
    written_ += data.size();
    // A large copy goes to disk while the rest is still being made, not all at the final sync.
    if (written_ - writebackStart_ >= kWritebackStep) {
        detail::StartWriteback(file_->fd(), writebackStart_, written_ - writebackStart_);
        writebackStart_ = written_;
    }
    return FileError::None;
}

DocumentReader::Piece AtomicFileWriter::ReadBack(std::uint64_t offset,
                                                 std::span<std::uint8_t> buffer) const {
    if (!file_) {
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    const int fd = file_->fd();
    return Fill(buffer, [fd, offset](std::uint8_t* into, std::size_t size, std::size_t done) {
        return ::pread(fd, into, size, static_cast<off_t>(offset + done));
    });
}

FileError AtomicFileWriter::Commit() {
    if (error_ != FileError::None) {
        return error_;
    }
    if (!file_) {
        return Fail(FileError::WriteFailed);
    }
    error_ = file_->Commit();
    // As the name showed the file written, just after it was given.
    if (error_ == FileError::None && file_->named()) {
        committed_ = StampOf(*file_->named());
    }
    file_.reset();
    return error_;
}

bool AtomicFileWriter::NamedAt(const std::string& path) const {
    return error_ == FileError::None && committed_ &&
           NamesCommitted(AT_FDCWD, path, *committed_, written_);
}

bool AtomicFileWriter::NamedIn(const Folder& folder, const std::string& name) const {
    return error_ == FileError::None && committed_ &&
           NamesCommitted(static_cast<int>(folder.native()), name, *committed_, written_);
}

FileError DeleteDocument(const std::string& path) {
    if (path.empty()) {
        return FileError::NotFound;
    }
    return DeleteNamed(AT_FDCWD, path.c_str(), nullptr);
}

FileError DeleteDocument(const Folder& folder, const std::string& name, const FileIdentity& read) {
    if (folder.error() != FileError::None) {
        return folder.error();
    }
    return DeleteNamed(static_cast<int>(folder.native()), name.c_str(), &read);
}

}  // namespace ruvo::platform
