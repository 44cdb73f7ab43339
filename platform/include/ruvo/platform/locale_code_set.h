#pragma once

#include <optional>
#include <string>

namespace ruvo::platform {

// The code set in which the user's locale (LC_ALL, LC_CTYPE, LANG) shows text, as iconv names
// it, when that is not UTF-8: the text a program prints must then be converted for it. Nothing
// for a UTF-8 locale, for a locale that is not installed, and for the C locale, whose ASCII
// says nothing of the terminal: its text stays UTF-8, as the system's files and names are.
// The program's own locale is left as it is.
[[nodiscard]] std::optional<std::string> LocaleCodeSet();

}  // namespace ruvo::platform
