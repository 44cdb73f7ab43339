/*
 * Opens folders on Windows as handles and lists what they hold. Open resolves a UTF-8 path to its
 * prefixed long form and opens it through links, while Child opens one name relative to an already
 * open folder's handle and refuses a link there. Both fall back to traverse-only access when
 * listing is refused, so a folder that cannot be listed still leads to its documents. The
 * constructor checks that the handle is a folder and records its identity, or closes it and keeps
 * the error. List reads entries through the handle in 64 KiB buffers and turns each into a UTF-8
 * name, a kind and an identity on the folder's volume.
 */
#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "ruvo/platform/folder.h"
#include "ruvo/platform/windows/wide_text.h"
#include "windows_file.h"

namespace ruvo::platform {
namespace {

// What a folder is opened for: its entries, its files and folders found through it, and its
// own attributes.
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
// A folder that may be gone through but not listed still leads to its documents.
constexpr ACCESS_MASK kPassingAccess = FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
// Room for a few hundred entries at a time.
constexpr std::size_t kListingBuffer = 64 * 1024;

std::error_code SystemError(DWORD error) {
    return {static_cast<int>(error), std::system_category()};
}

// A junction carries both the reparse and the directory attributes, so the reparse test must come
// first or it would be listed as a Folder.
FolderEntry::Kind KindOf(DWORD attributes) {
    // A link (symbolic link, junction, mount point) is passed over as a special file is.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return FolderEntry::Kind::Other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderEntry::Kind::Folder
                                                        : FolderEntry::Kind::Document;
}

// The entries of one buffer of a listing, with the volume's serial number for their identity.
void AddEntries(const unsigned char* buffer, DWORD volume, FolderListing& listing) {
    // Entries are chained: each begins NextEntryOffset bytes after the one before, and the last
    // has an offset of zero.
    for (std::size_t at = 0;;) {
        FILE_ID_BOTH_DIR_INFO info{};
        // Only the fixed fields before FileName are copied into an aligned local; the name is read
        // in place right after them.
        std::memcpy(&info, buffer + at, offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
        const auto* name = reinterpret_cast<const wchar_t*>(
            buffer + at + offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
        // FileNameLength counts bytes, and the name has no terminator, so 10 bytes give a
        // 5-character view.
        const std::wstring_view wide(name, info.FileNameLength / sizeof(wchar_t));
        if (wide != L"." && wide != L"..") {
            FolderEntry entry;
            if (const std::optional<std::string> utf8 = WideToUtf8(wide)) {
                entry.name = *utf8;
                entry.kind = KindOf(info.FileAttributes);
                entry.identity = {.device = volume,
                                  .inode = static_cast<std::uint64_t>(info.FileId.QuadPart)};
            } else {
                entry.error = SystemError(ERROR_INVALID_NAME);
            }
            listing.entries.push_back(std::move(entry));
        }
        if (info.NextEntryOffset == 0) {
            return;
        }
        at += info.NextEntryOffset;
    }
}

}  // namespace

Folder::Folder(std::intptr_t native, std::string path) : native_(native), path_(std::move(path)) {
    if (native_ == kNoFolder) {
        return;
    }
    const std::optional<BY_HANDLE_FILE_INFORMATION> info =
        detail::InformationOf(detail::HandleOf(*this));
    if (!info || (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // The error is taken before Close, whose CloseHandle could change the last error; a handle
        // that opened but is no folder is told as NotFound.
        const DWORD error = info ? ERROR_DIRECTORY : GetLastError();
        Close();
        error_ =
            info ? FileError::NotFound : detail::FromWindowsError(error, FileError::ReadFailed);
        systemError_ = SystemError(error);
        return;
    }
    identity_ = detail::IdentityOf(*info);
}

Folder Folder::Open(const std::string& path) {
    const std::optional<std::wstring> wide = path.empty() ? std::nullopt : detail::LongPath(path);
    // An empty path is NotFound; a path with no long form is a device name or an invalid one, as
    // WhyNoLongPath decides.
    if (!wide) {
        return path.empty()
                   ? Failed(path, FileError::NotFound, SystemError(ERROR_PATH_NOT_FOUND))
                   : Failed(path, detail::WhyNoLongPath(path), SystemError(ERROR_INVALID_NAME));
    }
    // Through links, as the user named it; backup semantics open a folder.
    const auto open = [&wide](ACCESS_MASK access) {
        return Handle(CreateFileW(wide->c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    };
    Handle folder = open(kFolderAccess);
    // If even traverse-only access fails, the error reported is the first refusal, not the second
    // attempt's.
    if (!folder.valid() && GetLastError() == ERROR_ACCESS_DENIED) {
        folder = open(kPassingAccess);
        if (!folder.valid()) {
            SetLastError(ERROR_ACCESS_DENIED);
        }
    }
    if (!folder.valid()) {
        const DWORD error = GetLastError();
        return Failed(path, detail::FromWindowsError(error, FileError::ReadFailed),
                      SystemError(error));
    }
    return {reinterpret_cast<std::intptr_t>(folder.Release()), path};
}

Folder Folder::Child(const std::string& name) const {
    std::string path = JoinedPath(name);
    if (native_ == kNoFolder) {
        return Failed(std::move(path), error_, systemError_);
    }
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (!wide || wide->empty() || *wide == L"." || *wide == L".." ||
        wide->find_first_of(L"\\/") != std::wstring::npos) {
        return Failed(std::move(path), FileError::InvalidName, SystemError(ERROR_INVALID_NAME));
    }
    // The entry itself, a link there included, which is then no folder of this one's.
    const auto open = [&](ACCESS_MASK access) {
        // FILE_DIRECTORY_FILE makes a document under the name fail with ERROR_DIRECTORY, which is
        // told below as NotRegular rather than the table's IsFolder.
        return detail::OpenRelative(detail::HandleOf(*this), *wide, access, FILE_OPEN,
                                    FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
    };
    Handle child = open(kFolderAccess);
    if (!child.valid() && GetLastError() == ERROR_ACCESS_DENIED) {
        child = open(kPassingAccess);
        if (!child.valid()) {
            SetLastError(ERROR_ACCESS_DENIED);
        }
    }
    if (!child.valid()) {
        const DWORD error = GetLastError();
        const FileError meaning = error == ERROR_DIRECTORY
                                      ? FileError::NotRegular
                                      : detail::FromWindowsError(error, FileError::ReadFailed);
        return Failed(std::move(path), meaning, SystemError(error));
    }
    // FILE_OPEN_REPARSE_POINT opened the link itself, so a link that leads to a folder is refused
    // here instead of being followed.
    if (detail::IsReparsePoint(child.get())) {
        return Failed(std::move(path), FileError::NotRegular, SystemError(ERROR_CANT_ACCESS_FILE));
    }
    return {reinterpret_cast<std::intptr_t>(child.Release()), std::move(path)};
}

FolderListing Folder::List() const {
    FolderListing listing;
    if (native_ == kNoFolder) {
        listing.error = systemError_;
        return listing;
    }
    std::vector<unsigned char> buffer(kListingBuffer);
    // From the start, whatever an earlier listing through the same handle read.
    FILE_INFO_BY_HANDLE_CLASS next = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(detail::HandleOf(*this), next, buffer.data(),
                                        static_cast<DWORD>(buffer.size())) != 0) {
        AddEntries(buffer.data(), static_cast<DWORD>(identity_.device), listing);
        next = FileIdBothDirectoryInfo;
    }
    // The loop ends on the first failure; ERROR_NO_MORE_FILES is the normal end, and with any
    // other error the entries gathered so far are still returned.
    if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES) {
        listing.error = SystemError(error);
    }
    return listing;
}

void Folder::Close() noexcept {
    if (native_ != kNoFolder) {
        CloseHandle(detail::HandleOf(*this));
        // Resetting native_ makes a second Close do nothing.
        native_ = kNoFolder;
    }
}

}  // namespace ruvo::platform
