#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ruvo::platform::gb18030 {

// GB18030 as glibc's iconv speaks it, from tables generated from iconv at build time; the same
// bytes on every platform, where Windows and Wine have no such converter of their own.

// The character whose code starts at `at`, moving `at` past it; nothing when the bytes there
// are not a whole GB18030 code that stands for a character.
[[nodiscard]] std::optional<char32_t> Next(std::string_view bytes, std::size_t& at);

// Appends a character's GB18030 code; false when GB18030 has none for it.
[[nodiscard]] bool Append(char32_t character, std::string& out);

}  // namespace ruvo::platform::gb18030
