#pragma once

#include <cstdint>

namespace ruvo::platform::detail {

// Asks the system to start writing the given bytes of a file to disk now, without waiting for
// them, so that the sync at the end of a large write finds little left to do. Only advice:
// where the system has no such request, or refuses it, nothing happens.
void StartWriteback(int fd, std::uint64_t offset, std::uint64_t length) noexcept;

}  // namespace ruvo::platform::detail
