#include "access_acl.h"

// Kernels whose ACLs the platform layer does not know: a file has the bits of its mode.
namespace ruvo::platform::detail {

bool KeepOnlyModeBits(int /*file*/, mode_t /*mode*/) {
    return true;
}

}  // namespace ruvo::platform::detail
