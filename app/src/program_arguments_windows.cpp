#include "ruvo/app/program_arguments.h"

// clang-format off: shellapi.h needs the types of windows.h.
#include <shellapi.h>
#include <windows.h>
// clang-format on

#include <QString>

namespace ruvo::app {

// argv holds the command line in the ANSI code page, which turns every character it lacks
// into '?'; the UTF-16 command line names each file as Explorer passed it.
std::vector<std::string> ProgramArguments(int /*argc*/, char* /*argv*/[]) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return {};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(QString::fromWCharArray(wide[i]).toStdString());
    }
    LocalFree(wide);
    return arguments;
}

}  // namespace ruvo::app
