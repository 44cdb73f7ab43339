#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/folder.h"
#include "ruvo/platform/windows/handle.h"

namespace ruvo::platform::detail {

// The FileError for a Windows error code, or otherwise when none fits better.
[[nodiscard]] FileError FromWindowsError(DWORD error, FileError otherwise);

// The path Windows is handed for a UTF-8 path: UTF-16, made absolute, and with the `\\?\`
// prefix, so that a path longer than the old 260-character limit still reaches its file. The
// prefix turns off Windows' own clean-up of the path, so it is cleaned here: "/" as "\", "."
// and ".." resolved, and every name kept exactly as given, so that a name ending in a blank or
// a dot reaches that file and never the one without them. Nothing for a path that is not
// valid UTF-8, cannot be made absolute, or whose last name is a device's (see IsDeviceName);
// WhyNoLongPath then says which.
[[nodiscard]] std::optional<std::wstring> LongPath(const std::string& path);

// Why LongPath gives nothing for a path: DeviceName or InvalidName.
[[nodiscard]] FileError WhyNoLongPath(const std::string& path);

// Whether Windows takes a file name for a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to
// LPT9, CONIN$, CONOUT$), with any extension, in any case, blanks and dots at its end left off.
[[nodiscard]] bool IsDeviceName(std::wstring_view name);

// Opens an existing file or folder (not what a link there leads to) with the given access and
// full sharing, so that looking at a file never stands in another program's way.
[[nodiscard]] Handle OpenEntry(const std::wstring& path, DWORD access);

// Opens name in the open folder, relative to it, as the system itself opens a path one part at
// a time: `disposition` is FILE_OPEN or FILE_CREATE and `options` the system's create options
// (FILE_DIRECTORY_FILE, FILE_OPEN_REPARSE_POINT to stop at a link, ...); an empty name opens
// the folder itself again. Shared with everyone unless `share` says otherwise. Invalid, with
// the last error set, when it fails.
[[nodiscard]] Handle OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access,
                                  ULONG disposition, ULONG options,
                                  ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE |
                                                FILE_SHARE_DELETE);

// The attributes of an open file; nothing, with the last error set, when they cannot be read.
[[nodiscard]] std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE file);

// The identity of the file whose attributes these are: its volume's serial number and its
// index on the volume.
[[nodiscard]] inline FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {.device = info.dwVolumeSerialNumber,
            .inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Whether the open entry is a link (a reparse point: symbolic link, junction, mount point).
[[nodiscard]] bool IsReparsePoint(HANDLE file);

// Which file is open, and the state of its content and attributes; nothing when the system
// does not say.
[[nodiscard]] std::optional<FileStamp> StampOf(HANDLE file);

// Fills the buffer by ReadFile calls until it is full or the file ends; with an offset, each
// call reads at its own place, which leaves the handle's position alone.
[[nodiscard]] DocumentReader::Piece Fill(HANDLE file, std::span<std::uint8_t> buffer,
                                         std::optional<std::uint64_t> offset);

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
[[nodiscard]] DWORD ChunkOf(std::size_t size);

// The place of a read or write at offset.
[[nodiscard]] OVERLAPPED At(std::uint64_t offset);

// The open folder's handle.
[[nodiscard]] inline HANDLE HandleOf(const Folder& folder) {
    return reinterpret_cast<HANDLE>(folder.native());
}

}  // namespace ruvo::platform::detail
