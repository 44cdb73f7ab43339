#pragma once

#include <cstddef>
#include <string_view>

namespace ruvo::password {

// The most characters the window's password box lets a user type or paste, counted as the
// window's text counts them: UTF-16 code units, so that a character beyond the Basic
// Multilingual Plane (an emoji, a rare CJK character) counts twice.
inline constexpr std::size_t kPasswordBoxLimit = 38;

// The length of a UTF-8 password as the window's password box counts it.
[[nodiscard]] std::size_t PasswordBoxLength(std::string_view utf8);

}  // namespace ruvo::password
