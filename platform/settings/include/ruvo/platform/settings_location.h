#pragma once

#include <optional>
#include <string>

#include "ruvo/platform/file_error.h"

namespace ruvo::platform {

// This user's own settings file, never shared with other users: $XDG_CONFIG_HOME/ruvo/RUVO.ini,
// or ~/.config/ruvo/RUVO.ini where that variable is unset, empty or not an absolute path.
// Nothing when no home folder is known.
[[nodiscard]] std::optional<std::string> UserSettingsPath();

// Creates the missing folders on the way to a settings file, each with mode 0700 whatever the
// umask. Of the folders that exist already, only the file's own folder is changed: group and
// other users lose their rights to it when it is this user's and not a shared (sticky) one.
[[nodiscard]] FileError CreateSettingsFolder(const std::string& settingsPath);

}  // namespace ruvo::platform
