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

// The system's own (NT) form of a long path, `\??\` in place of `\\?\`, which renaming
// through a handle takes.
[[nodiscard]] std::wstring NtPath(const std::wstring& longPath);

// Opens an existing file or folder (not what a link there leads to) with the given access and
// full sharing, so that looking at a file never stands in another program's way.
[[nodiscard]] FileHandle OpenEntry(const std::wstring& path, DWORD access);

// The attributes of the entry at the path, the entry itself rather than a link's target;
// nothing, with the last error set, when there is none to see.
[[nodiscard]] std::optional<DWORD> AttributesOf(const std::wstring& path);

}  // namespace ruvo::platform::detail
