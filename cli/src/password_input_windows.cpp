#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "password_input.h"
#include "ruvo/platform/windows/wide_text.h"

namespace ruvo::cli {

// Binary: text mode would drop carriage returns inside the password and stop at a Ctrl+Z, so
// that the same file would key another password than on Linux.
int OpenPasswordInput(const std::string& path) {
    const std::optional<std::wstring> wide = platform::Utf8ToWide(path);
    if (!wide) {
        errno = ENOENT;  // no name on Windows is spelt so
        return -1;
    }
    return _wopen(wide->c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int StandardPasswordInput() {
    constexpr int kStandardInput = 0;
    _setmode(kStandardInput, _O_BINARY);
    return kStandardInput;
}

long ReadPasswordInput(int fd, char* buffer, std::size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

void ClosePasswordInput(int fd) {
    _close(fd);
}

// Windows has no name for standard input; a file's handle gives its path.
std::optional<std::string> StandardInputPath() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr || GetFileType(input) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetFinalPathNameByHandleW(input, path.data(), static_cast<DWORD>(path.size()), 0);
        if (size == 0) {
            return std::nullopt;
        }
        if (size < path.size()) {
            path.resize(size);
            return platform::WideToUtf8(path);
        }
        path.resize(size);
    }
}

}  // namespace ruvo::cli
