#pragma once

#include <string>
#include <vector>

#include "ruvo/bytes.h"

namespace ruvo::cipher::testing {

// One line of a known-answer file: whitespace-separated hex fields ("-" for an empty one).
struct VecRecord {
    std::string where;  // "file:line", for failure messages
    std::vector<Bytes> fields;
    std::vector<std::string> words;  // the fields as written, hex or not
};

// Reads every record of the file; blank lines and lines starting with '#' are skipped.
// A line with a field that is not hex becomes a record without fields, so a test that wants
// hex fails visibly; its words still hold what was written.
[[nodiscard]] std::vector<VecRecord> ReadVecFile(const std::string& path);

}  // namespace ruvo::cipher::testing
