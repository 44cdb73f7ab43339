#pragma once

#include <optional>
#include <string>

#include "ruvo/platform/file_error.h"

namespace ruvo::platform {

// This user's own settings file, never shared with other users: $XDG_CONFIG_HOME/ruvo/RUVO.ini,
// or ~/.config/ruvo/RUVO.ini where that variable is unset, empty or not an absolute path.
// Nothing when no home folder is known. On Windows: %APPDATA%\Ruvo\RUVO.ini, or, for a
// portable Ruvo (a file ruvo-portable.txt beside the program, as in the zip), settings\RUVO.ini
// beside the program, so that nothing stays behind on a computer it was run on.
[[nodiscard]] std::optional<std::string> UserSettingsPath();

// Whether the settings file would lie in another user's folder, as when root runs with
// another user's home (sudo -E): the nearest folder that exists on the way to the file, its
// own folder when that exists, belongs to another user. A shared (sticky) folder such as /tmp
// is no one's in this sense when folders are to be made in it: every user makes their own
// there. A folder whose owner cannot be learnt (no search right) is not judged here.
[[nodiscard]] bool InOtherUsersFolder(const std::string& settingsPath);

// Creates the missing folders on the way to a settings file, each with mode 0700 whatever the
// umask. Of the folders that exist already, only the file's own folder is changed: group and
// other users lose their rights to it when it is this user's and not a shared (sticky) one.
// Nothing is created in another user's folder (InOtherUsersFolder): NoAccess.
[[nodiscard]] FileError CreateSettingsFolder(const std::string& settingsPath);

}  // namespace ruvo::platform
