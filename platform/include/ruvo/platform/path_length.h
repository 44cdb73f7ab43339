#pragma once

#include <string>

namespace ruvo::platform {

// Whether a path is longer than the system takes, counted as the system counts: in bytes
// against PATH_MAX on Linux; on Windows in UTF-16 units of the long form every path is handed
// on in (see the file functions), against that form's limit of 32,767, so that neither a
// Chinese name's three UTF-8 bytes per character nor the old limit of 260 count.
[[nodiscard]] bool PathTooLong(const std::string& path);

}  // namespace ruvo::platform
