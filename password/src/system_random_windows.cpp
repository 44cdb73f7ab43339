#include <windows.h>
// After windows.h, which defines the types it uses.
#include <bcrypt.h>

#include <algorithm>
#include <cstddef>
#include <limits>

#include "system_random.h"

namespace ruvo::password {

bool FillFromSystemRandom(std::span<std::uint8_t> bytes) {
    // BCryptGenRandom takes a ULONG length; a larger span is filled in parts.
    constexpr std::size_t kLargestCall = std::numeric_limits<ULONG>::max();
    for (std::size_t filled = 0; filled < bytes.size();) {
        const std::size_t part = std::min(bytes.size() - filled, kLargestCall);
        // No algorithm handle: the system's preferred generator, seeded by the system.
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data() + filled,
                                            static_cast<ULONG>(part),
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return false;
        }
        filled += part;
    }
    return true;
}

}  // namespace ruvo::password
