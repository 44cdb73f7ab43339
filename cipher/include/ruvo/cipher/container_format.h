#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The encrypted-data container: a 32-bit little-endian length, the data, zero padding to a
// whole number of 8-byte blocks, all DES-enciphered under the password. Sizes and lengths are
// the format's signed 32-bit integers.
namespace ruvo::cipher {

inline constexpr std::size_t kContainerBlockSize = 8;
inline constexpr std::size_t kContainerHeaderSize = 4;
inline constexpr std::int64_t kMaxContainerSize = 0x7FFFFFFF;

// Size of the container for data of the given length, or nothing when the length is zero,
// negative, or too long for the format's signed 32-bit sizes.
[[nodiscard]] std::optional<std::int64_t> ContainerSize(std::int64_t dataLength);

}  // namespace ruvo::cipher
