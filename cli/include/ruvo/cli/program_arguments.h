#pragma once

#include <string>
#include <vector>

namespace ruvo::cli {

// The arguments after the program's name, as UTF-8. On Windows they are read from the command
// line as UTF-16: main's argv holds them in the ANSI code page, which loses every character
// outside it (a Chinese name on a Western system, for one).
[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace ruvo::cli
