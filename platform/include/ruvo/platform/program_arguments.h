#pragma once

#include <string>
#include <vector>

namespace ruvo::platform {

// The arguments the program was started with, after its own name, in the file system's
// encoding: byte for byte as POSIX hands them over, also a name that is not valid in the
// locale's encoding; on Windows the UTF-8 of the UTF-16 command line, since argv there holds
// the ANSI code page, which turns every character it lacks into '?'. In an argument that is not
// valid UTF-16, an unpaired surrogate becomes U+FFFD: the argument names no file, and no other
// file in its place.
[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char* argv[]);

}  // namespace ruvo::platform
