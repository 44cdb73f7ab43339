#pragma once

#include <string>
#include <string_view>

namespace ruvo::password {

// The keyless scrambling that keeps a saved password from showing as plain text: every inner
// byte has the byte before it added (mod 256); the first and the last byte stay as they are.
// It hides the password from a glance, nothing more; the file's 0600 mode is what protects it.

// The stored form of a password, cut before its first zero byte as a text is. A zero byte
// arises where two neighbouring bytes add up to 256, which takes a byte of 0x80 or above.
[[nodiscard]] std::string ScramblePassword(std::string_view password);

// Undoes ScramblePassword; the result is cut before its first zero byte.
[[nodiscard]] std::string UnscramblePassword(std::string_view stored);

// The same two passes over every byte, without the cut: UnscrambleBytes(ScrambleBytes(p)) is p
// for every byte string p.
[[nodiscard]] std::string ScrambleBytes(std::string_view password);
[[nodiscard]] std::string UnscrambleBytes(std::string_view scrambled);

}  // namespace ruvo::password
