#include "ruvo/platform/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "ruvo/testing/scoped_env.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::platform {
namespace {

using ruvo::testing::ScopedEnv;
using ruvo::testing::TempFolder;

TEST(SettingsLocation, FollowsXdgConfigHomeThenHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/elsewhere/config");
        EXPECT_EQ(UserSettingsPath(), "/elsewhere/config/ruvo/RUVO.ini");
    }
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(UserSettingsPath(), "/home/someone/.config/ruvo/RUVO.ini");
    }
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(SettingsLocation, CreatesMissingFoldersPrivateAndLeavesOthers) {
    TempFolder folder;
    const std::string config = folder / "config";
    ASSERT_EQ(::mkdir(config.c_str(), 0755), 0);

    const mode_t old = ::umask(0);
    const FileError error = CreateSettingsFolder(config + "/ruvo/deeper/RUVO.ini");
    ::umask(old);

    EXPECT_EQ(error, FileError::None);
    EXPECT_EQ(ModeOf(config), 0755u);
    EXPECT_EQ(ModeOf(config + "/ruvo"), 0700u);
    EXPECT_EQ(ModeOf(config + "/ruvo/deeper"), 0700u);
    EXPECT_EQ(CreateSettingsFolder(config + "/ruvo/deeper/RUVO.ini"), FileError::None);
}

TEST(SettingsLocation, FileInPlaceOfFolderIsAnError) {
    TempFolder folder;
    ruvo::testing::WriteTestFile(folder / "ruvo", "");
    EXPECT_NE(CreateSettingsFolder(folder / "ruvo/RUVO.ini"), FileError::None);
}

}  // namespace
}  // namespace ruvo::platform
