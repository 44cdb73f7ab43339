#pragma once

#include <string_view>

#include "ruvo/cli/password_problem.h"

namespace ruvo::cli {

// Why a password (GB18030 bytes) cannot key strong encryption: empty, holding what has no stable
// form, or the default password, which everyone who has Ruvo knows. The default password is told
// apart by the key it would give, so that its full-width spelling is refused too. None when the
// password will do.
[[nodiscard]] PasswordProblem StrongPasswordProblem(std::string_view password);

}  // namespace ruvo::cli
