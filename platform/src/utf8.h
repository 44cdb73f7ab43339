#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ruvo::platform::utf8 {

// The character at `at`, moving `at` past it. Strict UTF-8: nothing for overlong forms,
// surrogates, characters beyond U+10FFFF and cut-short sequences.
[[nodiscard]] std::optional<char32_t> Next(std::string_view text, std::size_t& at);

// Appends a character's UTF-8 bytes; false for a surrogate or beyond U+10FFFF.
[[nodiscard]] bool Append(char32_t character, std::string& out);

}  // namespace ruvo::platform::utf8
