#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "native_file.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/windows/wide_text.h"
#include "windows_file.h"

namespace ruvo::platform {
namespace {

using detail::FromWindowsError;
using detail::LongPath;

HANDLE FileHandleOf(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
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
    if (read != nullptr && detail::IdentityOf(*info) != *read) {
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

void detail::CloseFile(std::intptr_t native) {
    if (native != DocumentReader::kNoFile) {
        CloseHandle(FileHandleOf(native));
    }
}

DocumentReader DocumentReader::FromOpened(std::intptr_t native, std::uint64_t maxSize) {
    Handle file(reinterpret_cast<HANDLE>(native));
    if (!file.valid()) {
        return {kNoFile, 0, FromWindowsError(GetLastError(), FileError::ReadFailed)};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.get(), &info) == 0) {
        return {kNoFile, 0, FromWindowsError(GetLastError(), FileError::ReadFailed)};
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {kNoFile, 0, FileError::IsFolder};
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {kNoFile, 0, FileError::NotRegular};
    }
    const std::optional<detail::FileStamp> stamp = detail::StampOf(file.get());
    if (!stamp) {
        return {kNoFile, 0, FromWindowsError(GetLastError(), FileError::ReadFailed)};
    }
    if (stamp->size > maxSize) {
        return {kNoFile, 0, FileError::TooLarge};
    }
    DocumentReader reader(reinterpret_cast<std::intptr_t>(file.Release()), stamp->size,
                          FileError::None);
    // The copy takes its folder's access list (see AtomicFile); the options keep their defaults.
    reader.opened_ = *stamp;
    return reader;
}

DocumentReader DocumentReader::Open(const std::string& path, std::uint64_t maxSize) {
    if (path.empty()) {
        return {kNoFile, 0, FileError::NotFound};
    }
    const std::optional<std::wstring> wide = LongPath(path);
    if (!wide) {
        return {kNoFile, 0, detail::WhyNoLongPath(path)};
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
        return {kNoFile, 0, folder.error()};
    }
    const std::optional<std::wstring> wide = Utf8ToWide(place.name);
    if (!wide || wide->empty()) {
        return {kNoFile, 0, place.name.empty() ? FileError::NotFound : FileError::InvalidName};
    }
    // A name the user gave that Windows takes for a device (aux.txt, CON) names no document,
    // whatever a folder may hold under it.
    if (place.named && detail::IsDeviceName(*wide)) {
        return {kNoFile, 0, FileError::DeviceName};
    }
    // What no folder holds under a name (a drive's root, `D:\`) is found by its path, and
    // told as what it is.
    if (wide->find_first_of(L"\\/:") != std::wstring::npos) {
        return Open(place.path, maxSize).Expect(place);
    }
    // A walk stops at a link (a reparse point) where it found a document.
    Handle file =
        detail::OpenRelative(detail::HandleOf(folder), *wide, GENERIC_READ, FILE_OPEN,
                             FILE_SEQUENTIAL_ONLY | (place.named ? 0 : FILE_OPEN_REPARSE_POINT));
    if (file.valid() && !place.named && detail::IsReparsePoint(file.get())) {
        return DocumentReader(kNoFile, 0, FileError::NotRegular).Expect(place);
    }
    DocumentReader reader = FromOpened(reinterpret_cast<std::intptr_t>(file.Release()), maxSize);
    reader.throughLink_ = place.named;
    return std::move(reader).Expect(place);
}

DocumentReader::Piece DocumentReader::Read(std::span<std::uint8_t> buffer) {
    if (native_ == kNoFile) {
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    return detail::Fill(FileHandleOf(native_), buffer, std::nullopt);
}

DocumentReader::Piece DocumentReader::Peek(std::span<std::uint8_t> buffer) {
    if (native_ == kNoFile) {
        return {.error = error_ == FileError::None ? FileError::ReadFailed : error_};
    }
    // A read at an offset moves a synchronous handle's position: it goes back to the start.
    const Piece piece = detail::Fill(FileHandleOf(native_), buffer, 0);
    LARGE_INTEGER start{};
    if (SetFilePointerEx(FileHandleOf(native_), start, nullptr, FILE_BEGIN) == 0) {
        return {.error = FromWindowsError(GetLastError(), FileError::ReadFailed)};
    }
    return piece;
}

bool DocumentReader::OpenIn(const Folder& folder, const std::string& name) const {
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (native_ == kNoFile || !wide) {
        return false;
    }
    const Handle named =
        detail::OpenRelative(detail::HandleOf(folder), *wide, FILE_READ_ATTRIBUTES, FILE_OPEN,
                             throughLink_ ? 0 : FILE_OPEN_REPARSE_POINT);
    const std::optional<detail::FileStamp> now =
        named.valid() ? detail::StampOf(named.get()) : std::nullopt;
    return now && now->identity == opened_.identity;
}

bool DocumentReader::Unchanged() const {
    if (native_ == kNoFile) {
        return false;
    }
    const std::optional<detail::FileStamp> now = detail::StampOf(FileHandleOf(native_));
    return now && *now == opened_;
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
        detail::OpenRelative(detail::HandleOf(folder), *wide, DELETE | FILE_READ_ATTRIBUTES,
                             FILE_OPEN, FILE_OPEN_REPARSE_POINT),
        &read);
}

}  // namespace ruvo::platform
