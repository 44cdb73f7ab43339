#pragma once

#include <optional>
#include <string_view>

#include "ruvo/wording/text.h"

namespace ruvo::cli {

// Why a password (GB18030 bytes) cannot key strong encryption, as the words that say so: empty,
// holding what has no stable form, or the default password, which everyone who has Ruvo knows.
// The default password is told apart by the key it would give, so that its full-width spelling
// is refused too. Nothing when the password will do.
[[nodiscard]] std::optional<wording::Text> StrongPasswordProblem(std::string_view password);

}  // namespace ruvo::cli
