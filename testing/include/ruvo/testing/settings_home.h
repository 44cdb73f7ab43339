#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ruvo/platform/file_error.h"
#include "ruvo/testing/scoped_env.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {

// A settings home of the test's own: XDG_CONFIG_HOME (Linux) and APPDATA (Windows) point at a
// fresh folder for the fixture's life, so that whatever the test runs, here or in a child
// process, keeps its settings there and never touches the user's. The folder is open to every
// user, like any TempFolder, so that a child that dropped its privileges can create its
// settings in it.
class SettingsHome {
public:
    SettingsHome();

    // Where the settings file goes in it: the folder the program creates, and the file.
    [[nodiscard]] std::string SettingsFolder() const;
    [[nodiscard]] std::string SettingsFile() const;

    // Saves the password (GB18030 bytes) in the settings file, as the window saves it.
    [[nodiscard]] platform::FileError SavePassword(std::string_view password) const;

private:
    TempFolder folder_;
    ScopedEnv xdg_;
    ScopedEnv appData_;
};

// The text of a settings file that holds the password in its stored form and, where given, a
// default password, as a settings file written by hand or planted by someone else holds them.
[[nodiscard]] std::string SettingsText(std::string_view savedPassword,
                                       std::optional<std::string_view> defaultPassword = {});

}  // namespace ruvo::testing
