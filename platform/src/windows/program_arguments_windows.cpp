#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "ruvo/platform/program_arguments.h"
#include "ruvo/platform/windows/wide_text.h"

namespace ruvo::platform {

namespace {

constexpr wchar_t kReplacementCharacter = 0xfffd;

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xd800 && c <= 0xdbff;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xdc00 && c <= 0xdfff;
}

// UTF-8 cannot hold a surrogate without its pair, which a Windows name may; it comes through
// as U+FFFD, so that the argument names no file and is reported as missing rather than taken
// for another name.
std::string ArgumentToUtf8(std::wstring argument) {
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (IsHighSurrogate(argument[i]) && i + 1 < argument.size() &&
            IsLowSurrogate(argument[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(argument[i]) || IsLowSurrogate(argument[i])) {
            argument[i] = kReplacementCharacter;
        }
    }
    return WideToUtf8(argument).value_or(std::string());
}

}  // namespace

// argc and argv are the ANSI code page's; the UTF-16 command line is split by Windows' own
// rule (CommandLineToArgvW), the one the C runtime follows for argv.
std::vector<std::string> ProgramArguments(int /*argc*/, char* /*argv*/[]) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> utf8;
    for (int i = 1; arguments && i < count; ++i) {
        utf8.push_back(ArgumentToUtf8(arguments.get()[i]));
    }
    return utf8;
}

}  // namespace ruvo::platform
