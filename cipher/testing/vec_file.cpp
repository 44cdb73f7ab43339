/*
 * Parses known-answer files line by line into records that hold each field both as bytes and as
 * the text written.
 */
#include "vec_file.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace ruvo::cipher::testing {
namespace {

// Rejects odd lengths and any pair that stoi cannot read in full, such as one whose second
// character is not hex.
std::optional<Bytes> DecodeHex(const std::string& field) {
    if (field == "-") {
        return Bytes{};
    }
    if (field.size() % 2 != 0) {
        return std::nullopt;
    }
    Bytes bytes;
    for (std::size_t i = 0; i < field.size(); i += 2) {
        try {
            std::size_t used = 0;
            const int value = std::stoi(field.substr(i, 2), &used, 16);
            if (used != 2) {
                return std::nullopt;
            }
            bytes.push_back(static_cast<std::uint8_t>(value));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return bytes;
}

}  // namespace

std::vector<VecRecord> ReadVecFile(const std::string& path) {
    std::vector<VecRecord> records;
    // A file that cannot be opened gives no records.
    std::ifstream in(path);
    std::string line;
    // The counter also runs over skipped lines, so each record's place matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        VecRecord record{path + ":" + std::to_string(number), {}, {}};
        std::istringstream fields(line);
        bool allHex = true;
        for (std::string field; fields >> field;) {
            const auto bytes = DecodeHex(field);
            // Once a field fails, no later field is kept and the kept ones are cleared below, but
            // words still take every field.
            allHex = allHex && bytes.has_value();
            if (allHex) {
                record.fields.push_back(*bytes);
            }
            record.words.push_back(field);
        }
        if (!allHex) {
            record.fields.clear();
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace ruvo::cipher::testing
