#pragma once

#include <optional>

#include "ruvo/password/password_store.h"
#include "ruvo/wording/text.h"

namespace ruvo::wording {

// Why the saved password is not used, as a text of the table that the settings file's path
// follows; none when it is found. The window tells the untrusted cases, the command-line tool
// every one.
[[nodiscard]] std::optional<Text> SavedPasswordWords(password::SavedPasswordStatus status);

}  // namespace ruvo::wording
