#pragma once

#include <sodium.h>

namespace ruvo::cipher::strong::detail {

// libsodium picks its fastest code for this processor and opens the system's random source once,
// before its first use; later calls return at once. Nothing of it can fail on the systems Ruvo
// runs on but a missing random source, which no key may be made without.
inline void EnsureSodium() {
    [[maybe_unused]] static const bool ready = sodium_init() >= 0;
}

}  // namespace ruvo::cipher::strong::detail
