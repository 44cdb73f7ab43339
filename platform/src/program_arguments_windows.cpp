#include "ruvo/platform/program_arguments.h"

// shellapi.h uses the types of windows.h, so the two keep this order.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "wide_text.h"

namespace ruvo::platform {

std::vector<std::string> ProgramArguments(int /*argc*/, char* /*argv*/[]) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Only without memory for the list; the program then starts as without arguments.
    if (wide == nullptr) {
        return {};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(WideToUtf8(wide[i]).value_or(std::string()));
    }
    LocalFree(wide);
    return arguments;
}

}  // namespace ruvo::platform
