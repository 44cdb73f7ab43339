/*
 * Points the settings location of both platforms at a fresh temporary folder for a test's
 * lifetime. Tests can then find the settings file, save a password into it, or build settings text
 * by hand.
 */
#include "ruvo/testing/settings_home.h"

#include <filesystem>

#include "ruvo/password/password_store.h"
#include "ruvo/password/settings_names.h"
#include "ruvo/password/stored_password.h"
#include "ruvo/platform/settings_location.h"

namespace ruvo::testing {

// Both XDG_CONFIG_HOME and APPDATA name the temporary folder, so the file lands inside it
// whichever variable is read; this needs folder_ to be constructed first.
SettingsHome::SettingsHome()
    : xdg_("XDG_CONFIG_HOME", folder_.path().c_str()),
      appData_("APPDATA", folder_.path().c_str()) {}

std::string SettingsHome::SettingsFolder() const {
    const std::u8string folder = NativePath(SettingsFile()).parent_path().u8string();
    return std::string(folder.begin(), folder.end());
}

// Asked of the settings layer rather than spelled out here, so that it stays the one place
// that knows the name.
std::string SettingsHome::SettingsFile() const {
    return platform::UserSettingsPath().value();
}

platform::FileError SettingsHome::SavePassword(std::string_view password) const {
    return password::SavePassword(SettingsFile(), password);
}

std::string SettingsText(std::string_view savedPassword,
                         std::optional<std::string_view> defaultPassword) {
    // The saved password goes through EncodeStoredPassword, while a default password is written
    // exactly as given, one key per line under the section header.
    std::string text = "[" + std::string(password::kSettingsSection) + "]\n" +
                       std::string(password::kPasswordKey) + "=" +
                       password::EncodeStoredPassword(savedPassword) + "\n";
    if (defaultPassword) {
        text +=
            std::string(password::kDefaultPasswordKey) + "=" + std::string(*defaultPassword) + "\n";
    }
    return text;
}

}  // namespace ruvo::testing
