#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ruvo::platform::detail {

// The names of the temporary files a copy is written into, the same on every platform:
// `.<name>.ruvo-tmp-XXXXXX` beside the target.

inline constexpr std::size_t kTemporaryRandomLength = 6;

// Letters and digits, of which random parts of our own file names are made.
inline constexpr std::string_view kRandomAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
[[nodiscard]] std::string RandomCharacters(std::size_t count);

// Whether a path holds a character of code 1 to 31, which Windows' file systems refuse and
// Ruvo refuses everywhere alike.
[[nodiscard]] bool HoldsControlCharacter(std::string_view path);

// At most limit bytes of the name's start, never ending inside a UTF-8 character (NTFS and
// exFAT refuse a broken one), and never nothing.
[[nodiscard]] std::string_view CutAtCharacter(std::string_view name, std::size_t limit);

// A temporary name for a target name, keeping at most keep bytes of it, so that a long but
// valid target name still gets a temporary file.
[[nodiscard]] std::string TemporaryName(const std::string& name, std::size_t keep);

}  // namespace ruvo::platform::detail
