#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ruvo/bytes.h"

namespace ruvo::cipher {

// The encrypted-data container: a 32-bit little-endian length, the data, zero padding to a
// whole number of 8-byte blocks, all DES-enciphered under the password.
inline constexpr std::int64_t kMaxContainerSize = 0x7FFFFFFF;

// Size of the container for data of the given length, or nothing when the length is zero,
// negative, or too long for the format's signed 32-bit sizes.
[[nodiscard]] std::optional<std::int64_t> ContainerSize(std::int64_t dataLength);

// The encrypted container, or an empty buffer for empty or over-long data.
[[nodiscard]] Bytes EncryptData(ByteView data, std::string_view password);

// The data that was encrypted, or an empty buffer when the input is not a container under
// this password (wrong password, wrong length, damaged first block).
[[nodiscard]] Bytes DecryptData(ByteView data, std::string_view password);

}  // namespace ruvo::cipher
