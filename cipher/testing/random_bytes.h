#pragma once

#include <algorithm>
#include <cstddef>
#include <random>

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

}  // namespace ruvo::cipher::testing
