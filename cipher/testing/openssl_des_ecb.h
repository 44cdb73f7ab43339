#pragma once

#include <cstdint>
#include <span>

#include "ruvo/cipher/des.h"

namespace ruvo::cipher::testing {

// The key bytes whose FIPS 46-3 reading (most significant bit first) gives the same DES key
// as `key` does in Ruvo's reading (least significant bit first).
[[nodiscard]] DesKey ReverseKeyBits(const DesKey& key);

// OpenSSL's DES-ECB (legacy provider), keyed with the FIPS 46-3 reading of `key`. Transforms
// the whole 8-byte blocks of `buffer` in place; false when OpenSSL cannot do it.
[[nodiscard]] bool OpenSslDesEcb(std::span<std::uint8_t> buffer, const DesKey& key,
                                 Direction direction);

}  // namespace ruvo::cipher::testing
