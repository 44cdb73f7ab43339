/*
 * Tests where the settings file is placed on POSIX systems and how its folders are made.
 * UserSettingsPath is checked against XDG_CONFIG_HOME and HOME. CreateSettingsFolder must make
 * missing folders 0700 whatever the umask, leave existing folders alone, and fail when a file is
 * in the way. A table of folder layouts, some of them given to the user nobody, checks whether
 * InOtherUsersFolder flags each path. When it does, CreateSettingsFolder must refuse with NoAccess
 * and create nothing anywhere in the tree.
 */
#include "ruvo/platform/settings_location.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
    // An unset, empty or relative XDG_CONFIG_HOME is passed over, and the path falls back to
    // HOME/.config.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(UserSettingsPath(), "/home/someone/.config/ruvo/RUVO.ini");
    }
}

// Permission bits only, or 0 when stat fails, so a folder that was not made never matches an
// expected mode.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(SettingsLocation, CreatesMissingFoldersPrivateAndLeavesOthers) {
    TempFolder folder;
    const std::string config = folder / "config";
    ASSERT_EQ(::mkdir(config.c_str(), 0755), 0);

    // A umask of 0 would let a careless mkdir produce 0777, so the 0700 checks below show that the
    // mode was chosen by CreateSettingsFolder.
    const mode_t old = ::umask(0);
    const FileError error = CreateSettingsFolder(config + "/ruvo/deeper/RUVO.ini");
    ::umask(old);

    EXPECT_EQ(error, FileError::None);
    // The config folder existed before the call and keeps its 0755. Only the two folders made by
    // the call are private.
    EXPECT_EQ(ModeOf(config), 0755u);
    EXPECT_EQ(ModeOf(config + "/ruvo"), 0700u);
    EXPECT_EQ(ModeOf(config + "/ruvo/deeper"), 0700u);
    // A second call, when every folder already exists, still succeeds.
    EXPECT_EQ(CreateSettingsFolder(config + "/ruvo/deeper/RUVO.ini"), FileError::None);
}

TEST(SettingsLocation, FileInPlaceOfFolderIsAnError) {
    TempFolder folder;
    ruvo::testing::WriteTestFile(folder / "ruvo", "");
    EXPECT_NE(CreateSettingsFolder(folder / "ruvo/RUVO.ini"), FileError::None);
}

// Root running with another user's home (sudo -E) must not leave folders of its own there:
// that user's programs could no longer make theirs. Each folder of the layout is made in
// turn, given to nobody where asked; the settings file is "home/.config/ruvo/RUVO.ini" or,
// where the case says, another path in the test's folder.
struct PlaceCase {
    const char* name;
    std::vector<std::pair<const char*, mode_t>> ours;    // folders of this user, in order
    std::vector<std::pair<const char*, mode_t>> theirs;  // then folders given to nobody
    const char* settings;
    // Whether InOtherUsersFolder should flag the path, and so whether CreateSettingsFolder must
    // refuse with NoAccess.
    bool otherUsers;
};

// The "ours" folders are made first, then the "theirs" folders are given to nobody. In
// OwnSettingsFolderInOtherUsersHome, for example, home and .config end up nobody's but ruvo stays
// the user's, so the path is not flagged. SharedSettingsFolder is flagged because the settings
// folder itself is nobody's sticky 01777 folder. SharedFolder is not flagged, since only new
// folders beneath the shared one are made.
const PlaceCase kPlaceCases[] = {
    {"OwnHome", {{"home", 0755}}, {}, "home/.config/ruvo/RUVO.ini", false},
    {"OtherUsersHome", {}, {{"home", 0755}}, "home/.config/ruvo/RUVO.ini", true},
    {"OtherUsersConfig",
     {{"home", 0755}},
     {{"home/.config", 0755}},
     "home/.config/ruvo/RUVO.ini",
     true},
    {"OtherUsersSettingsFolder",
     {},
     {{"home", 0755}, {"home/.config", 0755}, {"home/.config/ruvo", 0700}},
     "home/.config/ruvo/RUVO.ini",
     true},
    {"OwnSettingsFolderInOtherUsersHome",
     {{"home", 0755}, {"home/.config", 0755}, {"home/.config/ruvo", 0700}},
     {{"home", 0755}, {"home/.config", 0755}},
     "home/.config/ruvo/RUVO.ini",
     false},
    // Every user makes their own folders in a shared one, as in /tmp.
    {"SharedFolder", {}, {{"shared", 01777}}, "shared/config/ruvo/RUVO.ini", false},
    {"SharedSettingsFolder", {}, {{"ruvo", 01777}}, "ruvo/RUVO.ini", true},
};

// Every entry under a folder, sorted.
std::vector<std::string> Tree(const std::string& root) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries.push_back(entry.path().string());
    }
    // The iterator's order is unspecified, so the entries are sorted to let two listings compare
    // equal by content alone.
    std::sort(entries.begin(), entries.end());
    return entries;
}

class SettingsPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlaceTest, NothingIsMadeInAnotherUsersFolder) {
    const PlaceCase& c = GetParam();
    const passwd* nobody = ::getpwnam("nobody");
    // Only root can chown a folder to nobody, so the test skips without root or without that user.
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "giving a folder to another user needs root and a user nobody";
    }
    TempFolder folder;
    for (const auto& [name, mode] : c.ours) {
        ASSERT_EQ(::mkdir((folder / name).c_str(), mode), 0) << name;
    }
    for (const auto& [name, mode] : c.theirs) {
        const std::string path = folder / name;
        ::mkdir(path.c_str(), mode);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << name;
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << name;
    }
    const std::string settings = folder / c.settings;
    // Everything before the last slash, for example folder/home/.config/ruvo for the default
    // layout.
    const std::string settingsFolder = settings.substr(0, settings.rfind('/'));

    EXPECT_EQ(InOtherUsersFolder(settings), c.otherUsers);
    if (c.otherUsers) {
        const std::vector<std::string> before = Tree(folder.path());
        EXPECT_EQ(CreateSettingsFolder(settings), FileError::NoAccess);
        // Listing the whole tree before and after shows any folder the refused call made, at any
        // depth.
        EXPECT_EQ(Tree(folder.path()), before);
    } else {
        EXPECT_EQ(CreateSettingsFolder(settings), FileError::None);
        // Only the settings folder is checked, since every folder above it must exist for it to
        // exist.
        EXPECT_TRUE(ruvo::testing::Exists(settingsFolder));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsPlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ruvo::platform
