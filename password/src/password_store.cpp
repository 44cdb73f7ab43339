/*
 * Reads and writes the password, the default password and the strong-format choice in one section
 * of the settings file, and keeps the password in the system's secret store. Reads go through
 * ReadValue, which looks a key up only in a file that ReadSettingsFile found. Writes go through
 * SaveValue, which checks the file before and after creating its folder and lets kSaveRules decide
 * whether to go on. The secret-store pair converts between GB18030 and UTF-8.
 */
#include "ruvo/password/password_store.h"

#include <optional>

#include "ruvo/password/settings_names.h"
#include "ruvo/password/stored_password.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/platform/ini_file.h"
#include "ruvo/platform/settings_file.h"
#include "ruvo/platform/settings_location.h"
#include "ruvo/table_row.h"

namespace ruvo::password {

namespace {

using platform::FileError;
using platform::SettingsStatus;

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
    auto lookup = platform::FindIniValue(file.text, kSettingsSection, key);
    // A section the lookup cannot make sense of is Corrupt, kept apart from a key that is simply
    // absent.
    if (lookup.corrupt) {
        return {SettingsStatus::Corrupt, {}};
    }
    // An empty value counts as absent, so Found always carries at least one byte.
    if (!lookup.value || lookup.value->empty()) {
        return {SettingsStatus::NoValue, {}};
    }
    return {SettingsStatus::Found, std::move(*lookup.value)};
}

// What a save may do where the settings file is: no save over an entry that is not a plain
// file, or into a folder someone else could write; a plain file is replaced whatever it holds.
struct SaveRule {
    SettingsStatus status;
    FileError refusal;  // None: the save goes ahead
};

// A file another user owns or may write does not stop a save; SaveValue decides what of it is
// kept. Folder statuses and entries that are not plain files refuse.
constexpr SaveRule kSaveRules[] = {
    {SettingsStatus::Found, FileError::None},
    {SettingsStatus::Missing, FileError::None},
    {SettingsStatus::Unreadable, FileError::None},
    {SettingsStatus::IsFolder, FileError::IsFolder},
    {SettingsStatus::IsFifo, FileError::NotRegular},
    {SettingsStatus::IsDevice, FileError::NotRegular},
    {SettingsStatus::NotRegular, FileError::NotRegular},
    {SettingsStatus::TooLarge, FileError::None},
    {SettingsStatus::Corrupt, FileError::None},
    {SettingsStatus::NoValue, FileError::None},
    {SettingsStatus::FileNotOwned, FileError::None},
    {SettingsStatus::FileWritableByOthers, FileError::None},
    {SettingsStatus::FolderNotOwned, FileError::NoAccess},
    {SettingsStatus::FolderWritableByOthers, FileError::NoAccess},
};
static_assert(HasRowPerValue(kSaveRules, &SaveRule::status));

}  // namespace

bool SavedPassword::Restores() const {
    // True for any status but Missing and those IsUntrusted flags; a restoring status other than
    // Found carries an empty password.
    return status != SettingsStatus::Missing && !platform::IsUntrusted(status);
}

SavedPassword LoadSavedPassword(const std::string& settingsPath) {
    SettingsValue stored = ReadValue(settingsPath, kPasswordKey);
    if (stored.status != SettingsStatus::Found) {
        return {stored.status, {}};
    }
    std::string password = DecodeStoredPassword(stored.value);
    // A lossless value holding only the marker decodes to nothing: it has no hex pairs, so it
    // yields no bytes.
    if (password.empty()) {
        return {SettingsStatus::NoValue, {}};
    }
    return {SettingsStatus::Found, std::move(password)};
}

SavedPassword LoadSavedPassword() {
    const auto path = platform::UserSettingsPath();
    return path ? LoadSavedPassword(*path) : SavedPassword{SettingsStatus::Missing, {}};
}

std::string DefaultPassword(const std::string& settingsPath) {
    SettingsValue named = ReadValue(settingsPath, kDefaultPasswordKey);
    // Taken as written, not decoded; any other status, untrusted included, falls back to the
    // built-in default.
    if (named.status == SettingsStatus::Found) {
        return std::move(named.value);
    }
    return std::string(kBuiltInDefaultPassword);
}

std::string DefaultPassword() {
    const auto path = platform::UserSettingsPath();
    return path ? DefaultPassword(*path) : std::string(kBuiltInDefaultPassword);
}

namespace {

// Writes one value of the settings file, under the rules of SavePassword.
FileError SaveValue(const std::string& settingsPath, std::string_view key, std::string_view value) {
    // Looked at before the folder is tightened: what others could write until now is theirs.
    const SettingsStatus before = platform::CheckSettingsFile(settingsPath);
    // A folder that cannot be created or tightened ends the save with that error before the file
    // is looked at again.
    if (const FileError error = platform::CreateSettingsFolder(settingsPath);
        error != FileError::None) {
        return error;
    }
    // Checked again because the folder's state may have changed; the rules apply to this later
    // status.
    const SettingsStatus found = platform::CheckSettingsFile(settingsPath);
    if (const FileError refusal = RowOf(kSaveRules, found).refusal; refusal != FileError::None) {
        return refusal;
    }
    // Nothing of a file someone else could have written is carried into ours.
    const auto others = platform::IsUntrusted(before) || platform::IsUntrusted(found)
                            ? platform::IniOtherEntries::Drop
                            : platform::IniOtherEntries::Keep;
    // Others' entries are dropped when either check flagged the file, so a file that was untrusted
    // before the folder was tightened loses them even if it passes now.
    const auto written =
        platform::WriteIniValue(settingsPath, kSettingsSection, key, value, others);
    // A value the writer refuses counts as a failed write; otherwise the writer's file error is
    // returned, None on success.
    return written.valueRefused ? FileError::WriteFailed : written.fileError;
}

}  // namespace

FileError SavePassword(const std::string& settingsPath, std::string_view password) {
    // The default comes from the same file, so a trusted file's named default is what an empty
    // password is saved as.
    const std::string stored = password.empty()
                                   ? EncodeStoredPassword(DefaultPassword(settingsPath))
                                   : EncodeStoredPassword(password);
    return SaveValue(settingsPath, kPasswordKey, stored);
}

bool LoadStrongChoice(const std::string& settingsPath) {
    // Any status but Found leaves the value empty, so a missing, untrusted or unreadable file
    // reads as off.
    return ReadValue(settingsPath, kStrongKey).value == "1";
}

bool LoadStrongChoice() {
    const auto path = platform::UserSettingsPath();
    return path && LoadStrongChoice(*path);
}

FileError SaveStrongChoice(const std::string& settingsPath, bool strong) {
    return SaveValue(settingsPath, kStrongKey, strong ? "1" : "0");
}

FileError SaveStrongChoice(bool strong) {
    const auto path = platform::UserSettingsPath();
    return path ? SaveStrongChoice(*path, strong) : FileError::NotFound;
}

KeptPassword LoadKeptPassword() {
    const platform::KeptSecret secret = platform::LoadSecret();
    if (secret.status != platform::SecretStatus::Kept) {
        return {.status = secret.status};
    }
    std::optional<std::string> password = platform::Utf8ToGb18030(secret.utf8);
    // A text that does not convert, or converts to nothing, is reported as Missing, so Kept always
    // comes with a password.
    if (!password || password->empty()) {
        return {.status = platform::SecretStatus::Missing};
    }
    return {.status = platform::SecretStatus::Kept, .password = std::move(*password)};
}

platform::SecretStatus KeepPassword(std::string_view password) {
    const std::optional<std::string> utf8 = platform::Gb18030ToUtf8(password);
    if (!utf8 || utf8->empty()) {
        return platform::SecretStatus::Missing;
    }
    return platform::KeepSecret(*utf8);
}

FileError SavePassword(std::string_view password) {
    const auto path = platform::UserSettingsPath();
    return path ? SavePassword(*path, password) : FileError::NotFound;
}

}  // namespace ruvo::password
