#pragma once

#include <string>

#include "ruvo/platform/file_error.h"

namespace ruvo::testing {

// The fault driver's line on its standard error for a save that failed with a file error; the
// tests compare what it said with the line of the error they expect.
inline std::string FileErrorLine(platform::FileError error) {
    return "file error " + std::to_string(static_cast<int>(error)) + "\n";
}

}  // namespace ruvo::testing
