#pragma once

#include <optional>

#include "ruvo/documents/strong_password.h"
#include "ruvo/wording/text.h"

namespace ruvo::wording {

// Why a password is refused for strong encryption, as a text of the table; none when it is not.
[[nodiscard]] std::optional<Text> StrongPasswordWords(documents::StrongPasswordRefusal refusal);

}  // namespace ruvo::wording
