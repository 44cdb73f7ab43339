#pragma once

#include <optional>

#include "ruvo/password/password_keeper.h"
#include "ruvo/password/password_store.h"
#include "ruvo/wording/text.h"

namespace ruvo::wording {

// Why the saved password is not used, as a text of the table that the settings file's path
// follows; none when it is found. The window tells the untrusted cases, the command-line tool
// every one.
[[nodiscard]] std::optional<Text> SavedPasswordWords(password::SavedPasswordStatus status);

// Why the window's password is not in the settings file after it tried to save it, as a text
// that the settings file's path follows; none when it is there.
[[nodiscard]] std::optional<Text> NotKeptWords(password::KeepOutcome outcome);

}  // namespace ruvo::wording
