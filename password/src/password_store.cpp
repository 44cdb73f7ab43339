#include "ruvo/password/password_store.h"

#include "ruvo/password/stored_password.h"
#include "ruvo/platform/ini_file.h"
#include "ruvo/platform/settings_file.h"
#include "ruvo/platform/settings_location.h"

namespace ruvo::password {

namespace {

using platform::FileError;
using platform::SettingsStatus;

// Names in the settings file, GB18030 bytes.
constexpr std::string_view kSection = "\xBC\xD3\xC3\xDC\xCA\xFD\xBE\xDD";  // 加密数据
constexpr std::string_view kPasswordKey = "\xBC\xD3\xC3\xDC";              // 加密
constexpr std::string_view kDefaultPasswordKey = "\xC4\xAC\xC8\xCF\xC3\xDC\xC2\xEB";  // 默认密码

struct SettingsValue {
    SettingsStatus status = SettingsStatus::Missing;
    std::string value;  // not empty when status is Found
};

// One value of the settings file, read only when the file is trusted.
SettingsValue ReadValue(const std::string& settingsPath, std::string_view key) {
    const platform::SettingsText file = platform::ReadSettingsFile(settingsPath);
    if (file.status != SettingsStatus::Found) {
        return {file.status, {}};
    }
    auto lookup = platform::FindIniValue(file.text, kSection, key);
    if (lookup.corrupt) {
        return {SettingsStatus::Corrupt, {}};
    }
    if (!lookup.value || lookup.value->empty()) {
        return {SettingsStatus::NoValue, {}};
    }
    return {SettingsStatus::Found, std::move(*lookup.value)};
}

// What a save may do where the settings file is.
FileError SaveRefusal(SettingsStatus status) {
    switch (status) {
        case SettingsStatus::IsFolder:
            return FileError::IsFolder;
        case SettingsStatus::IsFifo:
        case SettingsStatus::IsDevice:
        case SettingsStatus::NotRegular:
            return FileError::NotRegular;
        case SettingsStatus::FolderNotOwned:
        case SettingsStatus::FolderWritableByOthers:
            return FileError::NoAccess;
        default:
            return FileError::None;
    }
}

}  // namespace

SavedPassword ReadSavedPassword(const std::string& settingsPath) {
    SettingsValue stored = ReadValue(settingsPath, kPasswordKey);
    if (stored.status != SettingsStatus::Found) {
        return {stored.status, {}};
    }
    std::string password = DecodeStoredPassword(stored.value);
    if (password.empty()) {
        return {SettingsStatus::NoValue, {}};
    }
    return {SettingsStatus::Found, std::move(password)};
}

SavedPassword ReadSavedPassword() {
    const auto path = platform::UserSettingsPath();
    return path ? ReadSavedPassword(*path) : SavedPassword{SettingsStatus::Missing, {}};
}

std::string DefaultPassword(const std::string& settingsPath) {
    SettingsValue named = ReadValue(settingsPath, kDefaultPasswordKey);
    if (named.status == SettingsStatus::Found) {
        return std::move(named.value);
    }
    return std::string(kBuiltInDefaultPassword);
}

std::string DefaultPassword() {
    const auto path = platform::UserSettingsPath();
    return path ? DefaultPassword(*path) : std::string(kBuiltInDefaultPassword);
}

SavedPasswordStatus RestorePassword(PasswordBox& box, const std::string& settingsPath) {
    SavedPassword saved = ReadSavedPassword(settingsPath);
    if (saved.status == SettingsStatus::Missing || platform::IsUntrusted(saved.status)) {
        return saved.status;
    }
    // A file that is there but cannot be read counts as one without the key. It is not
    // rewritten at close either (WriteIniValue leaves what it cannot read).
    box.SetText(saved.password);
    return saved.status;
}

SavedPasswordStatus RestorePassword(PasswordBox& box) {
    const auto path = platform::UserSettingsPath();
    return path ? RestorePassword(box, *path) : SettingsStatus::Missing;
}

void LoadPassword(PasswordBox& box, const std::string& settingsPath) {
    static_cast<void>(RestorePassword(box, settingsPath));
}

void LoadPassword(PasswordBox& box) {
    static_cast<void>(RestorePassword(box));
}

FileError SavePassword(PasswordBox& box, const std::string& settingsPath) {
    if (box.Text().empty()) {
        box.SetText(DefaultPassword(settingsPath));
    }
    const std::string stored = EncodeStoredPassword(box.Text());
    // Looked at before the folder is tightened: what others could write until now is theirs.
    const SettingsStatus before = platform::CheckSettingsFile(settingsPath);
    if (const FileError error = platform::CreateSettingsFolder(settingsPath);
        error != FileError::None) {
        return error;
    }
    const SettingsStatus found = platform::CheckSettingsFile(settingsPath);
    if (const FileError refusal = SaveRefusal(found); refusal != FileError::None) {
        return refusal;
    }
    // Nothing of a file someone else could have written is carried into ours.
    const auto others = platform::IsUntrusted(before) || platform::IsUntrusted(found)
                            ? platform::IniOtherEntries::Drop
                            : platform::IniOtherEntries::Keep;
    const auto written =
        platform::WriteIniValue(settingsPath, kSection, kPasswordKey, stored, others);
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
