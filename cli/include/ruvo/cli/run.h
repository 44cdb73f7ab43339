#pragma once

#include <string_view>
#include <vector>

namespace ruvo::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;
// Stopped by Ctrl+C or the system before every document was handled: 128 + SIGINT, as shells
// report a program Ctrl+C ended.
inline constexpr int kExitInterrupted = 130;

// The whole tool: parses the arguments after the program name, handles every document and
// returns the exit status. Results go to standard output, failures to standard error.
[[nodiscard]] int Run(const std::vector<std::string_view>& args);

}  // namespace ruvo::cli
