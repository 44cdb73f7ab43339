/*
 * Opens documents for reading and deletes them, working on descriptors and stat results. Open, by
 * path or relative to a held folder, passes the new descriptor to FromOpened, which hands it to a
 * reader only once it proves a plain file within the size limit. Read moves the descriptor's
 * offset while Peek does not. OpenIn and Unchanged compare later stat results against the stamp
 * taken at opening. DeleteDocument unlinks a plain file only after checks that the name still
 * leads to it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "native_file.h"
#include "posix_file.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"

namespace ruvo::platform {

// The public header's own types are these systems' types, so values pass through unchanged.
static_assert(std::is_same_v<FileMode, mode_t> && std::is_same_v<UserId, uid_t> &&
              std::is_same_v<GroupId, gid_t>);

namespace {

using detail::FileDescriptor;
using detail::FromErrno;

// Non-blocking so that a dropped FIFO or device does not hang the open.
constexpr int kDocumentFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

int Descriptor(std::intptr_t native) {
    return static_cast<int>(native);
}

// Removes the plain file named name relative to the folder at, when it is the file read (if
// one is given).
FileError DeleteNamed(int at, const char* name, const FileIdentity* read) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW examines the name itself, so a link is refused as not regular instead of
    // its target being removed.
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
    // Device and inode must match those read, so a file put under the name since reading is
    // refused.
    if (read != nullptr && detail::IdentityOf(info) != *read) {
        return FileError::Replaced;
    }
    // As Windows' read-only attribute binds every user.
    if (detail::IsReadOnly(at, name, info)) {
        return FileError::NoAccess;
    }
    // Unlinking one of several hard links would leave the content reachable under the others.
    if (info.st_nlink > 1) {
        return FileError::OtherNames;
    }
    if (::unlinkat(at, name, 0) != 0) {
        return FromErrno(errno, FileError::WriteFailed);
    }
    return FileError::None;
}

}  // namespace

void detail::CloseFile(std::intptr_t native) {
    if (native != DocumentReader::kNoFile) {
        ::close(Descriptor(native));
    }
}

// The reader of a document just opened (or not, when the descriptor is invalid, errno saying
// why): plain documents of at most maxSize bytes only.
DocumentReader DocumentReader::FromOpened(std::intptr_t native, std::uint64_t maxSize) {
    // Owning the descriptor here closes it on every early return; Release passes it to the reader
    // only on success.
    FileDescriptor file(static_cast<int>(native));
    if (!file.valid()) {
        return {kNoFile, 0, FromErrno(errno, FileError::ReadFailed)};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return {kNoFile, 0, FromErrno(errno, FileError::ReadFailed)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {kNoFile, 0, FileError::IsFolder};
    }
    if (!S_ISREG(info.st_mode)) {
        return {kNoFile, 0, FileError::NotRegular};
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxSize) {
        return {kNoFile, 0, FileError::TooLarge};
    }
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    DocumentReader reader(file.Release(), size, FileError::None);
    // The stamp is what OpenIn and Unchanged later compare against.
    reader.copyOptions_ = {.mode = info.st_mode, .owner = info.st_uid, .group = info.st_gid};
    reader.opened_ = detail::StampOf(info);
    return reader;
}

DocumentReader DocumentReader::Open(const std::string& path, std::uint64_t maxSize) {
    if (path.empty()) {
        return {kNoFile, 0, FileError::NotFound};
    }
    return FromOpened(::open(path.c_str(), kDocumentFlags), maxSize);
}

DocumentReader DocumentReader::Open(const Folder& folder, const DocumentPlace& place,
                                    std::uint64_t maxSize) {
    if (folder.error() != FileError::None) {
        return {kNoFile, 0, folder.error()};
    }
    if (place.name.empty()) {
        return {kNoFile, 0, FileError::NotFound};
    }
    // Unless the place was reached by name, O_NOFOLLOW makes openat fail on a link, so only the
    // entry itself opens.
    const int flags = kDocumentFlags | (place.named ? 0 : O_NOFOLLOW);
    DocumentReader reader =
        FromOpened(::openat(static_cast<int>(folder.native()), place.name.c_str(), flags), maxSize);
    // OpenIn later follows links when looking the name up only if this open did.
    reader.throughLink_ = place.named;
    return std::move(reader).Expect(place);
}

DocumentReader::Piece DocumentReader::Read(std::span<std::uint8_t> buffer) {
    if (native_ == kNoFile) {
        // A reader that never opened reports its opening error, or ReadFailed when there was none.
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    return detail::Fill(buffer, [this](std::uint8_t* into, std::size_t size, std::size_t) {
        return ::read(Descriptor(native_), into, size);
    });
}

DocumentReader::Piece DocumentReader::Peek(std::span<std::uint8_t> buffer) {
    if (native_ == kNoFile) {
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    return detail::Fill(buffer, [this](std::uint8_t* into, std::size_t size, std::size_t done) {
        // pread counts offsets from the file's start and leaves the offset Read uses unmoved.
        return ::pread(Descriptor(native_), into, size, static_cast<off_t>(done));
    });
}

bool DocumentReader::OpenIn(const Folder& folder, const std::string& name) const {
    struct stat named {};
    // True only when the name now leads to the very file opened.
    return native_ != kNoFile &&
           ::fstatat(static_cast<int>(folder.native()), name.c_str(), &named,
                     throughLink_ ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
           detail::IdentityOf(named) == opened_.identity;
}

bool DocumentReader::Unchanged() const {
    struct stat now {};
    // A failed fstat counts as a change.
    return native_ != kNoFile && ::fstat(Descriptor(native_), &now) == 0 &&
           detail::StampOf(now) == opened_;
}

FileError DeleteDocument(const std::string& path) {
    if (path.empty()) {
        return FileError::NotFound;
    }
    // No read identity is given, so nothing is refused as Replaced.
    return DeleteNamed(AT_FDCWD, path.c_str(), nullptr);
}

FileError DeleteDocument(const Folder& folder, const std::string& name, const FileIdentity& read) {
    if (folder.error() != FileError::None) {
        return folder.error();
    }
    return DeleteNamed(static_cast<int>(folder.native()), name.c_str(), &read);
}

}  // namespace ruvo::platform
