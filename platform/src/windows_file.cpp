#include "windows_file.h"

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
constexpr std::wstring_view kNtPrefix = L"\\??\\";

}  // namespace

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
    const DWORD size = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide->c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    full.resize(length);
    if (full.starts_with(kLongPrefix)) {
        return full;
    }
    if (full.starts_with(kUncStart)) {
        return std::wstring(kLongUncPrefix) + full.substr(kUncStart.size());
    }
    return std::wstring(kLongPrefix) + full;
}

std::wstring NtPath(const std::wstring& longPath) {
    return std::wstring(kNtPrefix) + longPath.substr(kLongPrefix.size());
}

FileHandle OpenEntry(const std::wstring& path, DWORD access) {
    // Backup semantics open folders too; the reparse flag stops at a link instead of following.
    return FileHandle(CreateFileW(path.c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr));
}

std::optional<DWORD> AttributesOf(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return attributes;
}

}  // namespace ruvo::platform::detail
