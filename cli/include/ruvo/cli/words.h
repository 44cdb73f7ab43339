#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "ruvo/wording/text.h"

namespace ruvo::cli {

// A text of the wording table in the language the user's locale asks for, chosen once; its
// places %1, %2, ... filled by the arguments in turn.
[[nodiscard]] std::string Translate(wording::Text text);
[[nodiscard]] std::string Translate(wording::Text text,
                                    std::initializer_list<std::string_view> arguments);

}  // namespace ruvo::cli
