#pragma once

#include <cstdint>
#include <span>

namespace ruvo::password {

// Fills bytes from the operating system's cryptographic random source; false on failure.
// One implementation per platform, chosen by the build.
[[nodiscard]] bool FillFromSystemRandom(std::span<std::uint8_t> bytes);

}  // namespace ruvo::password
