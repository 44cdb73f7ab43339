#pragma once

#include <string>
#include <string_view>

namespace ruvo::wording {

// A file name as it may be printed on a terminal or in one-line-per-document output. A name
// of printable UTF-8 text comes back unchanged. A name holding control characters (C0, DEL,
// C1, and the bidirectional embeddings, overrides and isolates) or bytes that are not UTF-8 is
// quoted as `ls --quoting-style=shell-escape` quotes it, for example 'a'$'\033''[31m',
// 'x'$'\n''y' or 'a'$'\342\200\256''b', so that it can neither drive the terminal, break a
// line nor reorder what follows it, and a shell reads it back as the same name.
[[nodiscard]] std::string PrintableName(std::string_view name);

}  // namespace ruvo::wording
