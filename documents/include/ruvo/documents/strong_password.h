#pragma once

#include <string>
#include <string_view>

namespace ruvo::documents {

// What the strong format keys with: the UTF-8 bytes of the password's Unicode compatibility
// composed form (NFKC), so that the full-width letters and digits of a Chinese input method
// give the same key as the ASCII ones, on every system. The exchange format keeps the
// password's GB18030 bytes as they are.

// Why a password is refused for the strong format: it could give another key under a later
// Unicode, or it holds what nobody means to type.
enum class StrongPasswordRefusal {
    None,
    Empty,
    Unassigned,   // a character Unicode has not assigned (or a byte that is no character)
    Control,      // a control character: tab, a line end, ...
    Replacement,  // U+FFFD, which stands where a character was lost
};

struct StrongPassword {
    StrongPasswordRefusal refusal = StrongPasswordRefusal::None;
    std::string bytes = {};  // set exactly when nothing was refused
};

// The key bytes of a password given as the GB18030 bytes the front ends hand the flows.
[[nodiscard]] StrongPassword StrongPasswordBytes(std::string_view gb18030);

// Whether two passwords (GB18030 bytes) give the same strong key: both have key bytes, and they
// are equal, as a password and its full-width spelling are.
[[nodiscard]] bool KeysAlike(std::string_view first, std::string_view second);

}  // namespace ruvo::documents
