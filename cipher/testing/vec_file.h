#pragma once

#include <string>
#include <vector>

#include "ruvo/bytes.h"

namespace ruvo::cipher::testing {

// One line of a known-answer file: whitespace-separated hex fields ("-" for an empty one).
struct VecRecord {
    std::string where;  // "file:line", for failure messages
    std::vector<Bytes> fields;
};

// Reads every record of the file; blank lines and lines starting with '#' are skipped.
// A malformed line becomes a record without fields, so the test using it fails visibly.
[[nodiscard]] std::vector<VecRecord> ReadVecFile(const std::string& path);

}  // namespace ruvo::cipher::testing
