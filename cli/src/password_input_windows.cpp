#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "password_input.h"
#include "ruvo/platform/windows/wide_text.h"

namespace ruvo::cli {

namespace {

// A password typed at the console is read as the UTF-16 the console holds, never as bytes of the
// console's code page, which would key another password than the same characters typed anywhere
// else (or, in the strong format, none at all).
constexpr DWORD kConsoleReadUnits = 256;
// A character of UTF-16 takes at most three bytes of UTF-8; a pair of units takes four.
constexpr std::size_t kMostBytesPerUnit = 3;
// Ctrl+Z ends console input, what was typed before it included, as the C runtime reads it.
constexpr wchar_t kEndOfInput = L'\x1a';

// What is left over between reads of the console: the first half of a pair of units, whose
// second half comes with the next read, and whether input has ended. There is one console.
struct ConsoleInput {
    std::optional<wchar_t> heldUnit;
    bool ended = false;
};
ConsoleInput gConsole;

// The console behind a descriptor; nothing for a file, a pipe or the null device.
HANDLE ConsoleOf(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The console's next units, up to room, after any unit held from the last read; nothing at end
// of input.
std::optional<std::wstring> ReadConsoleUnits(HANDLE console, DWORD room) {
    std::wstring text;
    if (gConsole.heldUnit) {
        text.push_back(*gConsole.heldUnit);
        gConsole.heldUnit.reset();
    }
    wchar_t units[kConsoleReadUnits];
    DWORD read = 0;
    if (!ReadConsoleW(console, units, std::min(room, kConsoleReadUnits), &read, nullptr)) {
        return std::nullopt;
    }
    text.append(units, read);
    if (read == 0 || text.find(kEndOfInput) != std::wstring::npos) {
        gConsole.ended = true;
    }
    return text;
}

// Reads the console as ReadPasswordInput reads a file, as UTF-8.
long ReadConsolePassword(HANDLE console, char* buffer, std::size_t size) {
    const auto room = static_cast<DWORD>(std::max<std::size_t>(size / kMostBytesPerUnit, 2) - 1);
    for (;;) {
        if (gConsole.ended) {
            return 0;
        }
        std::optional<std::wstring> text = ReadConsoleUnits(console, room);
        if (!text) {
            errno = EIO;
            return -1;
        }
        if (gConsole.ended) {
            // What came before the Ctrl+Z is the input's last.
            text->resize(std::min(text->find(kEndOfInput), text->size()));
        } else if (!text->empty() && IS_HIGH_SURROGATE(text->back())) {
            gConsole.heldUnit = text->back();
            text->pop_back();
        }
        if (text->empty()) {
            continue;
        }
        const std::optional<std::string> utf8 = platform::WideToUtf8(*text);
        if (!utf8) {
            errno = EILSEQ;  // half a pair of units: no character
            return -1;
        }
        std::memcpy(buffer, utf8->data(), utf8->size());
        return static_cast<long>(utf8->size());
    }
}

}  // namespace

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
    if (const HANDLE console = ConsoleOf(fd)) {
        return ReadConsolePassword(console, buffer, size);
    }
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
