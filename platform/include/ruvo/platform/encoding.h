#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ruvo::platform {

// Passwords are keyed and stored as GB18030 bytes; the window and the terminal speak UTF-8.
// Each gives nothing when the input is not valid in its encoding.
[[nodiscard]] std::optional<std::string> Utf8ToGb18030(std::string_view utf8);
[[nodiscard]] std::optional<std::string> Gb18030ToUtf8(std::string_view gb18030);

// Text for a terminal whose locale speaks another code set (an iconv name such as "GBK"). A
// character the code set cannot hold, and a byte that is not UTF-8, each become '?'. Nothing
// when the code set is unknown.
[[nodiscard]] std::optional<std::string> Utf8ToCodeSet(std::string_view utf8,
                                                       const std::string& codeSet);

}  // namespace ruvo::platform
