#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

#include "ruvo/bytes.h"

namespace ruvo::cipher::testing {

inline Bytes RandomBytes(std::size_t size, std::mt19937& random) {
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random()); });
    return bytes;
}

inline Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    return RandomBytes(size, random);
}

// The same bytes as a document's content, for tests that write files.
inline std::string RandomContent(std::size_t size, std::uint32_t seed) {
    return std::string(AsText(RandomBytes(size, seed)));
}

}  // namespace ruvo::cipher::testing
