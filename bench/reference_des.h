#pragma once

#include <cstdint>

#include "ruvo/cipher/des.h"

namespace ruvo::bench {

// Registers a reference DES-ECB beside Ruvo's own runs, on a buffer of the container's size for
// the same key, as "<library>_DES_ECB_encipher/<size>" or "..._decipher". A build without a
// reference library (Windows has no OpenSSL) registers nothing.
void RegisterReferenceDes(std::int64_t size, cipher::Direction direction);

}  // namespace ruvo::bench
