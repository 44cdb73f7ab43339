#pragma once

#include <string>
#include <string_view>

#include "ruvo/platform/file_error.h"
#include "ruvo/platform/secret_store.h"
#include "ruvo/platform/settings_file.h"

namespace ruvo::password {

// The password in use at start and saved in place of an empty one, unless the settings file
// names another.
inline constexpr std::string_view kBuiltInDefaultPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

// The settings file holds the saved password and, optionally, a default password of the
// user's choice (see settings_names.h); where that is missing or empty, kBuiltInDefaultPassword
// is the default. Each operation has a form that takes the settings file's path and one that
// uses this user's own file (UserSettingsPath). Nothing is taken from a file or folder that
// another user owns or may write (see platform::CheckSettingsFile): someone could have planted
// a password they know.

// Found when the password was read; the status says why not otherwise.
using SavedPasswordStatus = platform::SettingsStatus;

struct SavedPassword {
    SavedPasswordStatus status = SavedPasswordStatus::Missing;
    std::string password;  // GB18030 bytes; not empty exactly when status is Found

    // Whether the saved password takes the place of the one in use: the file is there and
    // trusted. A file that is there but cannot be read, or that holds no password, restores the
    // empty password (and is not rewritten at close: WriteIniValue leaves what it cannot read).
    // Without a file, or with one that is not trusted, the password in use stays.
    [[nodiscard]] bool Restores() const;
};

// The saved password. An empty saved value, or one that decodes to nothing, is NoValue.
[[nodiscard]] SavedPassword LoadSavedPassword(const std::string& settingsPath);
[[nodiscard]] SavedPassword LoadSavedPassword();

// The default password; the built-in one unless a trusted settings file names another.
[[nodiscard]] std::string DefaultPassword(const std::string& settingsPath);
[[nodiscard]] std::string DefaultPassword();

// Saves the password (GB18030 bytes), the default password in place of an empty one. On
// failure the file keeps what it held before. The file's folder loses group and other rights.
// A file that another user owns or may write is replaced by one holding only the password,
// nothing of what it held; a folder that is another user's, or that others may still write,
// gets nothing (NoAccess). A folder, FIFO or device at the path is left alone and not opened.
[[nodiscard]] platform::FileError SavePassword(const std::string& settingsPath,
                                               std::string_view password);
// Without a settings path (no home folder) nothing is saved: NotFound.
[[nodiscard]] platform::FileError SavePassword(std::string_view password);

// Whether the window writes the strong format: off unless a trusted settings file says it is on.
[[nodiscard]] bool LoadStrongChoice(const std::string& settingsPath);
[[nodiscard]] bool LoadStrongChoice();
[[nodiscard]] platform::FileError SaveStrongChoice(const std::string& settingsPath, bool strong);
[[nodiscard]] platform::FileError SaveStrongChoice(bool strong);

// With strong encryption on, the saved password is kept in the system's secret store (see
// platform/secret_store.h), never in the settings file; where no store answers, it is not kept.
struct KeptPassword {
    platform::SecretStatus status = platform::SecretStatus::Missing;
    std::string password;  // GB18030 bytes; not empty exactly when status is Kept
};
[[nodiscard]] KeptPassword LoadKeptPassword();
// Keeps the password (GB18030 bytes); an empty one is not kept (Missing).
[[nodiscard]] platform::SecretStatus KeepPassword(std::string_view password);

}  // namespace ruvo::password
