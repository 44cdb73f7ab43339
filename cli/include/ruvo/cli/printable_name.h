#pragma once

#include <string>
#include <string_view>

namespace ruvo::cli {

// A file name as it may be printed on a terminal or in one-line-per-document output. A name
// of printable UTF-8 text comes back unchanged. A name holding control characters (C0, DEL,
// C1) or bytes that are not UTF-8 is quoted as `ls --quoting-style=shell-escape` quotes it,
// for example 'a'$'\033''[31m' or 'x'$'\n''y', so that it can neither drive the terminal nor
// break a line, and a shell reads it back as the same name.
[[nodiscard]] std::string PrintableName(std::string_view name);

}  // namespace ruvo::cli
