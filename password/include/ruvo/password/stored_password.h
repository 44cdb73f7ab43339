#pragma once

#include <string>
#include <string_view>

namespace ruvo::password {

// The settings value that holds a password, and back.
//
// A password is stored as its scrambled form (ScramblePassword) whenever the settings file
// carries that form unchanged, as almost every password's is. The others would come back
// altered: a scrambled zero byte ends the value early, and a carriage return, a line feed or
// a blank or tab at either end does not survive the file's line syntax. Those, and passwords
// holding a zero byte themselves, are stored in the lossless form:
//
//     0xFF, then the scrambled bytes (ScrambleBytes, nothing cut) as upper-case hex digits
//
// It can never be mistaken for a scrambled value. Scrambling keeps the first byte as it is,
// and no text in GB18030 or GBK starts with 0xFF; the rare byte string that does (it cannot
// come from the password box) is itself stored in the lossless form. Hex keeps the value
// within what the file carries and the password still unreadable at a glance.
[[nodiscard]] std::string EncodeStoredPassword(std::string_view password);

// The password of a settings value: the lossless form decoded, anything else unscrambled. A
// lossless value cut short (by hand, or by the read limit) reads like a scrambled one cut
// short: the password's first bytes, the last of them still scrambled.
[[nodiscard]] std::string DecodeStoredPassword(std::string_view stored);

}  // namespace ruvo::password
