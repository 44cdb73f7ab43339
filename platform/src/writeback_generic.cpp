/*
 * Does nothing where the platform offers no way to start writeback early.
 */
#include "writeback.h"

namespace ruvo::platform::detail {

void StartWriteback(int, std::uint64_t, std::uint64_t) noexcept {}

}  // namespace ruvo::platform::detail
