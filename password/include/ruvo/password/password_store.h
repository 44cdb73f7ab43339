#pragma once

#include <string>
#include <string_view>

#include "ruvo/password/password_box.h"
#include "ruvo/platform/file_error.h"

namespace ruvo::password {

// The password put in the box at start and saved in place of an empty box, unless the
// settings file names another.
inline constexpr std::string_view kBuiltInDefaultPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

// The settings file holds, in section "加密数据" (GB18030 bytes):
//   "加密"      the saved password, in its stored form (see stored_password.h);
//   "默认密码"  optional, the default password as plain GB18030 text, written by hand. Where it
//               is missing or empty, kBuiltInDefaultPassword is the default.
// Each operation has a form that takes the settings file's path and one that uses this user's
// own file (UserSettingsPath). Failures of the settings file are never shown to the user.

// The default password.
[[nodiscard]] std::string DefaultPassword(const std::string& settingsPath);
[[nodiscard]] std::string DefaultPassword();

// Puts the saved password into the box. Without a settings file the box keeps its text; with
// one, the box gets what it holds, the empty text when the password is missing.
void LoadPassword(PasswordBox& box, const std::string& settingsPath);
void LoadPassword(PasswordBox& box);

// Saves the box's password, first filling an empty box with the default password. On failure
// the file keeps what it held before.
[[nodiscard]] platform::FileError SavePassword(PasswordBox& box, const std::string& settingsPath);
[[nodiscard]] platform::FileError SavePassword(PasswordBox& box);

}  // namespace ruvo::password
