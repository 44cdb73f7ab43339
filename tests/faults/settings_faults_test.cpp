// The settings file: private whatever the umask, never trusted when someone else could have
// written it, and a save that fails or is killed at any file call keeps the password saved
// before.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fault_runner.h"
#include "ruvo/password/password_store.h"
#include "ruvo/testing/settings_home.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string LoadedPassword(const std::string& path) {
    const password::SavedPassword saved = password::LoadSavedPassword(path);
    return saved.Restores() ? saved.password : "<not loaded>";
}

TEST(SettingsFaults, FileAndFolderStayPrivateUnderAnyUmask) {
    for (const mode_t mask : {0000, 0022, 0027, 0077, 0277, 0777}) {
        SCOPED_TRACE(mask);
        const SettingsHome home;
        const std::string file = home.SettingsFile();
        const mode_t previous = ::umask(mask);
        const auto firstSave = password::SavePassword("first");
        const mode_t afterFirst = ModeOf(file);
        // A file and a folder opened by hand become private again at the next save.
        ::chmod(file.c_str(), 0644);
        ::chmod(home.SettingsFolder().c_str(), 0755);
        const auto secondSave = password::SavePassword("second");
        ::umask(previous);

        EXPECT_EQ(firstSave, platform::FileError::None);
        EXPECT_EQ(secondSave, platform::FileError::None);
        EXPECT_EQ(ModeOf(home.SettingsFolder()), 0700u);
        EXPECT_EQ(afterFirst, 0600u);
        EXPECT_EQ(ModeOf(file), 0600u);
        EXPECT_EQ(LoadedPassword(file), "second");
    }
}

using password::SavedPasswordStatus;

// A planted saved password and a planted default.
std::string PlantedSettings() {
    return SettingsText("planted", "planted default");
}

enum class Loosened { FileOwner, FileMode, FolderOwner, FolderMode };

struct UntrustedCase {
    const char* name;
    Loosened loosened;
    mode_t mode;  // of the file or folder loosened by mode
    SavedPasswordStatus status;
};

const UntrustedCase kUntrustedCases[] = {
    {"ForeignFile", Loosened::FileOwner, 0600, SavedPasswordStatus::FileNotOwned},
    {"GroupWritableFile", Loosened::FileMode, 0660, SavedPasswordStatus::FileWritableByOthers},
    {"WorldWritableFile", Loosened::FileMode, 0602, SavedPasswordStatus::FileWritableByOthers},
    {"ForeignFolder", Loosened::FolderOwner, 0700, SavedPasswordStatus::FolderNotOwned},
    {"GroupWritableFolder", Loosened::FolderMode, 0770,
     SavedPasswordStatus::FolderWritableByOthers},
    {"WorldWritableFolder", Loosened::FolderMode, 0703,
     SavedPasswordStatus::FolderWritableByOthers},
};

class UntrustedSettings : public ::testing::TestWithParam<UntrustedCase> {};

// Nothing planted by another user is used, now or after the next save.
TEST_P(UntrustedSettings, AreNotReadAndNotCarriedOver) {
    const UntrustedCase& c = GetParam();
    const passwd* nobody = ::getpwnam("nobody");
    const bool byOwner = c.loosened == Loosened::FileOwner || c.loosened == Loosened::FolderOwner;
    if (byOwner && (::geteuid() != 0 || nobody == nullptr)) {
        GTEST_SKIP() << "giving a file to another user needs root and a user nobody";
    }
    const TempFolder folder;
    const std::string settingsFolder = folder / "ruvo";
    const std::string path = settingsFolder + "/RUVO.ini";
    ASSERT_EQ(::mkdir(settingsFolder.c_str(), 0700), 0);
    WriteTestFile(path, PlantedSettings());
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const bool onFile = c.loosened == Loosened::FileOwner || c.loosened == Loosened::FileMode;
    const std::string loosened = onFile ? path : settingsFolder;
    ASSERT_EQ(::chmod(loosened.c_str(), c.mode), 0);
    if (byOwner) {
        ASSERT_EQ(::chown(loosened.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    const password::SavedPassword loaded = password::LoadSavedPassword(path);
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_FALSE(loaded.Restores());
    EXPECT_EQ(password::DefaultPassword(path), password::kBuiltInDefaultPassword);

    // An empty password saves the built-in default, never the planted one.
    const platform::FileError saved = password::SavePassword(path, "");
    if (c.loosened == Loosened::FolderOwner) {
        // Another user's folder is theirs to change: nothing is written there.
        EXPECT_EQ(saved, platform::FileError::NoAccess);
        EXPECT_EQ(ReadTestFile(path), PlantedSettings());
        return;
    }
    // A folder of ours is tightened; the file is replaced by ours, holding only the password.
    EXPECT_EQ(saved, platform::FileError::None);
    EXPECT_EQ(ModeOf(settingsFolder), 0700u);
    EXPECT_EQ(ModeOf(path), 0600u);
    const password::SavedPassword reread = password::LoadSavedPassword(path);
    EXPECT_EQ(reread.status, SavedPasswordStatus::Found);
    EXPECT_EQ(reread.password, password::kBuiltInDefaultPassword);
    EXPECT_EQ(ReadTestFile(path).find("planted"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, UntrustedSettings, ::testing::ValuesIn(kUntrustedCases),
                         [](const auto& param) { return std::string(param.param.name); });

class SettingsSaveFaults : public ::testing::TestWithParam<FaultAction> {
protected:
    void SetUp() override {
        if (const auto why = WhyNoFaultInjection()) {
            GTEST_SKIP() << *why;
        }
    }
};

// A window keeps its password as SavePassword saves it, and must never say it kept one that
// the file does not hold: a document is deleted on its word. Saying it failed when the file
// did take the password only keeps a document that could have gone.
TEST_P(SettingsSaveFaults, KeepsThePreviousPassword) {
    for (const std::string command : {"save-password", "keep-password"}) {
        SCOPED_TRACE(command);
        const bool keeping = command == "keep-password";
        const TempFolder folder;
        const std::string path = folder / "RUVO.ini";
        ASSERT_TRUE(RunDriver({"save-password", path, "old password"}).ok());
        const std::string oldFile = ReadTestFile(path);
        const auto reset = [&] {
            for (const std::string& name : folder.Entries()) {
                std::filesystem::remove_all(folder / name);
            }
            WriteTestFile(path, oldFile);
            ::chmod(path.c_str(), 0600);
        };
        const DriverArgs save = {command, path, "new password"};
        reset();
        const auto faults = FaultsDuringSave(TraceSave(save), FileCalls(), GetParam());
        ASSERT_FALSE(faults.empty());

        Tally tally;
        for (const Fault& fault : faults) {
            SCOPED_TRACE(Describe(fault));
            reset();
            const ProcessEnd end = RunDriverWith(save, fault);
            tally.Count(end);
            const std::string loaded = LoadedPassword(path);
            if (end.ok()) {
                EXPECT_EQ(loaded, "new password");
            } else if (end.failed() && !keeping) {
                EXPECT_EQ(loaded, "old password");
            } else {
                ASSERT_TRUE(end.killed || end.failed())
                    << "the save ended with status " << end.code;
                EXPECT_TRUE(loaded == "old password" || loaded == "new password") << loaded;
            }
            EXPECT_EQ(ModeOf(path), 0600u);
            if (end.killed || IsRemoval(fault)) {
                ASSERT_TRUE(RunDriver({"write", folder / "another", "1"}).ok());
            }
            EXPECT_FALSE(HoldsTemporaries(folder.path()));
        }
        tally.Print(command + ", " + Describe(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(FailedOrKilled, SettingsSaveFaults,
                         ::testing::Values(FaultAction::FailWithEio, FaultAction::Kill),
                         [](const auto& param) {
                             return std::string(param.param == FaultAction::Kill ? "Killed"
                                                                                 : "Failed");
                         });

}  // namespace
}  // namespace ruvo::testing
