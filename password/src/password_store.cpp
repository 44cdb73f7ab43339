#include "ruvo/password/password_store.h"

#include "ruvo/password/stored_password.h"
#include "ruvo/platform/ini_file.h"
#include "ruvo/platform/settings_location.h"

namespace ruvo::password {

namespace {

using platform::FileError;

// Names in the settings file, GB18030 bytes.
constexpr std::string_view kSection = "\xBC\xD3\xC3\xDC\xCA\xFD\xBE\xDD";  // 加密数据
constexpr std::string_view kPasswordKey = "\xBC\xD3\xC3\xDC";              // 加密
constexpr std::string_view kDefaultPasswordKey = "\xC4\xAC\xC8\xCF\xC3\xDC\xC2\xEB";  // 默认密码

}  // namespace

std::string DefaultPassword(const std::string& settingsPath) {
    const auto lookup = platform::ReadIniValue(settingsPath, kSection, kDefaultPasswordKey);
    if (lookup.value && !lookup.value->empty()) {
        return *lookup.value;
    }
    return std::string(kBuiltInDefaultPassword);
}

std::string DefaultPassword() {
    const auto path = platform::UserSettingsPath();
    return path ? DefaultPassword(*path) : std::string(kBuiltInDefaultPassword);
}

void LoadPassword(PasswordBox& box, const std::string& settingsPath) {
    const auto lookup = platform::ReadIniValue(settingsPath, kSection, kPasswordKey);
    if (lookup.error == FileError::NotFound) {
        return;
    }
    // A file that is there but cannot be read counts as one without the key. It is not
    // rewritten at close either (WriteIniValue leaves what it cannot read).
    box.SetText(DecodeStoredPassword(lookup.value.value_or(std::string())));
}

void LoadPassword(PasswordBox& box) {
    if (const auto path = platform::UserSettingsPath()) {
        LoadPassword(box, *path);
    }
}

FileError SavePassword(PasswordBox& box, const std::string& settingsPath) {
    if (box.Text().empty()) {
        box.SetText(DefaultPassword(settingsPath));
    }
    const std::string stored = EncodeStoredPassword(box.Text());
    if (const FileError error = platform::CreateSettingsFolder(settingsPath);
        error != FileError::None) {
        return error;
    }
    const auto written = platform::WriteIniValue(settingsPath, kSection, kPasswordKey, stored);
    return written.valueRefused ? FileError::WriteFailed : written.fileError;
}

FileError SavePassword(PasswordBox& box) {
    const auto path = platform::UserSettingsPath();
    if (!path) {
        if (box.Text().empty()) {
            box.SetText(std::string(kBuiltInDefaultPassword));
        }
        return FileError::NotFound;
    }
    return SavePassword(box, *path);
}

}  // namespace ruvo::password
