#pragma once

// For Windows code only: the text of its calls.

#include <optional>
#include <string>
#include <string_view>

namespace ruvo::platform {

// Strings are UTF-8 inside Ruvo and UTF-16 at every Windows call; these convert at that edge.
// Nothing for input that is not valid in its encoding (an unpaired surrogate in a name, for
// one), so that no name is ever changed on its way through.
[[nodiscard]] std::optional<std::wstring> Utf8ToWide(std::string_view utf8);
[[nodiscard]] std::optional<std::string> WideToUtf8(std::wstring_view wide);

}  // namespace ruvo::platform
