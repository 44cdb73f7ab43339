#pragma once

#include <string>

#include "ruvo/wording/text.h"

namespace ruvo::cli {

// A text of the wording table in the language the user's locale asks for, chosen once.
[[nodiscard]] std::string Translate(wording::Text text);

}  // namespace ruvo::cli
