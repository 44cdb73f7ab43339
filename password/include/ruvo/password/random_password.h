#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace ruvo::password {

inline constexpr std::size_t kRandomPasswordLength = 38;

// Fills the whole span with random bytes; false when the source failed.
using RandomByteSource = std::function<bool(std::span<std::uint8_t>)>;

// A new password of 38 letters, lower and upper case at fixed positions, each letter drawn
// evenly from the operating system's cryptographic random source. Nothing when that source
// fails, which a working system never shows.
[[nodiscard]] std::optional<std::string> MakeRandomPassword();

// The same over a given source of bytes, so that tests can script the draws.
[[nodiscard]] std::optional<std::string> MakeRandomPassword(const RandomByteSource& source);

// A random password for the strong format: 104 bits from the same source, as three groups of
// six digits and letters that are easy to read and type ("k7Ra2d-..."), none that could be
// taken for another (no 0/O/o, 1/l/I/i).
[[nodiscard]] std::optional<std::string> MakeStrongRandomPassword();
[[nodiscard]] std::optional<std::string> MakeStrongRandomPassword(const RandomByteSource& source);

}  // namespace ruvo::password
