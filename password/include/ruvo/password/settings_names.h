#pragma once

#include <string_view>

namespace ruvo::password {

// Where the settings file keeps the password, as GB18030 bytes, the same names a Chinese
// Windows system writes them with.
inline constexpr std::string_view kSettingsSection =
    "\xBC\xD3\xC3\xDC\xCA\xFD\xBE\xDD";  // 加密数据
// The saved password, in its stored form (see stored_password.h).
inline constexpr std::string_view kPasswordKey = "\xBC\xD3\xC3\xDC";  // 加密
// Optional, written by hand: the default password as plain GB18030 text.
inline constexpr std::string_view kDefaultPasswordKey =
    "\xC4\xAC\xC8\xCF\xC3\xDC\xC2\xEB";  // 默认密码

// The window's choice of format: "1" for the strong format, anything else the exchange format.
inline constexpr std::string_view kStrongKey = "\xC7\xBF\xBC\xD3\xC3\xDC";  // 强加密

}  // namespace ruvo::password
