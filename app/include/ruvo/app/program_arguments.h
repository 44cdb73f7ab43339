#pragma once

#include <string>
#include <vector>

namespace ruvo::app {

// The arguments the program was started with, after its own name, in the file system's
// encoding: byte for byte as the system hands them over where names are bytes, also a name
// that is not valid in the locale's encoding; UTF-8 where the system hands over UTF-16.
[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char* argv[]);

}  // namespace ruvo::app
