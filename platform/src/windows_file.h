#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "ruvo/platform/file_error.h"

namespace ruvo::platform::detail {

// Closes the handle it holds when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }

    [[nodiscard]] HANDLE get() const { return handle_; }
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    [[nodiscard]] HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    void Reset() {
        if (valid()) {
            CloseHandle(handle_);
        }
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The FileError for a Windows error code, or otherwise when none fits better.
[[nodiscard]] FileError FromWindowsError(DWORD error, FileError otherwise);

// The path Windows is handed for a UTF-8 path: UTF-16, made absolute, and with the `\\?\`
// prefix, so that a path longer than the old 260-character limit still reaches its file (the
// prefix also turns off Windows' own clean-up of the path, which GetFullPathNameW has done
// by then). Nothing for a path that is not valid UTF-8 or cannot be made absolute.
[[nodiscard]] std::optional<std::wstring> LongPath(const std::string& path);

// Opens an existing file or folder (not what a link there leads to) with the given access and
// full sharing, so that looking at a file never stands in another program's way.
[[nodiscard]] FileHandle OpenEntry(const std::wstring& path, DWORD access);

// Opens name in the open folder, relative to it, as the system itself opens a path one part at
// a time: `disposition` is FILE_OPEN or FILE_CREATE and `options` the system's create options
// (FILE_DIRECTORY_FILE, FILE_OPEN_REPARSE_POINT to stop at a link, ...); an empty name opens
// the folder itself again. Shared with everyone unless `share` says otherwise. Invalid, with
// the last error set, when it fails.
[[nodiscard]] FileHandle OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access,
                                      ULONG disposition, ULONG options,
                                      ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE |
                                                    FILE_SHARE_DELETE);

// The attributes of an open file; nothing, with the last error set, when they cannot be read.
[[nodiscard]] std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE file);

}  // namespace ruvo::platform::detail
