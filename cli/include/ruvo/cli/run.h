#pragma once

#include <string_view>
#include <vector>

namespace ruvo::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;

// The whole tool: parses the arguments after the program name, handles every document and
// returns the exit status. Results go to standard output, failures to standard error.
[[nodiscard]] int Run(const std::vector<std::string_view>& args);

}  // namespace ruvo::cli
