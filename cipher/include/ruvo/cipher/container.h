#pragma once

#include <string_view>

#include "ruvo/bytes.h"
#include "ruvo/cipher/container_format.h"

// Whole containers in memory, for callers that hold the whole document; the document flows
// stream through ContainerEncoder and ContainerDecoder instead.
namespace ruvo::cipher {

// The encrypted container, or an empty buffer for empty or over-long data.
[[nodiscard]] Bytes EncryptData(ByteView data, std::string_view password);

// The data that was encrypted, or an empty buffer when the input is not a container under
// this password (wrong password, wrong length, damaged first block).
[[nodiscard]] Bytes DecryptData(ByteView data, std::string_view password);

}  // namespace ruvo::cipher
