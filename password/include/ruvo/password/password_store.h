#pragma once

#include <string>
#include <string_view>

#include "ruvo/password/password_box.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/settings_file.h"

namespace ruvo::password {

// The password put in the box at start and saved in place of an empty box, unless the
// settings file names another.
inline constexpr std::string_view kBuiltInDefaultPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

// The settings file holds, in section "加密数据" (GB18030 bytes):
//   "加密"      the saved password, in its stored form (see stored_password.h);
//   "默认密码"  optional, the default password as plain GB18030 text, written by hand. Where it
//               is missing or empty, kBuiltInDefaultPassword is the default.
// Each operation has a form that takes the settings file's path and one that uses this user's
// own file (UserSettingsPath). Nothing is taken from a file or folder that another user owns or
// may write (see platform::CheckSettingsFile): someone could have planted a password they know.

// Found when the password was read; the status says why not otherwise.
using SavedPasswordStatus = platform::SettingsStatus;

struct SavedPassword {
    SavedPasswordStatus status = SavedPasswordStatus::Missing;
    std::string password;  // not empty when status is Found
};

// The saved password, for callers that must not go on without it. An empty saved value, or
// one that decodes to nothing, is NoValue.
[[nodiscard]] SavedPassword ReadSavedPassword(const std::string& settingsPath);
[[nodiscard]] SavedPassword ReadSavedPassword();

// The default password; the built-in one unless a trusted settings file names another.
[[nodiscard]] std::string DefaultPassword(const std::string& settingsPath);
[[nodiscard]] std::string DefaultPassword();

// Puts the saved password into the box. Without a settings file, or with one that is not
// trusted, the box keeps its text; with one, the box gets what it holds, the empty text when
// the password is missing or the file cannot be read. Returns what was found, so that the
// caller can say why an untrusted file was passed over.
[[nodiscard]] SavedPasswordStatus RestorePassword(PasswordBox& box,
                                                  const std::string& settingsPath);
[[nodiscard]] SavedPasswordStatus RestorePassword(PasswordBox& box);
// RestorePassword for callers that have nothing to say about the file.
void LoadPassword(PasswordBox& box, const std::string& settingsPath);
void LoadPassword(PasswordBox& box);

// Saves the box's password, first filling an empty box with the default password. On failure
// the file keeps what it held before. The file's folder loses group and other rights. A file
// that another user owns or may write is replaced by one holding only the password, nothing
// of what it held; a folder that is another user's, or that others may still write, gets
// nothing (NoAccess). A folder, FIFO or device at the path is left alone and not opened.
[[nodiscard]] platform::FileError SavePassword(PasswordBox& box, const std::string& settingsPath);
[[nodiscard]] platform::FileError SavePassword(PasswordBox& box);

}  // namespace ruvo::password
