#pragma once

#include <string>
#include <string_view>

namespace ruvo::platform {

// Unicode text in its compatibility composed form (NFKC), so that text typed in different ways
// (full-width letters and digits from a Chinese input method, a precomposed letter or one with
// a combining accent) gives the same bytes. The tables come from the Unicode Character Database
// of the build machine.

// Why text is refused a stable form: characters whose form a later version of Unicode could
// change (unassigned ones), and characters nobody means to type.
enum class UnicodeRefusal {
    None,
    NotUtf8,      // a byte sequence that is not UTF-8
    Unassigned,   // a code point the tables do not know, or a noncharacter
    Control,      // a control character (tab and line ends included)
    Replacement,  // U+FFFD, which stands where a character was lost
};

struct StableText {
    UnicodeRefusal refusal = UnicodeRefusal::None;
    std::string utf8 = {};  // the NFKC form, when nothing was refused
};

// The NFKC form of UTF-8 text whose every character is assigned, printable and not U+FFFD.
[[nodiscard]] StableText StableForm(std::string_view utf8);

// The NFKC form of any code points, assigned or not; for the tests that check it against the
// Unicode Character Database's own.
[[nodiscard]] std::u32string NfkcForm(std::u32string_view text);

}  // namespace ruvo::platform
