#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "atomic_file_windows.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/windows/wide_text.h"
#include "windows_file.h"

namespace ruvo::platform {
namespace {

using detail::FromWindowsError;
using detail::LongPath;

// The reader keeps its file as a C runtime descriptor, the one kind of open file the public
// header names; Windows' own handle is behind it.
HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

void CloseIfOpen(int fd) {
    if (fd >= 0) {
        _close(fd);
    }
}

// Windows counts file times in 100-nanosecond steps since 1601.
constexpr std::int64_t kNanosecondsPerTick = 100;
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;

std::int64_t Nanoseconds(LARGE_INTEGER time) {
    return (time.QuadPart - kTicksFrom1601To1970) * kNanosecondsPerTick;
}

std::uint64_t Combine(DWORD high, DWORD low) {
    return (std::uint64_t{high} << 32) | low;
}

std::optional<detail::FileStamp> StampOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (GetFileInformationByHandle(handle, &info) == 0 ||
        GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof(times)) == 0) {
        return std::nullopt;
    }
    return detail::FileStamp{
        .identity = {.device = info.dwVolumeSerialNumber,
                     .inode = Combine(info.nFileIndexHigh, info.nFileIndexLow)},
        .size = Combine(info.nFileSizeHigh, info.nFileSizeLow),
        .modifiedNs = Nanoseconds(times.LastWriteTime),
        .changedNs = Nanoseconds(times.ChangeTime)};
}

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
DWORD ChunkOf(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Fills the buffer by ReadFile calls until it is full or the file ends; with an offset, each
// call reads at its own place, which leaves the handle's position alone.
DocumentReader::Piece Fill(HANDLE handle, std::span<std::uint8_t> buffer,
                           std::optional<std::uint64_t> offset) {
    DocumentReader::Piece piece;
    while (piece.count < buffer.size()) {
        DWORD got = 0;
        OVERLAPPED at = At(offset.value_or(0) + piece.count);
        if (ReadFile(handle, buffer.data() + piece.count, ChunkOf(buffer.size() - piece.count),
                     &got, offset ? &at : nullptr) == 0) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) {
                break;
            }
            piece.error = FromWindowsError(error, FileError::ReadFailed);
            return piece;
        }
        if (got == 0) {
            break;
        }
        piece.count += got;
    }
    return piece;
}

FileError WriteAt(HANDLE handle, std::uint64_t offset, ByteView data) {
    std::size_t written = 0;
    while (written < data.size()) {
        DWORD put = 0;
        OVERLAPPED at = At(offset + written);
        if (WriteFile(handle, data.data() + written, ChunkOf(data.size() - written), &put, &at) ==
            0) {
            return FromWindowsError(GetLastError(), FileError::WriteFailed);
        }
        written += put;
    }
    return FileError::None;
}

// Whether the entry open as named is the file committed, holding all that was written.
bool NamesCommitted(const Handle& named, const std::optional<detail::FileStamp>& committed,
                    std::uint64_t written) {
    const std::optional<detail::FileStamp> now =
        named.valid() && committed ? StampOf(named.get()) : std::nullopt;
    return now && now->identity == committed->identity && now->size == written;
}

HANDLE FolderHandle(const Folder& folder) {
    return reinterpret_cast<HANDLE>(folder.native());
}

bool IsReparsePoint(HANDLE file) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = detail::InformationOf(file);
    return info && (info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Deletes the entry open for deletion (not what a link there leads to), when it is a plain
// document and the file read (if one is given): marked for deletion through the very handle
// whose file was looked at, so that no other file can take its name in between.
FileError DeleteEntry(const Handle& entry, const FileIdentity* read) {
    if (!entry.valid()) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = detail::InformationOf(entry.get());
    if (!info) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    if ((info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileError::IsFolder;
    }
    // Removing a link would leave the document it names on disk.
    if ((info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return FileError::NotRegular;
    }
    const FileIdentity identity{.device = info->dwVolumeSerialNumber,
                                .inode = Combine(info->nFileIndexHigh, info->nFileIndexLow)};
    if (read != nullptr && identity != *read) {
        return FileError::Replaced;
    }
    // The read-only attribute binds every user, as Windows' own deletion holds it; checked
    // by Ruvo first so that every system that runs it (Wine included) behaves alike.
    if ((info->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return FileError::NoAccess;
    }
    if (info->nNumberOfLinks > 1) {
        return FileError::OtherNames;
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (SetFileInformationByHandle(entry.get(), FileDispositionInfo, &disposition,
                                   sizeof(disposition)) == 0) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    return FileError::None;
}

}  // namespace

DocumentReader DocumentReader::FromOpened(std::intptr_t native, std::uint64_t maxSize) {
    Handle file(reinterpret_cast<HANDLE>(native));
    if (!file.valid()) {
        return {-1, 0, FromWindowsError(GetLastError(), FileError::ReadFailed)};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.get(), &info) == 0) {
        return {-1, 0, FromWindowsError(GetLastError(), FileError::ReadFailed)};
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {-1, 0, FileError::IsFolder};
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {-1, 0, FileError::NotRegular};
    }
    const std::optional<detail::FileStamp> stamp = StampOf(file.get());
    if (!stamp) {
        return {-1, 0, FromWindowsError(GetLastError(), FileError::ReadFailed)};
    }
    if (stamp->size > maxSize) {
        return {-1, 0, FileError::TooLarge};
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        return {-1, 0, FileError::ReadFailed};
    }
    (void)file.Release();  // the descriptor owns it now
    DocumentReader reader(fd, stamp->size, FileError::None);
    // The copy takes its folder's access list (see AtomicFile); the options keep their defaults.
    reader.opened_ = *stamp;
    return reader;
}

DocumentReader DocumentReader::Open(const std::string& path, std::uint64_t maxSize) {
    if (path.empty()) {
        return {-1, 0, FileError::NotFound};
    }
    const std::optional<std::wstring> wide = LongPath(path);
    if (!wide) {
        return {-1, 0, detail::WhyNoLongPath(path)};
    }
    // Others may keep reading, writing and renaming it, as they may on Linux; UnchangedIn
    // tells whether they did. Backup semantics open a folder, so that it is told as one.
    return FromOpened(
        reinterpret_cast<std::intptr_t>(CreateFileW(
            wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN,
            nullptr)),
        maxSize);
}

DocumentReader DocumentReader::Open(const Folder& folder, const DocumentPlace& place,
                                    std::uint64_t maxSize) {
    if (folder.error() != FileError::None) {
        return {-1, 0, folder.error()};
    }
    const std::optional<std::wstring> wide = Utf8ToWide(place.name);
    if (!wide || wide->empty()) {
        return {-1, 0, place.name.empty() ? FileError::NotFound : FileError::InvalidName};
    }
    // A name the user gave that Windows takes for a device (aux.txt, CON) names no document,
    // whatever a folder may hold under it.
    if (place.named && detail::IsDeviceName(*wide)) {
        return {-1, 0, FileError::DeviceName};
    }
    // What no folder holds under a name (a drive's root, `D:\`) is found by its path, and
    // told as what it is.
    if (wide->find_first_of(L"\\/:") != std::wstring::npos) {
        return Open(place.path, maxSize).Expect(place);
    }
    // A walk stops at a link (a reparse point) where it found a document.
    Handle file =
        detail::OpenRelative(FolderHandle(folder), *wide, GENERIC_READ, FILE_OPEN,
                             FILE_SEQUENTIAL_ONLY | (place.named ? 0 : FILE_OPEN_REPARSE_POINT));
    if (file.valid() && !place.named && IsReparsePoint(file.get())) {
        return DocumentReader(-1, 0, FileError::NotRegular).Expect(place);
    }
    DocumentReader reader = FromOpened(reinterpret_cast<std::intptr_t>(file.Release()), maxSize);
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
    return Fill(HandleOf(fd_), buffer, std::nullopt);
}

bool DocumentReader::OpenIn(const Folder& folder, const std::string& name) const {
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (fd_ < 0 || !wide) {
        return false;
    }
    const Handle named =
        detail::OpenRelative(FolderHandle(folder), *wide, FILE_READ_ATTRIBUTES, FILE_OPEN,
                             throughLink_ ? 0 : FILE_OPEN_REPARSE_POINT);
    const std::optional<detail::FileStamp> now =
        named.valid() ? StampOf(named.get()) : std::nullopt;
    return now && now->identity == opened_.identity;
}

bool DocumentReader::Unchanged() const {
    if (fd_ < 0) {
        return false;
    }
    const std::optional<detail::FileStamp> now = StampOf(HandleOf(fd_));
    return now && *now == opened_;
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
    if (const FileError error = WriteAt(file_->handle(), written_, data);
        error != FileError::None) {
        // The file stays open until Commit or the writer goes, when it is given up: what was
        // written before may be being read back on another thread.
        error_ = error;
        return error;
    }
    written_ += data.size();
    return FileError::None;
}

DocumentReader::Piece AtomicFileWriter::ReadBack(std::uint64_t offset,
                                                 std::span<std::uint8_t> buffer) const {
    if (!file_) {
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    return Fill(file_->handle(), buffer, offset);
}

FileError AtomicFileWriter::Commit() {
    if (error_ != FileError::None) {
        return error_;
    }
    if (!file_) {
        return Fail(FileError::WriteFailed);
    }
    // Taken before the name is given, through the handle the bytes went to.
    committed_ = StampOf(file_->handle());
    error_ = file_->Commit();
    file_.reset();
    return error_;
}

bool AtomicFileWriter::NamedAt(const std::string& path) const {
    const std::optional<std::wstring> wide = LongPath(path);
    // The name itself, not what a link there would lead to.
    return wide && error_ == FileError::None &&
           NamesCommitted(detail::OpenEntry(*wide, FILE_READ_ATTRIBUTES), committed_, written_);
}

bool AtomicFileWriter::NamedIn(const Folder& folder, const std::string& name) const {
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    return wide && error_ == FileError::None &&
           NamesCommitted(detail::OpenRelative(FolderHandle(folder), *wide, FILE_READ_ATTRIBUTES,
                                               FILE_OPEN, FILE_OPEN_REPARSE_POINT),
                          committed_, written_);
}

FileError DeleteDocument(const std::string& path) {
    if (path.empty()) {
        return FileError::NotFound;
    }
    const std::optional<std::wstring> wide = LongPath(path);
    if (!wide) {
        return detail::WhyNoLongPath(path);
    }
    return DeleteEntry(detail::OpenEntry(*wide, DELETE | FILE_READ_ATTRIBUTES), nullptr);
}

FileError DeleteDocument(const Folder& folder, const std::string& name, const FileIdentity& read) {
    if (folder.error() != FileError::None) {
        return folder.error();
    }
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (!wide || wide->empty()) {
        return FileError::NotFound;
    }
    return DeleteEntry(
        detail::OpenRelative(FolderHandle(folder), *wide, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN,
                             FILE_OPEN_REPARSE_POINT),
        &read);
}

}  // namespace ruvo::platform
