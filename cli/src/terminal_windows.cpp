#include <windows.h>
// After windows.h, which it needs.
#include <io.h>

#include <algorithm>
#include <optional>

#include "ruvo/cli/terminal.h"
#include "ruvo/platform/windows/handle.h"
#include "ruvo/platform/windows/wide_text.h"

namespace ruvo::cli {

namespace {

// The console's own devices, which stay the user's when the standard streams are redirected.
constexpr const wchar_t* kConsoleInput = L"CONIN$";
constexpr const wchar_t* kConsoleOutput = L"CONOUT$";
constexpr std::wstring_view kLineEnd = L"\r\n";
// A line of only Ctrl+Z ends console input, as the C runtime reads it.
constexpr std::wstring_view kEndOfInput = L"\x1a";
// WriteConsoleW takes a limited buffer at a time.
constexpr std::size_t kMaxConsoleWrite = 8192;
constexpr DWORD kReadChunk = 256;

// The console behind a handle; nothing for a file, a pipe or the null device.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

HANDLE HandleOf(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool WriteWide(HANDLE console, std::wstring_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min(text.size(), kMaxConsoleWrite));
        if (!WriteConsoleW(console, text.data(), size, &written, nullptr) || written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

// The handle and mode of the console input whose echo is off; a console control event (Ctrl+C,
// the window closed) that ends the process gives the echo back first.
HANDLE gQuietInput = nullptr;
DWORD gSavedMode = 0;

BOOL WINAPI RestoreEchoAndGoOn(DWORD) {
    SetConsoleMode(gQuietInput, gSavedMode);
    return FALSE;  // the next handler, finally the default one, ends the process
}

class EchoOff {
public:
    explicit EchoOff(HANDLE input) {
        if (!GetConsoleMode(input, &gSavedMode)) {
            return;
        }
        gQuietInput = input;
        SetConsoleCtrlHandler(RestoreEchoAndGoOn, TRUE);
        const DWORD quiet = (gSavedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) |
                            ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
        active_ = SetConsoleMode(input, quiet) != 0;
    }
    ~EchoOff() {
        if (gQuietInput == nullptr) {
            return;
        }
        if (active_) {
            SetConsoleMode(gQuietInput, gSavedMode);
        }
        SetConsoleCtrlHandler(RestoreEchoAndGoOn, FALSE);
        gQuietInput = nullptr;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool active_ = false;
};

// One line typed at the console, without its line end; nothing at end of input.
std::optional<std::wstring> ReadLine(HANDLE input) {
    std::wstring line;
    for (;;) {
        wchar_t buffer[kReadChunk];
        DWORD read = 0;
        if (!ReadConsoleW(input, buffer, kReadChunk, &read, nullptr) || read == 0) {
            return std::nullopt;
        }
        line.append(buffer, read);
        if (line.ends_with(L'\n')) {
            line.pop_back();
            if (line.ends_with(L'\r')) {
                line.pop_back();
            }
            if (line == kEndOfInput) {
                return std::nullopt;
            }
            return line;
        }
    }
}

// One line typed without echo after the prompt, as UTF-8. A line that UTF-8 cannot hold (a
// surrogate without its pair) counts as none typed rather than as another password.
std::optional<std::string> AskLine(HANDLE input, HANDLE output, std::string_view prompt) {
    const EchoOff echoOff(input);
    WriteWide(output, platform::Utf8ToWide(prompt).value_or(std::wstring()));
    const std::optional<std::wstring> line = ReadLine(input);
    // The line end the user typed was not echoed either.
    WriteWide(output, kLineEnd);
    if (!line) {
        return std::nullopt;
    }
    return platform::WideToUtf8(*line);
}

// The console's own input or output, whatever the standard streams were redirected to.
platform::Handle OpenConsole(const wchar_t* name) {
    return platform::Handle(CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
    return IsConsole(HandleOf(stream));
}

ConsoleWrite WriteToConsole(std::FILE* stream, std::string_view text) {
    const HANDLE handle = HandleOf(stream);
    if (!IsConsole(handle)) {
        return ConsoleWrite::NotConsole;
    }
    const std::optional<std::wstring> wide = platform::Utf8ToWide(text);
    if (!wide) {
        return ConsoleWrite::NotConsole;
    }
    // What the C runtime still holds goes first, so that the text stays in order.
    std::fflush(stream);
    return WriteWide(handle, *wide) ? ConsoleWrite::Written : ConsoleWrite::Failed;
}

HiddenAnswers AskHidden(const std::vector<std::string>& prompts) {
    HiddenAnswers answers;
    const platform::Handle input = OpenConsole(kConsoleInput);
    const platform::Handle output = OpenConsole(kConsoleOutput);
    if (!IsConsole(input.get()) || !IsConsole(output.get())) {
        return answers;
    }
    answers.terminal = true;
    for (const std::string& prompt : prompts) {
        std::optional<std::string> line = AskLine(input.get(), output.get(), prompt);
        if (!line) {
            break;
        }
        answers.lines.push_back(std::move(*line));
    }
    return answers;
}

}  // namespace ruvo::cli
