/*
 * Maps Windows error codes to FileError and turns UTF-8 paths into absolute `\\?\` paths. Entries
 * are opened either by such a path through CreateFileW, or by a name relative to an open folder
 * through NtCreateFile. A native failure is turned into a Win32 code in the last error, so in both
 * cases callers can pass GetLastError to FromWindowsError.
 */
#include "windows_file.h"

#include <winternl.h>

#include <array>
#include <utility>

#include "wide_text.h"

namespace ruvo::platform::detail {
namespace {

// Windows' error codes as the file functions give them, and what each means to Ruvo.
constexpr std::array<std::pair<DWORD, FileError>, 14> kErrors = {{
    {ERROR_FILE_NOT_FOUND, FileError::NotFound},
    {ERROR_PATH_NOT_FOUND, FileError::NotFound},
    {ERROR_INVALID_DRIVE, FileError::NotFound},
    {ERROR_ACCESS_DENIED, FileError::NoAccess},
    {ERROR_SHARING_VIOLATION, FileError::NoAccess},
    {ERROR_WRITE_PROTECT, FileError::NoAccess},
    {ERROR_INVALID_NAME, FileError::InvalidName},
    {ERROR_BAD_PATHNAME, FileError::InvalidName},
    {ERROR_FILENAME_EXCED_RANGE, FileError::NameTooLong},
    {ERROR_DISK_FULL, FileError::NoSpace},
    {ERROR_HANDLE_DISK_FULL, FileError::NoSpace},
    {ERROR_FILE_EXISTS, FileError::Exists},
    {ERROR_ALREADY_EXISTS, FileError::Exists},
    {ERROR_DIRECTORY, FileError::IsFolder},
}};

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kUncStart = L"\\\\";

}  // namespace

// A linear search of kErrors, where the first pair with the code wins; a code not listed gives
// otherwise.
FileError FromWindowsError(DWORD error, FileError otherwise) {
    for (const auto& [code, meaning] : kErrors) {
        if (code == error) {
            return meaning;
        }
    }
    return otherwise;
}

std::optional<std::wstring> LongPath(const std::string& path) {
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    if (!wide || wide->empty()) {
        return std::nullopt;
    }
    // With no buffer, the call returns the size needed, including the terminating null.
    const DWORD size = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide->c_str(), size, full.data(), nullptr);
    // On success the length excludes the null, so it is below size; a length at or above size
    // means the result no longer fits the buffer.
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    full.resize(length);
    if (full.starts_with(kLongPrefix)) {
        return full;
    }
    // A network path keeps its server and share after the UNC form: \\server\share\a becomes
    // \\?\UNC\server\share\a, while C:\a becomes \\?\C:\a.
    if (full.starts_with(kUncStart)) {
        return std::wstring(kLongUncPrefix) + full.substr(kUncStart.size());
    }
    return std::wstring(kLongPrefix) + full;
}

FileHandle OpenEntry(const std::wstring& path, DWORD access) {
    // Backup semantics open folders too; the reparse flag stops at a link instead of following.
    return FileHandle(CreateFileW(
        path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

FileHandle OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access,
                        ULONG disposition, ULONG options, ULONG share) {
    UNICODE_STRING relative{};
    relative.Buffer = const_cast<PWSTR>(name.c_str());
    // UNICODE_STRING lengths are in bytes and need no terminating null, so a three-character name
    // gives 6.
    relative.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    relative.MaximumLength = relative.Length;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &relative, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Synchronous, as CreateFileW's handles are; backup intent opens folders too.
    const NTSTATUS result = NtCreateFile(
        &handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share,
        disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr,
        0);
    // RtlNtStatusToDosError gives the Win32 code, so the caller reads it with GetLastError, as it
    // would after CreateFileW.
    if (!NT_SUCCESS(result)) {
        SetLastError(RtlNtStatusToDosError(result));
        return FileHandle();
    }
    return FileHandle(handle);
}

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file, &info) == 0) {
        return std::nullopt;
    }
    return info;
}

}  // namespace ruvo::platform::detail
